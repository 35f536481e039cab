#include "lab3d/experiments/kit/lab_format.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace orva::experiments {

namespace {

// Enough for the longest double in fixed notation (309 integer digits) plus the decimals.
constexpr int maxDecimals = 64;

// x with d decimals, rounded from its exact binary value; an exact tie rounds away from zero
// (0.125 → "0.13"), as integer() does, rather than to even.
QString fixedText(int decimals, double x) {
    char buffer[400];
    const int d = std::clamp(decimals, 0, maxDecimals);
    // x ends in a decimal 5 right after the kept digits exactly when x·2^(d+1) is an odd integer.
    const double scaled = std::ldexp(x, d + 1);
    if (std::abs(scaled) < 0x1p53 && std::fmod(scaled, 2.0) != 0 && scaled == std::trunc(scaled))
        x = std::nextafter(x, std::copysign(HUGE_VAL, x)); // one ulp past the tie
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, x, std::chars_format::fixed, d);
    return QString::fromLatin1(buffer, result.ptr - buffer);
}

bool isNegativeZeroText(const QString& text) {
    if (!text.startsWith(QLatin1String("-0")))
        return false;
    if (text.size() == 2)
        return true;
    if (text.at(2) != QLatin1Char('.') || text.size() == 3)
        return false;
    for (qsizetype i = 3; i < text.size(); ++i) {
        if (text.at(i) != QLatin1Char('0'))
            return false;
    }
    return true;
}

QString superscript(int exponent) {
    static const char16_t digits[] = {u'\u2070', u'\u00B9', u'\u00B2', u'\u00B3', u'\u2074',
                                      u'\u2075', u'\u2076', u'\u2077', u'\u2078', u'\u2079'};
    QString out;
    for (const QChar c : QString::number(exponent)) {
        if (c == QLatin1Char('-'))
            out += QChar(u'\u207B');
        else
            out += QChar(digits[c.unicode() - u'0']);
    }
    return out;
}

// x / 10^e; beyond ±300 in two factors, so that 10^e does not overflow or underflow for
// subnormal inputs.
double mantissa(double x, int e) {
    if (e > 300 || e < -300)
        return x / std::pow(10.0, e / 2) / std::pow(10.0, e - e / 2);
    return x / std::pow(10.0, e);
}

} // namespace

QString LabFormat::fixed(int decimals, double x) {
    if (!std::isfinite(x))
        return dash;
    QString text = fixedText(decimals, x);
    if (isNegativeZeroText(text))
        text.remove(0, 1);
    return text;
}

QString LabFormat::sci(int digits, double x) {
    if (!std::isfinite(x))
        return dash;
    const int d = std::max(digits - 1, 0);
    if (x == 0)
        return fixed(d, 0);
    int e = static_cast<int>(std::floor(std::log(std::abs(x)) / std::log(10.0)));
    double m = mantissa(x, e);
    // Rounding can carry (9.996 → "10.00"), and the logarithm can land just below an integer.
    if (fixedText(d, std::abs(m)).toDouble() >= 10) {
        ++e;
        m = mantissa(x, e);
    }
    return fixed(d, m) + QStringLiteral("\u00D710") + superscript(e);
}

QString LabFormat::duration(double seconds) {
    if (!std::isfinite(seconds))
        return dash;
    const double a = std::abs(seconds);
    const QString sign = seconds < 0 ? QStringLiteral("-") : QString();
    if (a < 1)
        return sign + fixed(1, a * 1000) + QStringLiteral(" ms");
    if (a < 120)
        return sign + fixed(2, a) + QStringLiteral(" s");
    if (a < 7200)
        return sign + fixed(2, a / 60) + QStringLiteral(" min");
    if (a < 172800)
        return sign + fixed(2, a / 3600) + QStringLiteral(" h");
    // The day and year words stay Arabic whatever the interface language.
    if (a < 63072000)
        return sign + fixed(2, a / 86400) + QStringLiteral(" \u064A\u0648\u0645");
    return sign + fixed(2, a / 31557600) + QStringLiteral(" \u0633\u0646\u0629");
}

QString LabFormat::integer(double x) {
    if (!std::isfinite(x))
        return dash;
    return fixed(0, std::round(x));
}

QString LabFormat::percent(double x, int decimals) {
    if (!std::isfinite(x))
        return dash;
    return fixed(decimals, x) + QStringLiteral(" %");
}

QString LabFormat::angle(double x, int decimals) {
    if (!std::isfinite(x))
        return dash;
    return fixed(decimals, x) + QStringLiteral("\u00B0");
}

QString LabFormat::withUnit(const QString& unit, int decimals, double x) {
    if (!std::isfinite(x))
        return dash;
    const QString number = fixed(decimals, x);
    return unit.isEmpty() ? number : number + QLatin1Char(' ') + unit;
}

} // namespace orva::experiments
