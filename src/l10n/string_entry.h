#pragma once
// One row of the text tables: a dotted key and its texts in UTF-8. A missing French or
// English text (nullptr) falls back to the Arabic one at lookup.

namespace orva::l10n {

struct StringEntry {
    const char* key;
    const char* ar;
    const char* fr = nullptr;
    const char* en = nullptr;
};

} // namespace orva::l10n
