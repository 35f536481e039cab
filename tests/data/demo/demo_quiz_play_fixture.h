/*
 * Gives quiz tests a known set of quizzes and short helpers for building, sending and reading back
 * submissions. SetUp() puts the JSON below in place of unit 3 and fixes the clock, and a test then
 * signs in with signInWithYear(). From there it builds a paper from submitted() answers, sends it
 * through api() and compares the reply with the store or the seed. The id constants, the JSON
 * order and the base fixture's content depend on each other, so a change to one shifts the others.
 */
#pragma once
// The demo backend with a third unit (1as, unit id 3) that holds a quiz of every question type,
// a quiz that reveals only after submission, one that never reveals, and three flashcards.

#include "data/demo/demo_resources.h"
#include "demo_backend_fixture.h"
#include "models/quiz_answer.h"

namespace orva::data::test {

// Quiz 4 "Play" (immediate, 600 s, shuffled): questions 6 to 17, one per type in the order
// single, multiple (fixed order), true/false, fill-blank, numeric, matching (3 points),
// ordering (two items), short answer, classification, image choice, hotspot, slider.
// Quiz 5 "Locked" (after submit, options in order): question 18. Quiz 6 "Never": question 19.
// Quiz 7 "Draft" is unpublished (question 20).
// Flashcards 1 to 3.
inline const char* kDemoPlayUnit = R"({
  "school_year_slug": "1as", "unit": {"number": 3, "title": "Waves"},
  "quizzes": [
    {"title": "Play", "shuffle_questions": true, "time_limit_seconds": 600, "pass_percent": 50,
     "questions": [
      {"type": "single_choice", "stem": "S", "difficulty": "easy",
       "payload": {"layout": "grid2", "correct": "LEAK", "items": [
         {"key": "a", "role": "option", "text": "A"}, {"key": "b", "role": "option", "text": 2},
         {"key": "c", "role": "option"}, {"key": "d", "role": "option"},
         {"key": 5, "role": "option"}, {"key": "e", "role": "option"}]},
       "answer_key": {"correct": ["a"]}, "explanation": "EXPLAIN",
       "media": {"url": "https://x.example/m.png", "width": 10}},
      {"type": "multiple_choice", "difficulty": "easy",
       "payload": {"fixed_order": true, "select_count": 2, "items": [
         {"key": "a", "role": "option"}, {"key": "b", "role": "option"},
         {"key": "c", "role": "option"}, {"key": "d", "role": "option"}]},
       "answer_key": {"correct": ["a", "b"]}},
      {"type": "true_false", "difficulty": "easy", "payload": {"labels": {"true": "Yes"}},
       "answer_key": {"value": true}},
      {"type": "fill_blank", "payload": {
         "gaps": [{"id": "g1", "input": "choice", "choices": ["x", "y", "z", "w"]},
                  {"id": "g2", "input": "date"}, {"id": 3},
                  {"id": "g4", "input": "number", "unit": "m"},
                  {"id": "g5", "input": "text", "size": "long"}],
         "word_bank": ["p", "q", "r", "s", "t", 7]},
       "answer_key": {"gaps": {"g1": "x"}}},
      {"type": "numeric", "payload": {"unit_mode": "choose",
         "unit_choices": ["m", "cm", "km", "mm", "dm"]},
       "answer_key": {"value": 5, "unit": "m"}},
      {"type": "matching", "points": 3, "payload": {"items": [
         {"key": "l1", "role": "left"}, {"key": "l2", "role": "left"},
         {"key": "l3", "role": "left"}, {"key": "l4", "role": "left"},
         {"key": "r1", "role": "right"}, {"key": "r2", "role": "right"},
         {"key": "r3", "role": "right"}, {"key": "r4", "role": "right"}]},
       "answer_key": {"pairs": {"l1": "r1", "l2": "r2", "l3": "r3", "l4": "r4"}}},
      {"type": "ordering", "difficulty": "hard", "payload": {"items": [
         {"key": "o1", "role": "item"}, {"key": "o2", "role": "item"}]},
       "answer_key": {"order": ["o1", "o2"]}},
      {"type": "short_answer", "payload": {"max_len": 5000}},
      {"type": "classification", "payload": {"items": [
         {"key": "c1", "role": "category"}, {"key": "c2", "role": "category"},
         {"key": "i1", "role": "item"}, {"key": "i2", "role": "item"},
         {"key": "i3", "role": "item"}, {"key": "i4", "role": "item"},
         {"key": "i5", "role": "item"}]}},
      {"type": "image_choice", "payload": {"columns": 4, "items": [
         {"key": "a", "role": "option", "image_url": "https://x.example/a.png"},
         {"key": "b", "role": "option"}, {"key": "c", "role": "option"},
         {"key": "d", "role": "option"}]}},
      {"type": "hotspot", "payload": {"max_points": 9}},
      {"type": "slider", "payload": {"min": 0, "max": 10, "step": 1, "decimals": 0},
       "answer_key": {"target": 5}}]},
    {"title": "Locked", "reveal_policy": "after_submit", "shuffle_options": false,
     "questions": [{"type": "true_false", "answer_key": {"value": true}}]},
    {"title": "Never", "reveal_policy": "never",
     "questions": [{"type": "true_false", "difficulty": "hard", "answer_key": {"value": true}}]},
    {"title": "Draft", "is_published": false,
     "questions": [{"type": "true_false", "answer_key": {"value": true}, "explanation": "X"}]}],
  "flashcards": [{"front": "F1", "back": "B1", "sort_order": 2},
                 {"front": "F2", "back": "B2", "sort_order": 1},
                 {"front": "F3", "back": "B3", "hint": "H", "sort_order": 3}]})";

