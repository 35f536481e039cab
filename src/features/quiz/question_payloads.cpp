/*
 * Turns the loose JSON of a question's payload into plain values the views can use. Entries are
 * fetched by key and tested for their JSON type before conversion, so a malformed payload leads to
 * a fallback or a shorter list. The simple readers take the question, while those for gaps, image
 * choices and sliders take the payload itself. SliderScale::of also repairs the range and step,
 * which the scale's other methods rely on when they divide.
 */
#include "features/quiz/question_payloads.h"

#include "core/json/json_coercion.h"

#include <QSet>

#include <algorithm>
#include <cmath>

namespace orva::features::quiz {

namespace {
constexpr int kPayloadMaxSpots = 5, kScaleMaxDivisions = 1000, kScaleMaxDecimals = 6;
constexpr qreal kPayloadMinAspect = 0.5, kPayloadMaxAspect = 2;

// The result may refer into the question's payload, so it must not outlive the question.
const Json& payloadEntry(const models::QuizQuestion& question, const char* key) {
    return core::field(question.payload, key);
}

std::optional<QString> payloadNonBlank(const Json& value) {
    if (!value.is_string())
        return std::nullopt;
    const QString text = core::toQString(value.get<std::string>());
    // Trimming only decides whether the text is blank; the text is returned with its spaces.
    if (text.trimmed().isEmpty())
        return std::nullopt;
    return text;
}

std::optional<double> payloadNumberOf(const Json& v) {
    // Whole and fractional numbers both count, but a number sent as text, such as "5", is absent.
    if (v.is_number())
        return v.get<double>();
    return std::nullopt;
}

double scaleRoundHalfAway(double v) {
    return std::round(v); // halves away from zero
}
} // namespace

std::optional<QString> payloadString(const models::QuizQuestion& question, const char* key) {
    const Json& v = payloadEntry(question, key);
    if (!v.is_string())
        return std::nullopt;
    return core::toQString(v.get<std::string>());
}

std::optional<QString> payloadText(const models::QuizQuestion& question, const char* key) {
    return payloadNonBlank(payloadEntry(question, key));
}

std::optional<QString> payloadText(const models::QuizQuestion& question, const char* map,
                                   const char* key) {
    const Json& m = payloadEntry(question, map);
    return m.is_object() ? payloadNonBlank(core::field(m, key)) : std::nullopt;
}

// Not the opposite of payloadIsFalse: an entry that is missing or not a boolean makes both return
// false.
bool payloadIsTrue(const models::QuizQuestion& question, const char* key) {
    const Json& v = payloadEntry(question, key);
    return v.is_boolean() && v.get<bool>();
}

bool payloadIsFalse(const models::QuizQuestion& question, const char* key) {
    const Json& v = payloadEntry(question, key);
    return v.is_boolean() && !v.get<bool>();
}

std::optional<double> payloadNumber(const models::QuizQuestion& question, const char* key) {
    return payloadNumberOf(payloadEntry(question, key));
}

QStringList payloadTexts(const models::QuizQuestion& question, const char* key) {
    return core::stringList(payloadEntry(question, key));
}

int singleChoiceColumns(const models::QuizQuestion& question) {
    // An absent layout compares unequal to the text and so gives one column.
    return payloadString(question, "layout") == u"grid2" ? 2 : 1;
}

QList<FillGap> parseFillGaps(const Json& payload) {
    QList<FillGap> gaps;
    QSet<QString> seen;
    const Json& list = core::field(payload, "gaps");
    if (!list.is_array())
        return gaps;
    for (const Json& entry : list) {
        if (!entry.is_object())
            continue;
        const Json& id = core::field(entry, "id");
        if (!id.is_string())
            continue;
        FillGap gap;
        gap.id = core::toQString(id.get<std::string>());
        // Repeats are skipped before numbering, so n has no holes: ids a, a, b give a as 1 and b
        // as 2.
        if (seen.contains(gap.id))
            continue;
        seen.insert(gap.id);
        gap.n = int(gaps.size()) + 1;
        const Json& input = core::field(entry, "input");
        const QString kind =
            input.is_string() ? core::toQString(input.get<std::string>()) : QString();
        // An unknown or missing kind becomes "text", so readers of the gap meet only three values.
        gap.input = kind == u"choice" || kind == u"number" ? kind : QStringLiteral("text");
        const Json& size = core::field(entry, "size");
        gap.isLong = size.is_string() && size.get<std::string>() == "long";
        const Json& choices = core::field(entry, "choices");
        // Choices are read whatever the input kind, and an entry that is not text is skipped
        // without losing the gap.
        if (choices.is_array())
            for (const Json& c : choices)
                if (c.is_string())
                    gap.choices << core::toQString(c.get<std::string>());
        const Json& unit = core::field(entry, "unit_suffix");
        if (unit.is_string())
            gap.unitSuffix = core::toQString(unit.get<std::string>());
        gaps << gap;
    }
    return gaps;
}

QStringList parseWordBank(const Json& payload) {
    QStringList words;
    const Json& list = core::field(payload, "word_bank");
    if (!list.is_array())
        return words;
    // Unlike gap ids, repeated words are all kept, in the order sent.
    for (const Json& w : list)
        if (w.is_string()) {
            const QString word = core::toQString(w.get<std::string>());
            if (!word.trimmed().isEmpty())
                words << word;
        }
    return words;
}

int hotspotMaxPoints(const Json& payload) {
    const Json& v = core::field(payload, "max_points");
    if (v.is_number_integer())
        return int(std::clamp<qint64>(v.get<qint64>(), 1, kPayloadMaxSpots));
    if (v.is_number_unsigned())
        return int(std::min<quint64>(v.get<quint64>(), kPayloadMaxSpots));
    return 1;
}

int imageChoiceColumns(const Json& payload) {
    const Json& c = core::field(payload, "columns");
    // Compared as a double, so 3 and 3.0 both give three columns.
    return c.is_number() && c.get<double>() == 3 ? 3 : 2;
}

qreal imageChoiceAspect(const Json& payload) {
    const Json& a = core::field(payload, "aspect");
    if (!a.is_number())
        return 1;
    const double v = a.get<double>();
    // A value out of range is replaced, not clamped: 2 stays 2, but 2.5 gives 1.
    return v >= kPayloadMinAspect && v <= kPayloadMaxAspect ? v : 1;
}

bool imageChoiceMultiple(const Json& payload) {
    const Json& m = core::field(payload, "multiple");
    return m.is_boolean() && m.get<bool>();
}

SliderScale SliderScale::of(const Json& payload) {
    SliderScale s;
    s.min = payloadNumberOf(core::field(payload, "min")).value_or(0);
    s.max = payloadNumberOf(core::field(payload, "max")).value_or(100);
    // Keeps max - min above zero, which xOf divides by. A min of 150 without a max meets the
    // default 100 and gives 151. Written as a negation, the test also catches a value that is not
    // a number.
    if (!(s.max > s.min))
        s.max = s.min + 1;
    const auto step = payloadNumberOf(core::field(payload, "step"));
    // divisions and snap divide by the step, so zero and negative steps become 1.
    s.step = step && *step > 0 ? *step : 1;
    const Json& decimals = core::field(payload, "decimals");
    // Both 2 and 2.0 give 2, 9 gives 6 and -1 gives 0, while 2.5 leaves the default 0. Clamping
    // comes before the cast, so a huge number cannot overflow the int.
    if (decimals.is_number_integer())
        s.decimals = int(std::clamp<qint64>(decimals.get<qint64>(), 0, kScaleMaxDecimals));
    else if (decimals.is_number_float() &&
             std::floor(decimals.get<double>()) == decimals.get<double>())
        s.decimals = int(std::clamp<double>(decimals.get<double>(), 0, kScaleMaxDecimals));
    const Json& unit = core::field(payload, "unit");
    if (unit.is_string())
        s.unit = core::toQString(unit.get<std::string>());
    const Json& ticks = core::field(payload, "ticks");
    if (ticks.is_array())
        for (const Json& t : ticks)
            if (t.is_number())
                s.ticks << t.get<double>();
    // Falls back to the lower end, so min has to be read first.
    s.initial = payloadNumberOf(core::field(payload, "initial")).value_or(s.min);
    return s;
}

int SliderScale::divisions() const {
    // From 0 to 10 in steps of 3 the ratio 3.33 gives 3. A step wider than the range still gives
    // 1, and clamping before the cast keeps a tiny step from overflowing the int.
    const double d = scaleRoundHalfAway((max - min) / step);
    return int(std::clamp<double>(d, 1, kScaleMaxDivisions));
}

QString SliderScale::format(double v) const {
    return QString::number(v, 'f', decimals);
}

QString SliderScale::withUnit(double v) const {
    return unit.isEmpty() ? format(v) : format(v) + u' ' + unit;
}

double SliderScale::snap(double v) const {
    // Steps are counted from min, not from zero: with min 1, max 10 and step 4, the value 6 is
    // 1.25 steps up and lands on 5. Rounding up can pass the end, as 10 does on a 0 to 10 scale in
    // steps of 4 (12), hence the clamp below.
    const double k = scaleRoundHalfAway((v - min) / step);
    const double s = std::clamp(min + k * step, min, max);
    // Going through the shown text makes the value equal what the pupil reads: with one decimal,
    // 0.30000000000000004 becomes 0.3.
    return format(s).toDouble();
}

double SliderScale::xOf(double v, double width) const {
    // On a 0 to 100 scale and a width of 240, the value 25 lies at 0.25 * 200 + 20 = 70.
    return (v - min) / (max - min) * (width - 2 * trackInset) + trackInset;
}

} // namespace orva::features::quiz
