/*
 * Cleans typed text without keeping state: digits of two Arabic scripts are mapped to ASCII first,
 * and the field formatter then filters and caps the result.
 */
#include "core/format/input_formatters.h"

namespace orva::core {

QString toAsciiDigits(const QString& text) {
    QString out = text;
    for (QChar& c : out) {
        const char16_t u = c.unicode();
        if (u >= 0x0660 && u <= 0x0669)
            c = QChar(char16_t(u'0' + (u - 0x0660)));
        else if (u >= 0x06F0 && u <= 0x06F9)
            c = QChar(char16_t(u'0' + (u - 0x06F0)));
    }
    return out;
}

TextEditValue AsciiDigitsFormatter::formatEditUpdate(const TextEditValue& /*oldValue*/,
                                                     const TextEditValue& newValue) {
    QString digits;
    for (const QChar c : toAsciiDigits(newValue.text)) {
        // The cap counts kept digits, not typed characters, so "12-34-567" gives "123456".
        if (digits.size() == maxDigits)
            break;
        if (c >= u'0' && c <= u'9')
            digits.append(c);
    }
    const qsizetype caret = digits.size();
    return {digits, caret, caret};
}

} // namespace orva::core
