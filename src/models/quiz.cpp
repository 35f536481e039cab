/*
 * Maps question types, quiz modes and reveal policies to and from wire texts, and reads quiz rows
 * with the pupil's standing. Each enum has one table for both directions; the readers choose what
 * an unmatched text means. A row takes its mode and policy through those readers and leaves its
 * progress object to the progress record.
 */
#include "models/quiz.h"

#include "models/model_json.h"
#include "models/wire_table.h"

namespace orva::models {

namespace {

// `unknown` is left out: it is never matched by a text.
constexpr std::array<WireName<QuestionType>, 12> questionTypes{{
    {QuestionType::singleChoice, u"single_choice"},
    {QuestionType::multipleChoice, u"multiple_choice"},
    {QuestionType::trueFalse, u"true_false"},
    {QuestionType::fillBlank, u"fill_blank"},
    {QuestionType::numeric, u"numeric"},
    {QuestionType::matching, u"matching"},
    {QuestionType::ordering, u"ordering"},
    {QuestionType::shortAnswer, u"short_answer"},
    {QuestionType::classification, u"classification"},
    {QuestionType::imageChoice, u"image_choice"},
    {QuestionType::hotspot, u"hotspot"},
    {QuestionType::slider, u"slider"},
}};

// Both members have a row, so wire() needs no special case. A member added to the enum needs a row
// here too.
constexpr std::array<WireName<QuizMode>, 2> quizModes{{
    {QuizMode::practice, u"practice"},
    {QuizMode::exam, u"exam"},
}};

constexpr std::array<WireName<RevealPolicy>, 3> revealPolicies{{
    {RevealPolicy::immediate, u"immediate"},
    {RevealPolicy::afterSubmit, u"after_submit"},
    {RevealPolicy::never, u"never"},
}};

} // namespace

QuestionType questionTypeFromWire(const std::optional<QString>& text) {
    // Unknown keeps the question readable but has no answer form: QuizAnswer::fromJson and forType
    // give none for it.
    return lookupWire(questionTypes, text).value_or(QuestionType::unknown);
}

QString wire(QuestionType value) {
    // Handled apart because wireOf would find no row for it.
    if (value == QuestionType::unknown)
        return QStringLiteral("unknown");
    return wireOf(questionTypes, value);
}

QuizMode quizModeFromWire(const std::optional<QString>& text) {
    return lookupWire(quizModes, text).value_or(QuizMode::practice);
}

QString wire(QuizMode value) {
    return wireOf(quizModes, value);
}

RevealPolicy revealPolicyFromWire(const std::optional<QString>& text) {
    return lookupWire(revealPolicies, text).value_or(RevealPolicy::afterSubmit);
}

QString wire(RevealPolicy value) {
    return wireOf(revealPolicies, value);
}

QuizProgress QuizProgress::fromJson(const Json& json) {
    QuizProgress p;
    p.attemptsCount = integer(json, "attempts_count");
    // Left as none without a number, so that no best result stays distinct from a best of 0.
    p.bestPercent = asDouble(field(json, "best_percent"));
    p.bestPassed = flag(json, "best_passed");
    p.lastAttemptId = optInteger(json, "last_attempt_id");
    p.lastSubmittedAt = instant(json, "last_submitted_at");
    return p;
}

QuizListItem QuizListItem::fromJson(const Json& json) {
    QuizListItem q;
    q.id = integer(json, "id");
    q.schoolYearId = integer(json, "school_year_id");
    q.unitId = optInteger(json, "unit_id");
    q.lessonId = optInteger(json, "lesson_id");
    q.labExperimentId = optInteger(json, "lab_experiment_id");
    q.title = text(json, "title");
    q.description = optText(json, "description");
    q.defaultMode = quizModeFromWire(optText(json, "default_mode"));
    q.revealPolicy = revealPolicyFromWire(optText(json, "reveal_policy"));
    q.timeLimitSeconds = optInteger(json, "time_limit_seconds");
    // A limit of 0 or below becomes none, and 1 is the smallest one kept.
    if (q.timeLimitSeconds && *q.timeLimitSeconds < 1)
        q.timeLimitSeconds.reset();
    // The 50 is used only when no value is sent; a sent 120 is kept as 120.
    q.passPercent = integer(json, "pass_percent", 50);
    q.questionsCount = integer(json, "questions_count");
    q.maxScore = asDouble(field(json, "max_score")).value_or(0.0);
    q.isFavorite = flag(json, "is_favorite");
    // A row counts as downloadable unless the service says otherwise.
    q.isDownloadable = flag(json, "is_downloadable", true);
    q.progress = QuizProgress::fromJson(asMapRef(field(json, "progress")));
    return q;
}

} // namespace orva::models
