/*
 * Turns the service's JSON for a quiz into questions, media and items. Each question's payload
 * passes through a key filter before it is stored, and items are parsed from that filtered copy on
 * demand rather than kept beside it. A quiz is read base part first, then its lesson, unit and
 * questions.
 */
#include "models/quiz_question.h"

#include "models/model_json.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace orva::models {

namespace {

// Payload keys that could reveal the answer; compared exactly.
constexpr std::array<std::string_view, 26> answerKeyNames{
    "answer_key", "explanation",  "feedback",     "correct",     "accept",   "keywords",
    "threshold",  "model_answer", "mode",         "regions",     "frame",    "margin",
    "target",     "tol",          "partial_band", "pairs",       "map",      "order",
    "value",      "alternatives", "accept_units", "unit_weight", "sig_figs", "scoring",
    "display",    "fixed_order"};

// The whole key must match, case included: "order" is dropped while "Order" or "orders" would
// stay.
bool isAnswerKey(const std::string& key) {
    return std::find(answerKeyNames.begin(), answerKeyNames.end(), key) != answerKeyNames.end();
}

// Filters by the payload's own keys and copies the kept values whole. A payload that is not an
// object gives an empty object, so the stored payload is an object either way.
Json withoutAnswerKeys(const Json& payload) {
    Json out = Json::object();
    if (!payload.is_object())
        return out;
    for (auto it = payload.begin(); it != payload.end(); ++it)
        if (!isAnswerKey(it.key()))
            out[it.key()] = jsonCopy(it.value());
    return out;
}

} // namespace

QuizMedia QuizMedia::fromJson(const Json& json) {
    QuizMedia m;
    m.kind = optText(json, "kind").value_or(QStringLiteral("image"));
    m.url = text(json, "url");
    m.alt = optText(json, "alt");
    m.width = optInteger(json, "width");
    m.height = optInteger(json, "height");
    return m;
}

QuizItem QuizItem::fromJson(const Json& json) {
    // Qualified because the member named text hides the free function of that name inside this
    // struct. The values follow the field order of the struct, so reordering its fields would mix
    // them up.
    return {core::read::text(json, "key"), core::read::text(json, "role"), optText(json, "text"),
            optText(json, "image_url")};
}

QuestionOrigin QuestionOrigin::fromJson(const Json& json) {
    return {text(json, "quiz_title"), optInteger(json, "unit_id")};
}

QuizQuestion QuizQuestion::fromJson(const Json& json) {
    QuizQuestion q;
    q.id = integer(json, "id");
    q.type = questionTypeFromWire(optText(json, "type"));
    q.stem = text(json, "stem");
    const Json& media = field(json, "media");
    const auto url = optText(media, "url");
    // Media without a usable address is left out altogether, which is what keeps a question's
    // media url from being empty.
    if (media.is_object() && url && !url->isEmpty())
        q.media = QuizMedia::fromJson(media);
    q.points = integer(json, "points", 1);
    q.payload = withoutAnswerKeys(field(json, "payload"));
    const Json& origin = field(json, "origin");
    if (origin.is_object())
        q.origin = QuestionOrigin::fromJson(origin);
    return q;
}

QList<QuizItem> QuizQuestion::items() const {
    return parseList(field(payload, "items"), &QuizItem::fromJson);
}

QList<QuizItem> QuizQuestion::itemsOf(const QString& role) const {
    QList<QuizItem> out;
    // items() returns a fresh list that lives as long as the loop, so moving entries out of it
    // does not touch the payload.
    for (QuizItem& item : items())
        if (item.role == role)
            out.append(std::move(item));
    return out;
}

Quiz Quiz::fromJson(const Json& json) {
    Quiz q;
    static_cast<QuizListItem&>(q) = QuizListItem::fromJson(json);
    q.lesson = LessonRef::maybe(field(json, "lesson"));
    q.unit = UnitRef::maybe(field(json, "unit"));
    q.questions = parseList(field(json, "questions"), &QuizQuestion::fromJson);
    // Has to come after the questions are read: with three questions and no such key the count
    // becomes 3.
    if (!has(json, "questions_count"))
        q.questionsCount = q.questions.size();
    return q;
}

} // namespace orva::models
