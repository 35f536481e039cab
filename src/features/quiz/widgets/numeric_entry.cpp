/*
 * Turns key presses into the text of a number, and that text back into a typing state. apply
 * leaves its own entry untouched: it picks a handler by the type of the key, and copy builds the
 * next entry from the fields that handler gives. One flag in the entry decides whether digits,
 * sign and backspace go to the mantissa or to the power. wire and fromWire convert to and from the
 * stored text, which does not carry that flag.
 */
#include "features/quiz/widgets/numeric_entry.h"

#include <QRegularExpression>

namespace orva::features::quiz {

namespace {
// The point takes no place in the digit limit: "12.5" counts as 3.
int mantissaDigitCount(const QString& mantissa) {
    return int(mantissa.size() - mantissa.count(u'.'));
}

// Merges the lambdas into one overload set for std::visit; a key type that no handler accepts
// fails to compile.
template <class... F> struct KeyVisitor : F... { using F::operator()...; };
} // namespace

QString NumericEntry::wire() const {
    if (m_mantissa.isEmpty())
        return {};
    QString out;
    if (m_negative)
        out += u'-';
    out += m_mantissa;
    // A power without digits is left out together with its sign, so mantissa "5" with an open
    // power gives "5", not "5e".
    if (m_exponent && !m_exponent->isEmpty()) {
        out += u'e';
        if (m_exponentNegative)
            out += u'-';
        out += *m_exponent;
    }
    return out;
}

NumericEntry NumericEntry::fromWire(const QString& text) {
    static const QRegularExpression wirePattern(
        QStringLiteral("^(-?)([0-9]*\\.?[0-9]*)(?:e([+-]?)([0-9]*))?$"));
    static const QRegularExpression notDigitOrPoint(QStringLiteral("[^0-9.]"));
    NumericEntry e;
    const QRegularExpressionMatch m = wirePattern.match(text.trimmed());
    if (m.hasMatch()) {
        e.m_negative = m.captured(1) == QLatin1String("-");
        e.m_mantissa = m.captured(2);
        // Group 4 takes part in the match once there is an "e", even without digits: "5e" gives an
        // empty power, while "5" leaves both starts at -1 and gives none.
        if (m.capturedStart(4) >= 0 || m.capturedStart(3) >= 0)
            e.m_exponent = m.captured(4);
        // A plus is accepted but not kept: "2e+3" is written back as "2e3".
        e.m_exponentNegative = m.captured(3) == QLatin1String("-");
        return e;
    }
    // Sign and power stay at their defaults here: "12 kg" becomes the mantissa "12".
    e.m_mantissa = QString(text).remove(notDigitOrPoint);
    return e;
}

NumericEntry NumericEntry::copy(std::optional<bool> negative, std::optional<QString> mantissa,
                                std::optional<std::optional<QString>> exponent,
                                std::optional<bool> exponentNegative,
                                std::optional<bool> editingExponent) const {
    NumericEntry e = *this;
    if (negative)
        e.m_negative = *negative;
    if (mantissa)
        e.m_mantissa = std::move(*mantissa);
    // The outer optional says whether to change the field, the inner one is its new value: nullopt
    // keeps the power, std::optional<QString>() removes it.
    if (exponent)
        e.m_exponent = std::move(*exponent);
    if (exponentNegative)
        e.m_exponentNegative = *exponentNegative;
    if (editingExponent)
        e.m_editingExponent = *editingExponent;
    return e;
}

NumericEntry NumericEntry::apply(const KeypadKey& key, bool allowScientific) const {
    using std::nullopt;
    const bool power = m_editingExponent;
    const QString exponentText = m_exponent.value_or(QString());
    return std::visit(
        KeyVisitor{
            [&](const DigitKey& k) {
                if (power)
                    return exponentText.size() < maxExponentDigits
                               ? copy(nullopt, nullopt,
                                      std::optional<QString>(exponentText + k.digit), nullopt,
                                      nullopt)
                               : *this;
                // fromWire applies no digit limit, so the mantissa may already be longer than the
                // maximum; it is then kept, but takes no more digits.
                return mantissaDigitCount(m_mantissa) < maxMantissaDigits
                           ? copy(nullopt, m_mantissa + k.digit, nullopt, nullopt, nullopt)
                           : *this;
            },
            [&](const PointKey&) {
                if (power || m_mantissa.contains(u'.'))
                    return *this;
                return copy(nullopt,
                            m_mantissa.isEmpty() ? QStringLiteral("0.") : m_mantissa + u'.',
                            nullopt, nullopt, nullopt);
            },
            [&](const SignKey&) {
                return power ? copy(nullopt, nullopt, nullopt, !m_exponentNegative, nullopt)
                             : copy(!m_negative, nullopt, nullopt, nullopt, nullopt);
            },
            [&](const ExponentKey&) {
                if (!allowScientific)
                    return *this;
                // The first press opens the power with the digits it already has; the next one
                // returns to the mantissa and drops a power that is still empty.
                if (!power)
                    return copy(nullopt, nullopt, std::optional<QString>(exponentText), nullopt,
                                true);
                return copy(nullopt, nullopt,
                            exponentText.isEmpty() ? std::optional<QString>()
                                                   : std::optional<QString>(exponentText),
                            nullopt, false);
            },
            [&](const BackspaceKey&) {
                if (power) {
                    // From an open "3" one backspace leaves the power empty, and a second removes
                    // it, clears its sign and sends typing back to the mantissa.
                    if (exponentText.isEmpty())
                        return copy(nullopt, nullopt, std::optional<QString>(), false, false);
                    return copy(nullopt, nullopt, std::optional<QString>(exponentText.chopped(1)),
                                nullopt, nullopt);
                }
                // With no digit left, backspace clears the minus.
                if (m_mantissa.isEmpty())
                    return copy(false, nullopt, nullopt, nullopt, nullopt);
                return copy(nullopt, m_mantissa.chopped(1), nullopt, nullopt, nullopt);
            },
            [&](const DoneKey&) { return *this; },
        },
        key);
}

} // namespace orva::features::quiz
