/*
 * Turns loosely typed numbers into a double with a canonical text and a range of significant
 * figures, and formats doubles back into readable text. Parsing runs in stages: clean maps the
 * input to a small alphabet, one of two patterns splits it into sign, mantissa and exponent, and
 * the rebuilt canonical text is converted. Figures are counted from the mantissa as typed, not
 * from the double, which no longer knows about trailing zeros. Formatting works the other way and
 * picks plain or TeX notation by magnitude.
 */
#include "grading/physics_number.h"

#include "core/json/json_coercion.h"
#include "grading/code_points.h"
#include "grading/quiz_tolerance.h"

#include <QRegularExpression>

#include <charconv>
#include <cmath>
#include <string>

namespace orva::grading {

namespace {

constexpr char32_t kTimes = 0x00D7;
// Counts code points after cleaning, including the inserted '^', so dropped blanks do not use up
// the limit.
constexpr int kMaxCleanLength = 64;

// Blanks and invisible marks that may stand anywhere, even between digits.
bool isDropped(char32_t c) {
    return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0xAD ||
           c == 0x061C || c == 0x1680 || c == 0x180E || (c >= 0x2000 && c <= 0x200F) ||
           (c >= 0x2028 && c <= 0x202F) || (c >= 0x205F && c <= 0x2064) ||
           (c >= 0x2066 && c <= 0x2069) || c == 0x3000 || c == 0xFEFF;
}

// The digit or sign a superscript stands for; 0 when it is none.
char32_t superscript(char32_t c) {
    switch (c) {
    case 0x2070:
        return U'0';
    case 0x00B9:
        return U'1';
    case 0x00B2:
        return U'2';
    case 0x00B3:
        return U'3';
    case 0x207A:
        return U'+';
    case 0x207B:
        return U'-';
    default:
        break;
    }
    if (c >= 0x2074 && c <= 0x2079)
        return U'4' + (c - 0x2074);
    return 0;
}

// The number character a typed code point stands for; 0 drops it.
char32_t mapNumberChar(char32_t c) {
    if (c >= 0x0660 && c <= 0x0669)
        return U'0' + (c - 0x0660);
    if (c >= 0x06F0 && c <= 0x06F9)
        return U'0' + (c - 0x06F0);
    switch (c) {
    case U'*':
    case U'X':
    case U'x':
    case 0x00B7:
    case 0x00D7:
    case 0x2219:
    case 0x22C5:
        return kTimes;
    case U'E':
        return U'e';
    case 0x060C:
        return U',';
    case 0x066B:
        return U'.';
    // The Arabic thousands separator vanishes, whereas the Arabic comma above becomes a comma and
    // is later read as a decimal point.
    case 0x066C:
        return 0;
    case 0x2010:
    case 0x2011:
    case 0x2012:
    case 0x2013:
    case 0x2212:
    case 0xFE63:
    case 0xFF0D:
        return U'-';
    case 0xFF0B:
        return U'+';
    default:
        return c;
    }
}

// Groups 3 to 6 hold the exponent in its possible spellings: "3e8", "3×10^8", "3×10-8" and
// "3×108". The last form needs a first digit from 1 to 9, so "3×100" is refused rather than
// guessed at, while "3×10" matches with no exponent group.
const QRegularExpression& formA() {
    static const QRegularExpression re(QStringLiteral(
        "^([+-]?)([0-9]+(?:\\.[0-9]*)?|\\.[0-9]+)"
        "(?:e([+-]?[0-9]+)|\u00D710(?:\\^([+-]?[0-9]+)|([+-][0-9]+)|([1-9][0-9]*))?)?$"));
    return re;
}

// A bare power such as "10^-3", which formA cannot match because it has no multiplication sign.
const QRegularExpression& formB() {
    static const QRegularExpression re(QStringLiteral("^([+-]?)10\\^([+-]?[0-9]+)$"));
    return re;
}

// Cleans typed text into the alphabet of the two patterns; none when too short or long.
std::optional<QString> clean(QStringView text) {
    QString out;
    out.reserve(text.size() + 4);
    int length = 0;
    bool inSuperscripts = false;
    bool tooLong = false;
    auto put = [&](char32_t c) {
        if (++length > kMaxCleanLength)
            tooLong = true;
        else
            appendCodePoint(out, c);
    };
    forEachCodePoint(text, [&](char32_t c) {
        if (tooLong || isDropped(c))
            return;
        if (const char32_t digit = superscript(c)) {
            // One '^' opens a whole run of superscripts, so "10⁻³" becomes "10^-3". Dropped
            // characters return before the flag is reset and so do not split a run.
            if (!inSuperscripts)
                put(U'^');
            inSuperscripts = true;
            put(digit);
            return;
        }
        inSuperscripts = false;
        if (const char32_t mapped = mapNumberChar(c))
            put(mapped);
    });
    if (tooLong || length == 0)
        return std::nullopt;
    return out;
}

std::string ascii(QStringView text) {
    return text.toLatin1().toStdString();
}

// Reads the canonical text; an exponent too small for a double underflows to zero.
std::optional<double> readCanonical(const std::string& text, bool negativeExponent) {
    double value = 0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (ec == std::errc::result_out_of_range) {
        // from_chars reports overflow and underflow alike, so the exponent's sign tells them
        // apart. That is enough because the mantissa has at most 64 characters: "1e400" is refused
        // and "1e-400" becomes 0.
        if (!negativeExponent)
            return std::nullopt;
        value = text.front() == '-' ? -0.0 : 0.0;
    } else if (ec != std::errc() || ptr != end) {
        return std::nullopt;
    }
    if (!std::isfinite(value))
        return std::nullopt;
    return value;
}

// Like a JavaScript toPrecision: fixed notation unless the exponent is below -6 or at least p.
std::string toPrecision(double x, int p) {
    char buf[64];
    auto sci = std::to_chars(buf, buf + sizeof buf, x, std::chars_format::scientific, p - 1);
    std::string scientific(buf, sci.ptr);
    const auto e = scientific.find('e');
    // The exponent is read after rounding: 999999.7 at 6 figures is already 1.00000e+06, so it
    // stays scientific.
    const int exponent = std::stoi(scientific.substr(e + 1));
    if (exponent < -6 || exponent >= p)
        return scientific;
    auto fixed = std::to_chars(buf, buf + sizeof buf, x, std::chars_format::fixed,
                               std::max(0, p - 1 - exponent));
    return {buf, fixed.ptr};
}

// Expects fixed notation; in "1.5e+10" it would eat the exponent's zero. Text without a point is
// returned untouched, so "100" keeps its zeros.
std::string trimZeros(std::string text) {
    if (text.find('.') == std::string::npos)
        return text;
    while (!text.empty() && text.back() == '0')
        text.pop_back();
    if (!text.empty() && text.back() == '.')
        text.pop_back();
    if (text == "-0")
        return "0";
    return text;
}

// The magnitude must be positive and finite, since zero or infinity would loop forever;
// formatPhysicsNumber returns before this for both.
int decimalExponent(double magnitude) {
    int n = 0;
    while (magnitude >= 10) {
        magnitude /= 10;
        ++n;
    }
    while (magnitude < 1) {
        magnitude *= 10;
        --n;
    }
    return n;
}

// x / 10^n, staying finite for subnormal x where 10^n itself underflows.
double scaledBy(double x, int n) {
    // For 5e-320 this computes 5e-20 / 1e-20 = 5.
    if (n < -300)
        return (x * 1e300) / std::pow(10.0, n + 300);
    return x / std::pow(10.0, n);
}

} // namespace

std::optional<PhysicsNumber> PhysicsNumber::parse(const Json& value) {
    if (!value.is_string())
        return std::nullopt;
    return parse(core::toQString(value.get_ref<const std::string&>()));
}

std::optional<PhysicsNumber> PhysicsNumber::parse(QStringView text) {
    std::optional<QString> cleaned = clean(text);
    if (!cleaned)
        return std::nullopt;
    QString& s = *cleaned;
    // Two separators of either kind are refused, so "1,234.5" fails, while "1,234" is read as
    // 1.234.
    if (s.count(QLatin1Char('.')) + s.count(QLatin1Char(',')) > 1)
        return std::nullopt;
    s.replace(QLatin1Char(','), QLatin1Char('.'));

    QString sign;
    QString mantissa;
    QString exponent;
    bool powerForm = false;
    if (auto a = formA().match(s); a.hasMatch()) {
        sign = a.captured(1);
        mantissa = a.captured(2);
        for (int group = 3; group <= 6 && exponent.isEmpty(); ++group)
            exponent = a.captured(group);
        if (exponent.isEmpty())
            exponent = s.contains(QChar(kTimes)) ? QStringLiteral("1") : QStringLiteral("0");
    } else if (auto b = formB().match(s); b.hasMatch()) {
        sign = b.captured(1);
        mantissa = QStringLiteral("1");
        exponent = b.captured(2);
        powerForm = true;
    } else {
        return std::nullopt;
    }

    QStringView digits = exponent;
    while (!digits.isEmpty() && (digits.front() == u'+' || digits.front() == u'-'))
        digits = digits.mid(1);
    // Leading zeros count too, so "1e00012" is refused. The limit also keeps toInt from
    // overflowing.
    if (digits.size() > 4)
        return std::nullopt;
    const bool negativeExponent = exponent.startsWith(u'-');
    const int exponentValue = (negativeExponent ? -1 : 1) * digits.toInt();

    // Copied before the padding below, so that the zero added to "3." or ".5" is not counted as a
    // typed figure.
    QString typed = mantissa;
    if (mantissa.startsWith(u'.'))
        mantissa.prepend(u'0');
    if (mantissa.endsWith(u'.'))
        mantissa.append(u'0');
    // A typed plus sign is left out because from_chars does not accept one.
    QString canonical = (sign == u"-" ? QStringLiteral("-") : QString()) + mantissa + u'e' +
                        QString::number(exponentValue);

    const std::optional<double> value = readCanonical(ascii(canonical), negativeExponent);
    if (!value)
        return std::nullopt;

    PhysicsNumber out;
    out.value = *value;
    out.canonical = std::move(canonical);
    if (!powerForm) {
        const bool hasPoint = typed.contains(u'.');
        typed.remove(u'.');
        qsizetype start = 0;
        while (start < typed.size() && typed[start] == u'0')
            ++start;
        QStringView significant = QStringView(typed).mid(start);
        // A zero such as "0.00" has no significant digits left and keeps the default range of 1 to
        // 1, as does a bare power of ten.
        if (!significant.isEmpty()) {
            out.maxSigFigs = static_cast<int>(significant.size());
            // With a decimal point each trailing zero is meant: "0.050" gives exactly 2 figures,
            // while "1500" gives 2 to 4.
            if (hasPoint) {
                out.minSigFigs = out.maxSigFigs;
            } else {
                while (significant.endsWith(u'0'))
                    significant.chop(1);
                out.minSigFigs = static_cast<int>(significant.size());
            }
        }
    }
    return out;
}

bool PhysicsNumber::within(double x, double target, double allowed) {
    if (std::isnan(x) || std::isnan(target) || std::isnan(allowed))
        return false;
    // The slack absorbs binary rounding: 0.1 + 0.2 still matches 0.3 when nothing is allowed.
    return std::fabs(x - target) <= allowed + std::max(std::fabs(x), std::fabs(target)) * 1e-12;
}

double PhysicsNumber::allowedFor(const Json& tolerance, const QuizTolerance& fallback,
                                 double target) {
    return QuizTolerance::of(tolerance).value_or(fallback).allowedAround(target);
}

QString formatPhysicsNumber(double x) {
    if (std::isnan(x))
        return QStringLiteral("NaN");
    if (std::isinf(x))
        return x > 0 ? QStringLiteral("Infinity") : QStringLiteral("-Infinity");
    if (x == 0)
        return QStringLiteral("0");
    const double magnitude = std::fabs(x);
    // Whole numbers below 1e15 are exact in both double and qint64, so they are printed in full.
    if (magnitude < 1e15 && x == std::trunc(x))
        return QString::number(static_cast<qint64>(x));
    if (magnitude >= 1e-4 && magnitude < 1e6) {
        const std::string text = toPrecision(x, 6);
        // A value that rounds up to 1e6, such as 999999.7, comes back scientific and falls through
        // to the TeX form.
        if (text.find('e') == std::string::npos)
            return QString::fromStdString(trimZeros(text));
    }
    int n = decimalExponent(magnitude);
    std::string mantissa = trimZeros(toPrecision(scaledBy(x, n), 4));
    // Rounding can push the mantissa to 10: 9.9996e-5 first gives "10" with n = -5, and the second
    // pass turns it into 1 with n = -4.
    if (mantissa == "10" || mantissa == "-10") {
        ++n;
        mantissa = trimZeros(toPrecision(scaledBy(x, n), 4));
    }
    return QStringLiteral("$%1 \\times 10^{%2}$").arg(QString::fromStdString(mantissa)).arg(n);
}

} // namespace orva::grading
