#pragma once
// A number as it is typed, one key at a time: sign, mantissa digits, an optional power of ten
// and where the next key goes. Immutable; each key gives the next entry. The wire text is what
// the answer stores and the grader parses.

#include <QString>

#include <optional>
#include <variant>

namespace orva::features::quiz {

struct DigitKey {
    QString digit; // one of "0" … "9"
    bool operator==(const DigitKey&) const = default;
};
struct PointKey {
    bool operator==(const PointKey&) const = default;
};
struct SignKey {
    bool operator==(const SignKey&) const = default;
};
struct ExponentKey {
    bool operator==(const ExponentKey&) const = default;
};
struct BackspaceKey {
    bool operator==(const BackspaceKey&) const = default;
};
struct DoneKey {
    bool operator==(const DoneKey&) const = default;
};

using KeypadKey = std::variant<DigitKey, PointKey, SignKey, ExponentKey, BackspaceKey, DoneKey>;

class NumericEntry {
public:
    static constexpr int maxMantissaDigits = 12;
    static constexpr int maxExponentDigits = 3;

    NumericEntry() = default;

    bool negative() const { return m_negative; }
    const QString& mantissa() const { return m_mantissa; }
    // None: no power of ten; empty: the power is open without a digit.
    const std::optional<QString>& exponent() const { return m_exponent; }
    bool exponentNegative() const { return m_exponentNegative; }
    bool editingExponent() const { return m_editingExponent; }

    // "-1.5e-3"; empty while the mantissa is.
    QString wire() const;
    // Never fails: text that is no wire text keeps only its digits and points.
    static NumericEntry fromWire(const QString& text);
    // The next entry; an equal one when the key does nothing.
    NumericEntry apply(const KeypadKey& key, bool allowScientific) const;

    bool operator==(const NumericEntry&) const = default;

private:
    // Each field kept unless given; the exponent also settable to none.
    NumericEntry copy(std::optional<bool> negative, std::optional<QString> mantissa,
                      std::optional<std::optional<QString>> exponent,
                      std::optional<bool> exponentNegative,
                      std::optional<bool> editingExponent) const;

    bool m_negative = false;
    QString m_mantissa;
    std::optional<QString> m_exponent;
    bool m_exponentNegative = false;
    bool m_editingExponent = false;
};

} // namespace orva::features::quiz
