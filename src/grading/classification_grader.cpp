/*
 * Grades the placing of items into categories by walking the payload's items and comparing the
 * answer's map with the key's map. The payload sets which items count, so extra entries in either
 * map are ignored and an item missing from the answer is marked wrong.
 */
#include "grading/classification_grader.h"

#include "core/json/json_coercion.h"
#include "grading/grading_coercion.h"

namespace orva::grading {

namespace {

// The "map" entry as an object; anything else reads as an empty one.
const Json& mapOf(const Json& owner) {
    // The result refers into owner or to the shared empty object, so owner has to outlive it.
    return asMapRef(field(owner, "map"));
}

} // namespace

GradeResult ClassificationGrader::grade(const Json& payload, const Json& key, const Json& answer) {
    const QStringList items = itemKeysOf(payload, "item");
    // Without items there is no share to compute, and n below would be zero.
    if (items.isEmpty())
        return GradeResult::zero();
    const QStringList categories = itemKeysOf(payload, "category");
    const Json& keyMap = mapOf(key);
    const Json& given = mapOf(answer);
    Json marks = Json::object();
    int c = 0;
    for (const QString& item : items) {
        const std::string k = core::toStdString(item);
        const Json& placed = field(given, k);
        // The string test comes first because get_ref throws on another type. It also stops an
        // item missing from both maps from counting as right, since null would equal null. The
        // category must be one the payload declares.
        const bool right =
            placed.is_string() &&
            categories.contains(core::toQString(placed.get_ref<const std::string&>())) &&
            field(keyMap, k) == placed;
        marks[k] = right;
        c += right;
    }
    // Three of four items right gives 0.75, or 0 when the key asks for all or nothing.
    const auto n = items.size();
    const double score = isAllOrNothing(key, false) ? (c == n ? 1.0 : 0.0) : double(c) / double(n);
    return {score, Json{{"items", std::move(marks)}}};
}

Json ClassificationGrader::itemFeedback(const Json& payload, const Json& key, const Json& answer) {
    Json out = Json::object();
    const Json feedback = feedbackOf(key);
    if (feedback.empty())
        return out;
    const Json& keyMap = mapOf(key);
    const Json& given = mapOf(answer);
    for (const QString& item : itemKeysOf(payload, "item")) {
        const std::string k = core::toStdString(item);
        const Json& placed = field(given, k);
        // An item the pupil has not placed gets no feedback, only one placed differently from the
        // key.
        if (!placed.is_string() || field(keyMap, k) == placed)
            continue;
        if (auto it = feedback.find(k); it != feedback.end())
            out[k] = *it;
    }
    return out;
}

Json ClassificationGrader::revealKey(const Json& payload, const Json& key) {
    Json map = Json::object();
    const Json& keyMap = mapOf(key);
    for (const QString& item : itemKeysOf(payload, "item")) {
        const std::string k = core::toStdString(item);
        // An item without a text category in the key is left out of the revealed map.
        if (const Json& category = field(keyMap, k); category.is_string())
            map[k] = category;
    }
    return Json{{"map", std::move(map)}};
}

} // namespace orva::grading
