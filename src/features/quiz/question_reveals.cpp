/*
 * Turns the reveal that comes with a verdict into one typed value per kind of question. The right
 * answer is read from the reveal's key and the judgement of the pupil's parts from its marks. Most
 * readers fetch both through revealMapOf, whose empty map stands in for whatever is absent, so
 * they need no checks of their own. What cannot be read stays visible as an empty optional or is
 * left out of a container. Lists matched by position keep a place for each entry, while the others
 * drop what does not read.
 */
#include "features/quiz/question_reveals.h"

#include "core/json/json_coercion.h"

#include <algorithm>

namespace orva::features::quiz {

namespace {

using core::field;
using core::toQString;

const Json& revealEmptyMap() {
    // Static, so that a reference to it can be returned and stays valid.
    static const Json empty = Json::object();
    return empty;
}

// The reveal's key or marks map; an empty map without a reveal, or when it is not a map.
const Json& revealMapOf(const Verdict& verdict, bool marks) {
    // The verdict and its reveal can each be absent. Otherwise the returned reference points into
    // the verdict, which has to outlive its use.
    if (!verdict || !verdict->reveal)
        return revealEmptyMap();
    const models::QuestionReveal& reveal = *verdict->reveal;
    // Marks are optional where the key is not. The value is held by reference because it is
    // returned by reference below, and a local copy would dangle.
    const Json& value = marks ? (reveal.marks ? *reveal.marks : revealEmptyMap()) : reveal.key;
    return value.is_object() ? value : revealEmptyMap();
}
const Json& revealKeyOf(const Verdict& verdict) {
    return revealMapOf(verdict, false);
}
const Json& revealMarksOf(const Verdict& verdict) {
    return revealMapOf(verdict, true);
}

std::optional<QString> revealText(const Json& value) {
    if (!value.is_string())
        return std::nullopt;
    return toQString(value.get_ref<const std::string&>());
}
std::optional<bool> revealBool(const Json& value) {
    // An unreadable entry gives an empty optional, not false, which keeps "not marked" apart from
    // "wrong".
    return value.is_boolean() ? std::optional<bool>(value.get<bool>()) : std::nullopt;
}
std::optional<double> revealNumber(const Json& value) {
    return value.is_number() ? std::optional<double>(value.get<double>()) : std::nullopt;
}

// An entry whose value is not text is left out without affecting the others. The result is sorted
// by key, not kept in the order sent.
QMap<QString, QString> revealTextEntries(const Json& map) {
    QMap<QString, QString> out;
    if (map.is_object())
        for (auto it = map.begin(); it != map.end(); ++it)
            if (const auto text = revealText(it.value()))
                out.insert(toQString(it.key()), *text);
    return out;
}
QMap<QString, bool> revealBoolEntries(const Json& map) {
    QMap<QString, bool> out;
    if (map.is_object())
        for (auto it = map.begin(); it != map.end(); ++it)
            if (it.value().is_boolean())
                out.insert(toQString(it.key()), it.value().get<bool>());
    return out;
}
// Each entry keeps its place, so index i still belongs to the i-th point or position: true, null,
// false give true, empty, false.
QList<std::optional<bool>> revealBoolList(const Json& list) {
    QList<std::optional<bool>> out;
    if (list.is_array())
        for (const Json& entry : list)
            out << revealBool(entry);
    return out;
}
// Entries that are not text are dropped here, so indexes can shift: "a", 1, "b" give "a" and "b".
QStringList revealTextList(const Json& list) {
    QStringList out;
    if (list.is_array())
        for (const Json& entry : list)
            if (const auto text = revealText(entry))
                out << *text;
    return out;
}

// A region missing one of its numbers is refused whole instead of being drawn with a default.
std::optional<HotspotRegion> revealRegion(const Json& r) {
    if (!r.is_object())
        return std::nullopt;
    const std::optional<QString> kind = revealText(field(r, "shape"));
    HotspotRegion region;
    if (kind == u"circle") {
        const auto cx = revealNumber(field(r, "cx")), cy = revealNumber(field(r, "cy")),
                   rad = revealNumber(field(r, "r"));
        // These test for presence, not value, so a centre at 0, 0 is accepted.
        if (!cx || !cy || !rad)
            return std::nullopt;
        region.shape = HotspotRegion::Shape::circle;
        region.centre = QPointF(*cx, *cy);
        region.radius = *rad;
    } else if (kind == u"rect") {
        const auto x = revealNumber(field(r, "x")), y = revealNumber(field(r, "y")),
                   w = revealNumber(field(r, "w")), h = revealNumber(field(r, "h"));
        if (!x || !y || !w || !h)
            return std::nullopt;
        region.shape = HotspotRegion::Shape::rect;
        region.box = QRectF(*x, *y, *w, *h);
    } else if (kind == u"polygon") {
        // Three entries at least, of which the usable points are drawn.
        const Json& pts = field(r, "points");
        // The count is taken before the points are read: four entries of which one is malformed
        // pass and leave three points.
        if (!pts.is_array() || pts.size() <= 2)
            return std::nullopt;
        region.shape = HotspotRegion::Shape::polygon;
        for (const Json& pt : pts)
            if (pt.is_array() && pt.size() == 2 && pt[0].is_number() && pt[1].is_number())
                region.points << QPointF(pt[0].get<double>(), pt[1].get<double>());
        if (region.points.isEmpty())
            return std::nullopt;
    } else {
        // A shape that is missing or unknown ends up here.
        return std::nullopt;
    }
    return region;
}

} // namespace

ChoiceReveal ChoiceReveal::of(const Verdict& verdict) {
    ChoiceReveal r;
    if (!verdict || !verdict->reveal)
        return r;
    // The key as sent, even when it is not a map: its "correct" reads as absent then.
    const QStringList correct = revealTextList(field(verdict->reveal->key, "correct"));
    // The list is named first because both iterators must come from the same object. The set
    // merges repeats and drops the order.
    r.correct = QSet<QString>(correct.begin(), correct.end());
    return r;
}

TrueFalseReveal TrueFalseReveal::of(const Verdict& verdict) {
    // Without a reveal the value is empty, not false, so it cannot be taken for a statement that
    // is false.
    return {revealBool(field(revealKeyOf(verdict), "value"))};
}

FillBlankReveal FillBlankReveal::of(const Verdict& verdict) {
    FillBlankReveal r;
    const Json& accepted = field(revealKeyOf(verdict), "gaps");
    // Accepted answers and marks are gathered separately, so a gap may appear in one and not in
    // the other. An entry that is not a list is left out, but a list without any text stays as an
    // empty list.
    if (accepted.is_object())
        for (auto it = accepted.begin(); it != accepted.end(); ++it)
            if (it.value().is_array())
                r.accepted.insert(toQString(it.key()), revealTextList(it.value()));
    r.marks = revealBoolEntries(field(revealMarksOf(verdict), "gaps"));
    return r;
}

MatchingReveal MatchingReveal::of(const Verdict& verdict) {
    return {revealTextEntries(field(revealKeyOf(verdict), "pairs")),
            revealBoolEntries(field(revealMarksOf(verdict), "pairs"))};
}

ClassificationReveal ClassificationReveal::of(const Verdict& verdict) {
    // The two sides use different names: the key keeps its answers under "map" and the marks
    // theirs under "items".
    return {revealTextEntries(field(revealKeyOf(verdict), "map")),
            revealBoolEntries(field(revealMarksOf(verdict), "items"))};
}

// Unreadable regions are dropped, so an index in the result need not match the index in the JSON.
QList<HotspotRegion> HotspotRegion::listOf(const Json& regions) {
    QList<HotspotRegion> out;
    if (regions.is_array())
        for (const Json& r : regions)
            if (auto region = revealRegion(r))
                out << std::move(*region);
    return out;
}

HotspotReveal HotspotReveal::of(const Verdict& verdict) {
    // Regions may shrink as described for listOf, but the marks keep one entry per point sent.
    return {HotspotRegion::listOf(field(revealKeyOf(verdict), "regions")),
            revealBoolList(field(revealMarksOf(verdict), "points"))};
}

NumericReveal NumericReveal::of(const Verdict& verdict) {
    const Json& key = revealKeyOf(verdict);
    const Json& marks = revealMarksOf(verdict);
    NumericReveal r;
    // Display and tolerance are read as text, so either one sent as a bare number is absent. The
    // four marks are independent, and each can be empty on its own.
    r.display = revealText(field(key, "display"));
    r.tolerance = revealText(field(key, "tolerance"));
    r.parseOk = revealBool(field(marks, "parse_ok"));
    r.valueOk = revealBool(field(marks, "value_ok"));
    r.unitOk = revealBool(field(marks, "unit_ok"));
    r.sigFigsOk = revealBool(field(marks, "sig_figs_ok"));
    return r;
}

bool OrderingReveal::allRight() const {
    // The sizes must agree, so three items with only two marks are not all right even if both
    // marks are true. An empty mark does not equal true and fails the test as well; two empty
    // lists pass.
    return positions.size() == order.size() &&
           std::all_of(positions.begin(), positions.end(),
                       [](const std::optional<bool>& p) { return p == true; });
}

OrderingReveal OrderingReveal::of(const Verdict& verdict) {
    OrderingReveal r;
    const Json& order = field(revealKeyOf(verdict), "order");
    if (order.is_array())
        for (const Json& entry : order)
            r.order << revealText(entry);
    r.positions = revealBoolList(field(revealMarksOf(verdict), "positions"));
    return r;
}

ShortAnswerReveal ShortAnswerReveal::of(const Verdict& verdict) {
    const Json& key = revealKeyOf(verdict);
    const Json& marks = revealMarksOf(verdict);
    ShortAnswerReveal r;
    if (const auto model = revealText(field(key, "model_answer"));
        model && !model->trimmed().isEmpty())
        r.modelAnswer = model;
    // A missing mode compares unequal and leaves this false.
    r.keywordMode = revealText(field(key, "mode")) == u"keywords";
    r.hit = revealTextList(field(marks, "hit"));
    r.missed = revealTextList(field(marks, "missed"));
    return r;
}

SliderReveal SliderReveal::of(const Verdict& verdict) {
    const Json& key = revealKeyOf(verdict);
    SliderReveal r;
    r.target = revealNumber(field(key, "target"));
    r.minOk = revealNumber(field(key, "min_ok"));
    r.maxOk = revealNumber(field(key, "max_ok"));
    r.tolerance = revealText(field(key, "tolerance"));
    // The one value taken from the marks; the target and its accepted range come from the key.
    r.snapped = revealNumber(field(revealMarksOf(verdict), "snapped"));
    return r;
}

} // namespace orva::features::quiz
