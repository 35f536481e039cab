#pragma once
// The texts of the interface in Arabic (default and fallback), French and English, by dotted
// key, with "{name}" placeholders.

#include "l10n/string_entry.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringView>

#include <concepts>
#include <optional>
#include <span>
#include <string_view>
#include <unordered_map>
#include <utility>

class QLocale;

namespace orva::l10n {

// One named placeholder value; integers are written in ASCII digits.
struct TrArg {
    TrArg(QString n, QString v)
        : name(std::move(n))
        , value(std::move(v)) {}
    TrArg(QString n, const char* utf8)
        : name(std::move(n))
        , value(QString::fromUtf8(utf8)) {}
    template <std::integral T>
    requires(!std::same_as<T, bool>) TrArg(QString n, T v)
        : name(std::move(n))
        , value(QString::number(v)) {}

    QString name;
    QString value;
};
// Applied in order, each to the text left by the ones before.
using TrArgs = QList<TrArg>;

// A chunk of the table: one feature area's rows.
struct StringChunk {
    const char* area;
    std::span<const StringEntry> (*rows)();
};

// A merged table: per language, key to text. A later chunk's row overwrites an earlier one. The
// chunks' rows are static text and must outlive the table.
class StringTable {
public:
    explicit StringTable(std::span<const StringChunk> chunks);
    std::optional<QString> lookup(QStringView language, QStringView key) const;
    // The language's text, else the Arabic one, else the key; then the placeholders.
    QString resolve(QStringView language, QStringView key, const TrArgs& params = {}) const;
    // The language of the text resolve() gives: the language's own, else Arabic when it holds
    // the key, else (the key itself) the language asked for.
    QString languageOf(QStringView language, QStringView key) const;

private:
    // A key's texts as the rows hold them (UTF-8), decoded at lookup: building the table, on the
    // way to the first frame, decodes nothing.
    struct Texts {
        const char* ar = nullptr;
        const char* fr = nullptr;
        const char* en = nullptr;
    };

    std::unordered_map<std::string_view, Texts> m_rows;
};

// The application's table, merged at first use.
class AppStrings {
public:
    // The language's text, else the Arabic one, else the key; then the placeholders.
    static QString resolve(QStringView language, QStringView key, const TrArgs& params = {});
    static QString languageOf(QStringView language, QStringView key);
    // The merged table's text for that language and key.
    static std::optional<QString> lookup(QStringView language, QStringView key);
    // The chunks in merge order.
    static std::span<const StringChunk> chunks();
};

// Each "{name}" of the template replaced by its value, in one pass (values are not scanned).
QString fillPlaceholders(QString text, const TrArgs& params);

// The language code of a locale ("ar" for ar_DZ).
QString languageCodeOf(const QLocale& locale);

} // namespace orva::l10n