// Ids are handed out in reading order across the units. The earlier units hold quizzes 1 to 3, so
// the four here become 4 to 7, and the unpublished draft takes a number too. A quiz inserted
// before one of these moves the ids behind it.
inline constexpr qint64 kPlayQuiz = 4, kLockedQuiz = 5, kNeverQuiz = 6, kDraftQuiz = 7;
// Questions count on in the same way. The twelve of the first quiz take 6 to 17 and the three
// single-question quizzes take 18, 19 and 20, so a type is reached by its offset: numeric, the
// fifth, is kFirstPlayQuestion + 4 = 10.
inline constexpr qint64 kFirstPlayQuestion = 6, kLockedQuestion = 18, kNeverQuestion = 19,
                        kDraftQuestion = 20;

// One entry of a submission. An empty answer still makes an entry that names the question, which
// differs from leaving the question out of the list.
inline models::SubmittedAnswer
submitted(qint64 questionId, std::optional<models::QuizAnswer> answer, bool checked = false) {
    models::SubmittedAnswer a;
    a.questionId = questionId;
    a.answer = std::move(answer);
    a.checked = checked;
    return a;
}

// The BoolAnswer converts to the general answer type on return, so the result can be handed
// straight to submitted().
inline models::QuizAnswer truth(bool value) {
    return models::BoolAnswer{value};
}

class DemoQuizPlayFixture : public DemoBackendFixture {
protected:
    // The base setup comes first because this one overwrites a file and sets a clock that belong
    // to the base fixture. In the other order the base could undo both.
    void SetUp() override {
        DemoBackendFixture::SetUp();
        // No manifest is written here, so the file has to keep the path under which the base
        // fixture's manifest lists unit 3.
        writeFile("units/u3.json", Json::parse(kDemoPlayUnit));
        // A fixed start of 09:00 UTC lets tests state submission times and deadlines exactly, for
        // example 09:10 for the end of the 600 s limit.
        m_clock.setNow(QDateTime(QDate(2026, 3, 10), QTime(9, 0), Qt::UTC));
    }

    // Signs in and chooses the first school year.
    qint64 signInWithYear(const QString& email = QStringLiteral("pupil@example.com")) {
        // The user id is returned because the store keeps attempts per user, and storedAttempts()
        // needs it to find them.
        const qint64 id = signIn(email);
        UpdateMeRequest request;
        request.schoolYearId = 1;
        request.streamId = 1;
        // Settling the request here means the year and stream are in place before the test makes
        // its next call.
        settle(api().updateMe(request));
        return id;
    }

    // The default of 30 s lies well inside the 600 s limit of the timed quiz, so a test that isn't
    // about time need not pass a duration.
    QuizSubmission paper(QList<models::SubmittedAnswer> answers, qint64 seconds = 30,
                         QuizMode mode = QuizMode::practice) {
        QuizSubmission s;
        s.mode = mode;
        s.answers = std::move(answers);
        s.durationSeconds = seconds;
        return s;
    }

    // Reads the raw records from the store instead of going through the API, so tests can also
    // check fields that a reply leaves out.
    QList<Json> storedAttempts(qint64 userId) const {
        const Json list = stored(DemoStore::userKey("attempts", userId));
        // A user without stored attempts has no array under the key, which gives an empty list
        // instead of a failure.
        return list.is_array() ? QList<Json>(list.begin(), list.end()) : QList<Json>{};
    }

    // "field: message" of a field error.
    static QString fieldError(const core::ApiException& error) {
        // The check has to come before first(), which needs a non-empty container. An error
        // without field errors therefore yields an empty string.
        if (error.fieldErrors().isEmpty())
            return QString();
        // Further fields and further messages are ignored, so a test using this helper checks the
        // first problem reported. value(0) gives an empty text if the field has no message.
        const auto& [name, messages] = error.fieldErrors().first();
        return name + QStringLiteral(": ") + messages.value(0);
    }
    // Qt::ISODate carries no milliseconds and marks UTC with Z, so the fixture's start time
    // becomes 2026-03-10T09:00:00Z.
    static QString submittedAt(const QDateTime& at) { return at.toString(Qt::ISODate); }

    // Goes through the API's own frame, so a test compares replies with the same seed the backend
    // answers from.
    const DemoSeed& seed() { return api().frame().seed(); }
    // The builders over a fresh context of the signed-in pupil (the seed loaded by a call).
    Json quizJsonNow(qint64 quizId) {
        DemoFrame& frame = api().frame();
        // The context is kept in a local because the builders made from it are used in the next
        // statement. It is made anew on each call, so a changed profile or clock is taken into
        // account.
        const DemoContext context = frame.context();
        // The seed must hold quizId, since the pointer from the lookup is dereferenced directly.
        return frame.resources(context).quizJson(*frame.seed().quiz(quizId));
    }
};

} // namespace orva::data::test
