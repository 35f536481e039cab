/*
 * Holds a pupil's answer as a variant with one kind per answer form, and reads, checks and writes
 * it as JSON. The question type picks the kind in fromJson, and forType later confirms that a held
 * answer still suits a type. toJson gives the form to send, and canonicalText extends it with the
 * touched state and sorts its keys to get a stable identity, which the hash uses. TextMap, the
 * keyed part of several kinds, keeps the order in which keys were first inserted.
 */
#include "models/quiz_answer.h"

#include "core/text/arabic_normalize.h"
#include "core/util/overloaded.h"
#include "models/model_json.h"

#include <QHashFunctions>

#include <algorithm>
#include <cmath>

namespace orva::models {

// Goes through insert, so a repeated key keeps its first place and takes its last value: a=1, b=2,
// a=3 gives a=3, b=2.
TextMap::TextMap(std::initializer_list<Entry> entries) {
    for (const Entry& e : entries)
        insert(e.first, e.second);
}

// A linear search that gives -1 for an absent key; insert, remove and value all rely on that.
qsizetype TextMap::indexOf(const QString& key) const {
    for (qsizetype i = 0; i < m_entries.size(); ++i)
        if (m_entries[i].first == key)
            return i;
    return -1;
}

// Keys stay unique because an existing one is overwritten in place, without moving to the end.
void TextMap::insert(const QString& key, const QString& value) {
    const qsizetype i = indexOf(key);
    if (i >= 0)
        m_entries[i].second = value;
    else
        m_entries.append({key, value});
}

void TextMap::remove(const QString& key) {
    const qsizetype i = indexOf(key);
    if (i >= 0)
        m_entries.removeAt(i);
}

// None means that the key is absent; a key with an empty text gives that empty text.
std::optional<QString> TextMap::value(const QString& key) const {
    const qsizetype i = indexOf(key);
    if (i < 0)
        return std::nullopt;
    return m_entries[i].second;
}

double SliderAnswer::number() const {
    // The value is held as a whole number or a double. Whole numbers beyond 2^53 can be rounded
    // here.
    return std::visit([](auto v) { return static_cast<double>(v); }, value);
}

namespace {

using core::toQString;
using core::toStdString;

// Each key once, at its first position.
QStringList distinct(const QStringList& keys) {
    QStringList out;
    for (const QString& key : keys)
        if (!out.contains(key))
            out.append(key);
    return out;
}

// Text items only, each key once at its first position.
QStringList uniqueKeys(const Json& value) {
    return distinct(stringList(value));
}

// Entries whose value is a text.
TextMap textEntries(const Json& value) {
    // Stricter than stringMap, which converts other values: {"a": "x", "b": 3} keeps only a.
    // Anything but an object gives an empty map, so the answer built from it exists but holds
    // nothing.
    TextMap out;
    if (!value.is_object())
        return out;
    for (auto it = value.begin(); it != value.end(); ++it)
        if (it.value().is_string())
            out.insert(toQString(it.key()), toQString(it.value().get_ref<const std::string&>()));
    return out;
}

Json mapJson(const TextMap& map) {
    Json out = Json::object();
    for (const auto& [key, value] : map.entries())
        out[toStdString(key)] = value;
    return out;
}

// Accepts the ASCII digits and the two Arabic-script ranges, U+0660 to U+0669 and U+06F0 to
// U+06F9, because it is applied to text as typed, without normalisation.
bool isDigit(QChar c) {
    const char16_t u = c.unicode();
    return (u >= u'0' && u <= u'9') || (u >= 0x0660 && u <= 0x0669) || (u >= 0x06F0 && u <= 0x06F9);
}

// A slider value typed as text: integer or decimal syntax after normalisation.
std::optional<std::variant<qint64, double>> sliderNumber(const QString& text) {
    const QString n = core::normalizeArabic(QStringView(text)).trimmed();
    // One leading sign is skipped. A sign alone passes this test, as no characters remain to be
    // checked, so readWholeNumber still has to judge the text.
    const bool integerSyntax =
        !n.isEmpty() && std::all_of(n.begin() + ((n[0] == u'-' || n[0] == u'+') ? 1 : 0), n.end(),
                                    [](QChar c) { return c >= u'0' && c <= u'9'; });
    // Whole numbers are tried first so that "12" stays an integer instead of becoming 12.0. If
    // readWholeNumber gives none, the text is still tried as a decimal.
    if (integerSyntax) {
        if (const auto whole = core::readWholeNumber(n))
            return *whole;
    }
    const auto dec = core::readDecimalNumber(n);
    if (!dec || !std::isfinite(*dec)) // "NaN" and "Infinity" are not numbers a slider can hold
        return std::nullopt;
    return *dec;
}

// Keys sorted by UTF-16 code units at every depth; lists keep their order.
void writeCanonical(const Json& value, std::string& out) {
    if (value.is_object()) {
        // The entries point into value rather than copying subtrees, so value must not change
        // during the walk.
        QList<std::pair<QString, const Json*>> entries;
        for (auto it = value.begin(); it != value.end(); ++it)
            entries.append({toQString(it.key()), &it.value()});
        // Json keeps insertion order, so without sorting two equal maps filled in a different
        // order would give different texts. {"b": 1, "a": 2} is written as {"a":2,"b":1}.
        std::sort(entries.begin(), entries.end(),
                  [](const auto& a, const auto& b) { return a.first < b.first; });
        out.push_back('{');
        for (qsizetype i = 0; i < entries.size(); ++i) {
            if (i)
                out.push_back(',');
            // Dumping the key as a JSON value adds the quotes and escapes, so a quote inside a key
            // cannot break the text.
            out += Json(entries[i].first).dump();
            out.push_back(':');
            writeCanonical(*entries[i].second, out);
        }
        out.push_back('}');
    } else if (value.is_array()) {
        out.push_back('[');
        bool first = true;
        for (const Json& item : value) {
            if (!first)
                out.push_back(',');
            first = false;
            writeCanonical(item, out);
        }
        out.push_back(']');
    } else {
        out += value.dump();
    }
}

} // namespace

// A question type accepts one kind of answer. Choices, gaps, pairs, maps, orders and points may
// come back empty, whereas numeric, short and slider answers give none when their value is of the
// wrong kind. Callers should therefore use isAnswered to tell whether something was filled in.
std::optional<QuizAnswer> QuizAnswer::fromJson(QuestionType type, const Json& value) {
    if (!value.is_object())
        return std::nullopt;
    switch (type) {
    case QuestionType::singleChoice:
    case QuestionType::multipleChoice:
    case QuestionType::imageChoice:
        return ChoiceAnswer{uniqueKeys(field(value, "selected"))};
    case QuestionType::trueFalse: {
        const Json& v = field(value, "value");
        // Only a JSON boolean counts. 1 or "true" gives an answer without a value, not none.
        return BoolAnswer{v.is_boolean() ? std::optional(v.get<bool>()) : std::nullopt};
    }
    case QuestionType::fillBlank:
        return GapsAnswer{textEntries(field(value, "gaps"))};
    case QuestionType::numeric: {
        const Json& v = field(value, "value");
        // Numbers and texts are both accepted, and the answer holds the value as text either way.
        if (!v.is_string() && !v.is_number())
            return std::nullopt;
        // A unit that is not a text is dropped without losing the value.
        const Json& unit = field(value, "unit");
        return NumericAnswer{asString(v).value_or(QString()),
                             unit.is_string() ? asString(unit) : std::nullopt};
    }
    case QuestionType::matching:
        return PairsAnswer{textEntries(field(value, "pairs"))};
    case QuestionType::ordering:
        // An order read from JSON is marked as touched, because toJson does not write that state.
        return OrderAnswer{uniqueKeys(field(value, "order")), true};
    case QuestionType::shortAnswer: {
        const Json& t = field(value, "text");
        if (!t.is_string())
            return std::nullopt;
        return TextAnswer{toQString(t.get_ref<const std::string&>())};
    }
    case QuestionType::classification:
        return MapAnswer{textEntries(field(value, "map"))};
    case QuestionType::hotspot: {
        PointsAnswer answer;
        for (const Json& p : asMapList(field(value, "points"))) {
            const Json& x = field(p, "x");
            const Json& y = field(p, "y");
            // A point needs two numbers; {"x": 1, "y": "2"} is skipped and the other points are
            // kept.
            if (x.is_number() && y.is_number())
                answer.points.append({x.get<double>(), y.get<double>()});
        }
        return answer;
    }
    case QuestionType::slider: {
        const Json& v = field(value, "value");
        // This test must precede is_number, which is true for integers too; in the other order 5
        // would be stored as 5.0.
        if (v.is_number_integer())
            return SliderAnswer{v.get<qint64>(), true};
        if (v.is_number())
            return SliderAnswer{v.get<double>(), true};
        // A text that is not a finite number falls through to none.
        if (v.is_string())
            if (const auto n = sliderNumber(toQString(v.get_ref<const std::string&>())))
                return SliderAnswer{*n, true};
        return std::nullopt;
    }
    case QuestionType::unknown:
        break;
    }
    return std::nullopt;
}

// Gives the answer back when its kind suits the type, else none, so an answer saved for a numeric
// question is not applied to a matching one. Three question types share the choice kind, so an
// answer can pass between them, however many keys are selected.
std::optional<QuizAnswer> QuizAnswer::forType(QuestionType type) const {
    switch (type) {
    case QuestionType::singleChoice:
    case QuestionType::multipleChoice:
    case QuestionType::imageChoice:
        // An answer built in code has not been through fromJson, so repeated keys are removed here
        // as well: a, b, a becomes a, b.
        if (const auto* a = std::get_if<ChoiceAnswer>(this))
            return ChoiceAnswer{distinct(a->selected)};
        break;
    case QuestionType::trueFalse:
        if (std::holds_alternative<BoolAnswer>(*this))
            return *this;
        break;
    case QuestionType::fillBlank:
        if (std::holds_alternative<GapsAnswer>(*this))
            return *this;
        break;
    case QuestionType::numeric:
        if (std::holds_alternative<NumericAnswer>(*this))
            return *this;
        break;
    case QuestionType::matching:
        if (std::holds_alternative<PairsAnswer>(*this))
            return *this;
        break;
    case QuestionType::ordering:
        // Repeats are removed from the order, while the touched state is carried over unchanged.
        if (const auto* a = std::get_if<OrderAnswer>(this))
            return OrderAnswer{distinct(a->order), a->touched};
        break;
    case QuestionType::shortAnswer:
        if (std::holds_alternative<TextAnswer>(*this))
            return *this;
        break;
    case QuestionType::classification:
        if (std::holds_alternative<MapAnswer>(*this))
            return *this;
        break;
    case QuestionType::hotspot:
        if (std::holds_alternative<PointsAnswer>(*this))
            return *this;
        break;
    case QuestionType::slider:
        if (std::holds_alternative<SliderAnswer>(*this))
            return *this;
        break;
    case QuestionType::unknown:
        break;
    }
    return std::nullopt;
}

// Writes the object that fromJson reads for the same kind. The touched state of orders and sliders
// is left out, so it does not survive a round trip. A braced list of pairs that start with a text
// becomes a JSON object.
Json QuizAnswer::toJson() const {
    return std::visit(
        overloaded{
            [](const ChoiceAnswer& a) {
                return Json{{"selected", a.selected}};
            },
            [](const BoolAnswer& a) {
                return Json{{"value", a.value}};
            },
            [](const GapsAnswer& a) {
                return Json{{"gaps", mapJson(a.gaps)}};
            },
            [](const NumericAnswer& a) {
                Json out = Json::object();
                out["value"] = a.value;
                out["unit"] = a.unit;
                return out;
            },
            [](const PairsAnswer& a) {
                return Json{{"pairs", mapJson(a.pairs)}};
            },
            [](const OrderAnswer& a) {
                return Json{{"order", a.order}};
            },
            [](const TextAnswer& a) {
                return Json{{"text", a.text}};
            },
            [](const MapAnswer& a) {
                return Json{{"map", mapJson(a.map)}};
            },
            [](const PointsAnswer& a) {
                Json points = Json::array();
                for (const AnswerPoint& p : a.points)
                    points.push_back(Json{{"x", p.x}, {"y", p.y}});
                return Json{{"points", points}};
            },
            [](const SliderAnswer& a) {
                // The inner visit keeps the stored number type: a whole 3 is written as 3 and a
                // double as 3.0.
                return Json{{"value", std::visit([](auto v) { return Json(v); }, a.value)}};
            },
        },
        static_cast<const QuizAnswerKinds&>(*this));
}

// The test depends on the kind: one entry is enough for choices, pairs, maps and points, an order
// needs at least two keys, and a text needs at least one token. A slider counts as answered
// whatever its touched state, so a caller that cares must look at that field itself.
bool QuizAnswer::isAnswered() const {
    return std::visit(
        overloaded{
            [](const ChoiceAnswer& a) { return !a.selected.isEmpty(); },
            [](const BoolAnswer& a) { return a.value.has_value(); },
            [](const GapsAnswer& a) {
                // One gap that is not empty after normalisation is enough; the others may be
                // blank.
                return std::any_of(
                    a.gaps.entries().begin(), a.gaps.entries().end(), [](const TextMap::Entry& e) {
                        return !core::normalizeArabic(QStringView(e.second)).isEmpty();
                    });
            },
            [](const NumericAnswer& a) {
                // A lone sign or separator is not an answer: "-" has no digit, "-3" has one.
                return std::any_of(a.value.begin(), a.value.end(), isDigit);
            },
            [](const PairsAnswer& a) { return !a.pairs.isEmpty(); },
            [](const OrderAnswer& a) { return a.order.size() >= 2; },
            [](const TextAnswer& a) { return !core::arabicTokens(a.text).isEmpty(); },
            [](const MapAnswer& a) { return !a.map.isEmpty(); },
            [](const PointsAnswer& a) { return !a.points.isEmpty(); },
            [](const SliderAnswer&) { return true; },
        },
        static_cast<const QuizAnswerKinds&>(*this));
}

QString QuizAnswer::kindName() const {
    // Indexed by the variant's position, so the names must follow the order of QuizAnswerKinds.
    // The assertion below checks the number of names, not their order.
    static const char* const names[] = {
        "ChoiceAnswer", "BoolAnswer", "GapsAnswer", "NumericAnswer", "PairsAnswer",
        "OrderAnswer",  "TextAnswer", "MapAnswer",  "PointsAnswer",  "SliderAnswer"};
    static_assert(std::size(names) == std::variant_size_v<QuizAnswerKinds>);
    return QString::fromLatin1(names[index()]);
}

// Answers with the same content give the same text, whatever the insertion order of their keys. It
// is an identity, not the form to send, as it may hold the extra touched key.
QString QuizAnswer::canonicalText() const {
    Json identity = toJson();
    // toJson omits this state, so it is added here; otherwise a touched and an untouched answer
    // with the same content would look alike.
    if (const auto* o = std::get_if<OrderAnswer>(this))
        identity["touched"] = o->touched;
    else if (const auto* s = std::get_if<SliderAnswer>(this))
        identity["touched"] = s->touched;
    std::string out;
    writeCanonical(identity, out);
    return toQString(out);
}

QString QuizAnswer::toString() const {
    return kindName() + QLatin1Char('(') + toQString(toJson().dump()) + QLatin1Char(')');
}

// Built on canonicalText, so answers that compare equal must also share that text, or hashed
// containers would miss them. Each call serialises the whole answer.
size_t qHash(const QuizAnswer& answer, size_t seed) {
    return qHashMulti(seed, answer.index(), answer.canonicalText());
}

} // namespace orva::models
