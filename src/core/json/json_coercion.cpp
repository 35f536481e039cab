/*
 * Turns loosely typed JSON into Qt and C++ values, answering a misfit with none, an empty
 * container or the caller's fallback. Field lookup yields a shared null for a missing key, so its
 * result can go straight into a coercion without a check. Numbers held in text pass through strict
 * hand-written readers, the whole-number one first where an integer is wanted, to keep all 64
 * bits. Dates take the text form of a value, cut it into views over that text, and then do
 * calendar arithmetic on the fields.
 */
#include "core/json/json_coercion.h"

#include <QDate>
#include <QTime>

#include <charconv>
#include <cmath>
#include <limits>
#include <string>
#include <utility>
#include <vector>

namespace orva::core {
namespace {

// Static, so that lookups can return a reference even when there is nothing to refer to.
const Json& nullJson() {
    static const Json value;
    return value;
}

const Json& emptyObject() {
    static const Json value = Json::object();
    return value;
}

// The reference points into `map` or at the static null, so it must not outlive the map. An absent
// key and a key holding null look the same to the caller.
template <class Key> const Json& fieldOf(const Json& map, const Key& key) {
    if (!map.is_object())
        return nullJson();
    const auto it = map.find(key);
    return it == map.end() ? nullJson() : *it;
}

bool isAsciiDigit(QChar c) {
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

int hexValue(QChar c) {
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (u >= u'a' && u <= u'f')
        return u - u'a' + 10;
    if (u >= u'A' && u <= u'F')
        return u - u'A' + 10;
    return -1;
}

// A scalar, or an object key, as compact JSON text; bad UTF-8 is replaced, never thrown.
void appendDumped(std::string& out, const Json& scalar) {
    out += scalar.dump(-1, ' ', false, Json::error_handler_t::replace);
}

// The compact JSON text of a list or object, walked with a stack of its own: a value nested
// deeper than the thread's stack could hold recursive calls prints like any other.
std::string compactText(const Json& value) {
    std::string out;
    // Each entry is a container still being printed and the position of its next child; the last
    // entry is the innermost one.
    std::vector<std::pair<const Json*, Json::const_iterator>> open;
    const auto enter = [&](const Json& v) {
        if (v.is_array() || v.is_object()) {
            out += v.is_array() ? '[' : '{';
            open.emplace_back(&v, v.cbegin());
        } else {
            appendDumped(out, v);
        }
    };
    enter(value);
    // For {"a":[1,2]} the first pass writes the key and colon and opens the list, the next two
    // write 1 and ,2, and the last two close the list and then the object.
    while (!open.empty()) {
        const Json* node = open.back().first;
        Json::const_iterator& it = open.back().second;
        if (it == node->cend()) {
            out += node->is_array() ? ']' : '}';
            open.pop_back();
            continue;
        }
        if (it != node->cbegin())
            out += ',';
        if (node->is_object()) {
            // Dumping the key as a JSON string gives it quotes and escapes.
            appendDumped(out, Json(it.key()));
            out += ':';
        }
        const Json& child = *it;
        // Must step before entering the child: when a nested container is finished, this level
        // resumes from the stored position and would otherwise print the same child again.
        ++it;
        enter(child); // may grow `open`: `it` is not used after this
    }
    return out;
}

} // namespace

// The whole trimmed text has to be a number: "12a" gives none rather than 12, and "-0x10" gives
// -16.
std::optional<qint64> readWholeNumber(QStringView text) {
    text = text.trimmed();
    if (text.isEmpty())
        return std::nullopt;
    bool negative = false;
    qsizetype i = 0;
    if (text[0] == QLatin1Char('+') || text[0] == QLatin1Char('-')) {
        negative = text[0] == QLatin1Char('-');
        ++i;
    }
    int base = 10;
    // Asks for at least one character after the prefix. A bare "0x" stays decimal and is then
    // refused at the x.
    if (text.size() - i > 2 && text[i] == QLatin1Char('0') &&
        (text[i + 1] == QLatin1Char('x') || text[i + 1] == QLatin1Char('X'))) {
        base = 16;
        i += 2;
    }
    if (i >= text.size())
        return std::nullopt;
    // Accumulate as a negative value so that the 64-bit minimum fits.
    constexpr qint64 minValue = std::numeric_limits<qint64>::min();
    qint64 acc = 0;
    for (; i < text.size(); ++i) {
        const int d = base == 16 ? hexValue(text[i])
                                 : (isAsciiDigit(text[i]) ? text[i].unicode() - u'0' : -1);
        if (d < 0)
            return std::nullopt;
        // Tests before multiplying, since signed overflow is undefined. Division truncates toward
        // zero, which gives the exact lower bound: for a last digit 8 in base 10 it is
        // -922337203685477580, and that value passes and lands on the 64-bit minimum. With a last
        // digit 9 the bound is one higher and the same value is refused.
        if (acc < (minValue + d) / base)
            return std::nullopt;
        acc = acc * base - d;
    }
    if (!negative) {
        // The minimum has no positive counterpart, so 9223372036854775808 without a minus sign is
        // out of range.
        if (acc == minValue)
            return std::nullopt;
        acc = -acc;
    }
    return acc;
}

// Checks the grammar itself and leaves only the conversion to from_chars, which does not depend on
// the locale. Hex digits, a decimal comma and trailing characters give none.
std::optional<double> readDecimalNumber(QStringView text) {
    text = text.trimmed();
    if (text.isEmpty())
        return std::nullopt;
    qsizetype i = 0;
    bool negative = false;
    if (text[0] == QLatin1Char('+') || text[0] == QLatin1Char('-')) {
        negative = text[0] == QLatin1Char('-');
        ++i;
    }
    const QStringView rest = text.mid(i);
    if (rest == u"NaN")
        return std::numeric_limits<double>::quiet_NaN();
    if (rest == u"Infinity")
        return negative ? -std::numeric_limits<double>::infinity()
                        : std::numeric_limits<double>::infinity();

    // Validate the grammar, copying the ASCII characters for from_chars.
    std::string ascii;
    ascii.reserve(static_cast<size_t>(rest.size()) + 1);
    // A plus sign is left out because from_chars does not accept one in front of a number.
    if (negative)
        ascii.push_back('-');
    int digits = 0;
    qsizetype j = 0;
    while (j < rest.size() && isAsciiDigit(rest[j])) {
        ascii.push_back(static_cast<char>(rest[j].unicode()));
        ++digits;
        ++j;
    }
    if (j < rest.size() && rest[j] == QLatin1Char('.')) {
        ascii.push_back('.');
        ++j;
        while (j < rest.size() && isAsciiDigit(rest[j])) {
            ascii.push_back(static_cast<char>(rest[j].unicode()));
            ++digits;
            ++j;
        }
    }
    // Digits on both sides of the point are counted together, so ".5" and "5." are numbers but "."
    // is not.
    if (digits == 0)
        return std::nullopt;
    if (j < rest.size() && (rest[j] == QLatin1Char('e') || rest[j] == QLatin1Char('E'))) {
        ascii.push_back('e');
        ++j;
        if (j < rest.size() && (rest[j] == QLatin1Char('+') || rest[j] == QLatin1Char('-'))) {
            ascii.push_back(static_cast<char>(rest[j].unicode()));
            ++j;
        }
        int expDigits = 0;
        while (j < rest.size() && isAsciiDigit(rest[j])) {
            ascii.push_back(static_cast<char>(rest[j].unicode()));
            ++expDigits;
            ++j;
        }
        // An exponent mark needs digits after it: "1e" and "1e+" are refused as a whole instead of
        // being read as 1.
        if (expDigits == 0)
            return std::nullopt;
    }
    if (j != rest.size())
        return std::nullopt;
    double value = 0;
    const auto [ptr, ec] = std::from_chars(ascii.data(), ascii.data() + ascii.size(), value);
    if (ec == std::errc::result_out_of_range) {
        // Overflow gives infinity and underflow zero, as a decimal reader should.
        const bool tiny = ascii.find("e-") != std::string::npos;
        const double magnitude = tiny ? 0.0 : std::numeric_limits<double>::infinity();
        return negative ? -magnitude : magnitude;
    }
    if (ec != std::errc() || ptr != ascii.data() + ascii.size())
        return std::nullopt;
    return value;
}

std::optional<qint64> roundToInt(double value) {
    if (!std::isfinite(value))
        return std::nullopt;
    const double r = std::round(value); // halves away from zero
    // Both bounds are powers of two that a double holds exactly. The lower one, -2^63, fits in
    // qint64; the upper one, 2^63, is one too many and is excluded. The cast below would be
    // undefined outside this range.
    if (r < -9223372036854775808.0 || r >= 9223372036854775808.0)
        return std::nullopt;
    return static_cast<qint64>(r);
}

QString doubleText(double value) {
    if (std::isnan(value))
        return QStringLiteral("NaN");
    if (std::isinf(value))
        return value > 0 ? QStringLiteral("Infinity") : QStringLiteral("-Infinity");
    if (value == 0)
        return std::signbit(value) ? QStringLiteral("-0.0") : QStringLiteral("0.0");
    // Shortest round-trip digits in scientific form, then laid out like a decimal.
    char buf[64];
    const auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific);
    const std::string sci(buf, res.ptr);
    const size_t ePos = sci.find('e');
    std::string mantissa = sci.substr(0, ePos);
    // The exponent comes with a sign and at least two digits, such as "+03" or "-04"; stoi reads
    // both forms.
    const int exponent = std::stoi(sci.substr(ePos + 1));
    const bool negative = mantissa[0] == '-';
    if (negative)
        mantissa.erase(0, 1);
    std::string digitsOnly;
    for (char c : mantissa)
        if (c != '.')
            digitsOnly.push_back(c);
    std::string out = negative ? "-" : "";
    const double magnitude = std::fabs(value);
    // Inside this range the digits are laid out plainly, outside it the exponent stays: 1e21
    // prints as "1e+21".
    if (magnitude >= 1e-6 && magnitude < 1e21) {
        const int pointAt = exponent + 1; // digits before the decimal point
        // 0.00012 has digits "12" and exponent -4, so pointAt is -3 and three zeros go in front:
        // "0.00012".
        if (pointAt <= 0) {
            out += "0." + std::string(static_cast<size_t>(-pointAt), '0') + digitsOnly;
        } else if (static_cast<size_t>(pointAt) >= digitsOnly.size()) {
            // 1500 has digits "15" and pointAt 4, so two zeros are added, then ".0" to keep the
            // text recognisable as a fraction number.
            out += digitsOnly + std::string(static_cast<size_t>(pointAt) - digitsOnly.size(), '0') +
                   ".0";
        } else {
            // 12.5 has digits "125" and pointAt 2, which splits them into "12" and "5".
            out += digitsOnly.substr(0, static_cast<size_t>(pointAt)) + "." +
                   digitsOnly.substr(static_cast<size_t>(pointAt));
        }
    } else {
        out += mantissa + "e" + (exponent >= 0 ? "+" : "") + std::to_string(exponent);
    }
    return QString::fromLatin1(out.data(), static_cast<qsizetype>(out.size()));
}

Json asMap(const Json& value) {
    return value.is_object() ? value : Json::object();
}

const Json& asMapRef(const Json& value) {
    // The result refers to the argument when that is an object, so it must not be kept beyond the
    // argument's life.
    return value.is_object() ? value : emptyObject();
}

QList<Json> asMapList(const Json& value) {
    QList<Json> out;
    if (!value.is_array())
        return out;
    // Items that are not objects are skipped, so positions in the result may differ from those in
    // the JSON list.
    for (const Json& item : value)
        if (item.is_object())
            out.append(item);
    return out;
}

QStringList asStringList(const Json& value, NullItems nulls) {
    QStringList out;
    if (!value.is_array())
        return out;
    out.reserve(static_cast<qsizetype>(value.size()));
    for (const Json& item : value) {
        // Nested lists and objects are kept too, as their compact JSON text.
        if (!item.is_null())
            out.append(asString(item).value_or(QString()));
        else if (nulls == NullItems::asText)
            out.append(QStringLiteral("null"));
    }
    return out;
}

// Gives none for null and discarded values; an empty string is still a value. Integers are printed
// from their own 64-bit type, so large ones lose no digits through a double.
std::optional<QString> asString(const Json& value) {
    switch (value.type()) {
    case Json::value_t::null:
    case Json::value_t::discarded:
        return std::nullopt;
    case Json::value_t::string:
        return toQString(value.get_ref<const std::string&>());
    case Json::value_t::number_integer:
        return QString::number(value.get<qint64>());
    case Json::value_t::number_unsigned:
        return QString::number(value.get<quint64>());
    case Json::value_t::number_float:
        return doubleText(value.get<double>());
    case Json::value_t::boolean:
        return value.get<bool>() ? QStringLiteral("true") : QStringLiteral("false");
    default:
        return toQString(compactText(value));
    }
}

std::optional<qint64> asInt(const Json& value) {
    switch (value.type()) {
    case Json::value_t::number_integer:
        return value.get<qint64>();
    case Json::value_t::number_unsigned: {
        const quint64 u = value.get<quint64>();
        // Values above the signed maximum give none instead of wrapping to a negative number.
        if (u > static_cast<quint64>(std::numeric_limits<qint64>::max()))
            return std::nullopt;
        return static_cast<qint64>(u);
    }
    case Json::value_t::number_float:
        return roundToInt(value.get<double>());
    case Json::value_t::string: {
        const QString text = toQString(value.get_ref<const std::string&>());
        // The exact reading goes first because a double cannot hold every integer above 2^53. Text
        // it refuses, such as "3.6", is then read as a decimal and rounded, here to 4.
        if (auto whole = readWholeNumber(text))
            return whole;
        if (auto dec = readDecimalNumber(text))
            return roundToInt(*dec);
        return std::nullopt;
    }
    default:
        return std::nullopt;
    }
}

std::optional<double> asDouble(const Json& value) {
    switch (value.type()) {
    case Json::value_t::number_float:
        return value.get<double>();
    case Json::value_t::number_integer:
        return static_cast<double>(value.get<qint64>());
    case Json::value_t::number_unsigned:
        return static_cast<double>(value.get<quint64>());
    case Json::value_t::string:
        // Uses the decimal reader alone, so "0x10" gives none here although asInt reads it as 16.
        return readDecimalNumber(toQString(value.get_ref<const std::string&>()));
    default:
        return std::nullopt;
    }
}

bool asBool(const Json& value, bool fallback) {
    switch (value.type()) {
    case Json::value_t::boolean:
        return value.get<bool>();
    case Json::value_t::number_integer:
        return value.get<qint64>() != 0;
    case Json::value_t::number_unsigned:
        return value.get<quint64>() != 0;
    case Json::value_t::number_float:
        return value.get<double>() != 0.0;
    case Json::value_t::string: {
        const std::string& s = value.get_ref<const std::string&>();
        if (s == "1")
            return true;
        // Text other than "1" and "true" in any letter case is false, not the fallback. The
        // fallback is for null, lists and objects.
        return s.size() == 4 &&
               QLatin1String(s.data(), 4).compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
    }
    default:
        return fallback;
    }
}

namespace {

// Where the fields of an ISO 8601 text lie; empty for those it leaves out.
struct IsoFields {
    // These are views into the parsed text and own nothing, so that text must stay alive while the
    // fields are read.
    QStringView year, month, day, hour, minute, second, fraction, sign, offsetHour, offsetMinute;
    bool zone = false;
};

bool isoDigitsAt(QStringView text, qsizetype at, qsizetype count) {
    // The length test comes first, so callers may pass a position at or past the end.
    if (at + count > text.size())
        return false;
    for (qsizetype i = at; i < at + count; ++i)
        if (!isAsciiDigit(text[i]))
            return false;
    return true;
}

// The text ends at `at`, or has one line feed left there.
bool isoEndsAt(QStringView text, qsizetype at) {
    return at == text.size() || (at + 1 == text.size() && text[at] == u'\n');
}

// Two digits at `at`, after an optional colon; moves `at` past them.
bool isoPair(QStringView text, qsizetype& at, QStringView& out) {
    qsizetype p = at;
    // The colon is skipped on a copy of the position; on failure `at` and `out` stay untouched and
    // the caller can try something else there.
    if (p < text.size() && text[p] == u':')
        ++p;
    if (!isoDigitsAt(text, p, 2))
        return false;
    out = text.sliced(p, 2);
    at = p + 2;
    return true;
}

// "[T ]hh[[:]mm[[:]ss[[.,]f…]]][zone]" up to the end, or nothing at all.
bool isoTime(QStringView text, qsizetype at, IsoFields& f) {
    if (isoEndsAt(text, at))
        return true;
    if (text[at] != u'T' && text[at] != u' ')
        return false;
    ++at;
    if (!isoDigitsAt(text, at, 2))
        return false;
    f.hour = text.sliced(at, 2);
    at += 2;
    // The chain stops at the first missing part: seconds are tried only after minutes, and a
    // fraction only after seconds. Whatever was read stays, with `at` just behind it, so "10:30"
    // leaves the seconds empty and goes on to the zone.
    if (isoPair(text, at, f.minute) && isoPair(text, at, f.second) && at + 1 < text.size() &&
        (text[at] == u'.' || text[at] == u',') && isAsciiDigit(text[at + 1])) {
        const qsizetype from = ++at;
        while (at < text.size() && isAsciiDigit(text[at]))
            ++at;
        f.fraction = text.sliced(from, at - from);
    }
    // A separate position looks past one optional blank. `at` moves only when a zone follows, so a
    // trailing blank alone fails the end check.
    qsizetype z = at;
    if (z < text.size() && text[z] == u' ')
        ++z;
    if (z < text.size() && (text[z] == u'Z' || text[z] == u'z')) {
        f.zone = true;
        at = z + 1;
    } else if (z < text.size() && (text[z] == u'+' || text[z] == u'-') &&
               isoDigitsAt(text, z + 1, 2)) {
        f.zone = true;
        f.sign = text.sliced(z, 1);
        f.offsetHour = text.sliced(z + 1, 2);
        at = z + 3;
        // The result is ignored because offset minutes are optional: "+01", "+0130" and "+01:30"
        // all pass.
        isoPair(text, at, f.offsetMinute);
    }
    return isoEndsAt(text, at);
}

// "[+-]yyyy[yy][-]mm[-]dd" then the time. The year takes the most digits (six, five, four)
// that leave a readable rest, so "2025010910" is day 10 of month 9 of year 202501.
std::optional<IsoFields> isoFields(QStringView text) {
    const qsizetype digits = !text.isEmpty() && (text[0] == u'+' || text[0] == u'-') ? 1 : 0;
    for (qsizetype length = 6; length >= 4; --length) {
        if (!isoDigitsAt(text, digits, length))
            continue;
        // Fresh for each year length, so fields filled by a failed attempt cannot leak into the
        // next.
        IsoFields f;
        f.year = text.first(digits + length);
        qsizetype at = digits + length;
        if (at < text.size() && text[at] == u'-')
            ++at;
        if (!isoDigitsAt(text, at, 2))
            continue;
        f.month = text.sliced(at, 2);
        at += 2;
        if (at < text.size() && text[at] == u'-')
            ++at;
        if (!isoDigitsAt(text, at, 2))
            continue;
        f.day = text.sliced(at, 2);
        // Reaching the end of the text decides the year length. "20250109" fails with six and five
        // year digits for want of a two-digit day, then reads with four as 9 January 2025.
        if (isoTime(text, at + 2, f))
            return f;
    }
    return std::nullopt;
}

} // namespace

std::optional<QDateTime> parseIsoDate(QStringView text) {
    // Read by hand: a regular expression here would bring its engine into every start.
    const std::optional<IsoFields> m = isoFields(text);
    if (!m)
        return std::nullopt;
    const int year = m->year.toInt();
    const int month = m->month.toInt();
    const int day = m->day.toInt();
    const int hour = m->hour.isEmpty() ? 0 : m->hour.toInt();
    const int minute = m->minute.isEmpty() ? 0 : m->minute.toInt();
    const int second = m->second.isEmpty() ? 0 : m->second.toInt();
    int msec = 0;
    // Pads or cuts the fraction to three digits: "5" gives 500 milliseconds and "1239" gives 123,
    // without rounding.
    for (qsizetype i = 0; i < 3; ++i)
        msec = msec * 10 + (i < m->fraction.size() ? m->fraction[i].unicode() - u'0' : 0);
    const bool hasZone = m->zone;
    qint64 offsetSeconds = 0;
    if (!m->sign.isEmpty()) {
        const int sign = m->sign == u"-" ? -1 : 1;
        const int oh = m->offsetHour.toInt();
        const int om = m->offsetMinute.isEmpty() ? 0 : m->offsetMinute.toInt();
        offsetSeconds = sign * (oh * 3600 + om * 60);
    }

    // Out-of-range fields carry over, as a proleptic calendar does (month 13 is next January).
    QDate date(year, 1, 1);
    // QDate has no year 0, so such a text gives none.
    if (!date.isValid())
        return std::nullopt;
    // Counting from 1 January keeps the month step from clamping the day: 2025-02-30 becomes 1
    // February plus 29 days, which is 2 March.
    date = date.addMonths(month - 1).addDays(day - 1);
    const bool timeInRange = hour < 24 && minute < 60 && second < 60;
    const Qt::TimeSpec spec = hasZone ? Qt::UTC : Qt::LocalTime;
    QDateTime result;
    if (timeInRange) {
        result = QDateTime(date, QTime(hour, minute, second, msec), spec);
    } else {
        // QTime cannot hold hour 24 or second 60, so the time is added to midnight as
        // milliseconds; in UTC, 24:00 becomes 00:00 of the next day.
        const qint64 ms = ((qint64(hour) * 60 + minute) * 60 + second) * 1000 + msec;
        result = QDateTime(date, QTime(0, 0), spec).addMSecs(ms);
    }
    if (!result.isValid())
        return std::nullopt;
    // The fields were taken as UTC above, so the offset is subtracted: 01:30+02:00 becomes 23:30
    // UTC of the day before.
    if (hasZone)
        result = result.addSecs(-offsetSeconds);
    return result;
}

std::optional<QDateTime> asDate(const Json& value) {
    // Goes through text, so a JSON number such as 20250109 is also read as a date.
    const std::optional<QString> text = asString(value);
    if (!text || text->isEmpty())
        return std::nullopt;
    if (auto parsed = parseIsoDate(*text))
        return parsed;
    const qsizetype blank = text->indexOf(QLatin1Char(' '));
    if (blank < 0)
        return std::nullopt;
    QString retry = *text;
    retry[blank] = QLatin1Char('T');
    return parseIsoDate(retry);
}

const Json& field(const Json& map, const char* key) {
    return fieldOf(map, key);
}

const Json& field(const Json& map, const std::string& key) {
    return fieldOf(map, key);
}

const Json& field(const Json& map, const QString& key) {
    return field(map, toStdString(key));
}

QStringList stringList(const Json& value) {
    QStringList out;
    if (!value.is_array())
        return out;
    for (const Json& item : value)
        if (item.is_string())
            out.append(toQString(item.get_ref<const std::string&>()));
    return out;
}

std::optional<QDateTime> utcDate(const Json& value) {
    const auto d = asDate(value);
    if (!d)
        return std::nullopt;
    // A text without a zone was read as local time, so its result depends on the machine's time
    // zone.
    return d->toUTC();
}

std::optional<Json> pick(const Json& map) {
    for (const char* key : {"latex", "tex", "equation", "text"}) {
        const Json& v = field(map, key);
        // An empty string is not null, so it wins over later keys. The value is returned as a
        // copy.
        if (!v.is_null())
            return v;
    }
    return std::nullopt;
}

} // namespace orva::core
