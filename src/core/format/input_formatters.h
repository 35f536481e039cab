#pragma once
// Text-input hooks, as pure functions of the edited value, for the UI layer to plug into its
// line edits.

#include <QString>

namespace orva::core {

// A text field's value: the text and its selection (a caret when both ends are equal).
struct TextEditValue {
    QString text;
    qsizetype selectionBase = 0;
    qsizetype selectionExtent = 0;
    bool operator==(const TextEditValue&) const = default;
};

// Arabic-Indic and Extended Arabic-Indic digits become "0" to "9"; the rest is unchanged.
QString toAsciiDigits(const QString& text);

// For the six-digit code boxes: digits only (any script, as ASCII), at most six, caret at the
// end.
class AsciiDigitsFormatter {
public:
    static constexpr qsizetype maxDigits = 6;
    static TextEditValue formatEditUpdate(const TextEditValue& oldValue,
                                          const TextEditValue& newValue);
};

} // namespace orva::core
