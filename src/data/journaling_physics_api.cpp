/*
 * Turns successful study writes into journal entries, labelled with titles picked up from earlier
 * reads. Reads await the inner backend, then store titles and subtitles in m_titles under a
 * kind-and-id key, while card reads fill m_cardUnits. Writes await the inner backend first, build
 * a Pending event from the arguments, the result and those two maps, and hand it to record(). An
 * error from the inner backend leaves the coroutine at that first await, so nothing is remembered
 * or journaled for it. Titles depend on what was read before: a write on something not yet seen is
 * still recorded, just with fewer labels.
 */
#include "data/journaling_physics_api.h"

namespace orva::data {

namespace {

// Gives for example "unit:7". The prefix keeps unit 7 and lesson 7 apart, since all kinds share
// one hash; writers and readers must use the same kind text.
QString keyOf(const char* kind, qint64 id) {
    return QLatin1String(kind) + QLatin1Char(':') + QString::number(id);
}

// The part common to quizzes and practice. It sets neither refId nor title: quizEvent adds them,
// and submitPractice records the fields as they are.
JournalEventFields attemptFields(const QuizAttemptResult& result) {
    return {.percent = result.percent,
            .score = result.score,
            .maxScore = result.maxScore,
            .passed = result.passed,
            .attemptId = result.id,
            .seconds = result.durationSeconds};
}

// What `make` gives, or none when it throws: the journal never fails a write.
template <class Make> auto orNone(Make make) -> std::optional<decltype(make())> {
    try {
        // The builder runs to its end here, before orNone returns, so the lambdas below can safely
        // capture the coroutine's locals by reference.
        return make();
    } catch (...) {
        return std::nullopt;
    }
}

// The first text that is not blank.
std::optional<QString> firstText(std::initializer_list<std::optional<QString>> texts) {
    // The order of the list is the order of preference. The chosen text is returned untrimmed, as
    // remember() trims it: none, "  ", "Waves" gives "Waves".
    for (const auto& text : texts)
        if (text && !text->trimmed().isEmpty())
            return text;
    return std::nullopt;
}

} // namespace

JournalingPhysicsApi::JournalingPhysicsApi(std::shared_ptr<PhysicsApi> innerApi,
                                           std::shared_ptr<ActivityJournal> activityJournal)
    : ForwardingPhysicsApi(std::move(innerApi))
    , journal(std::move(activityJournal)) {}

// ---- remembering

std::optional<JournalingPhysicsApi::Remembered>
JournalingPhysicsApi::remembered(const QString& key) const {
    const auto it = m_titles.constFind(key);
    if (it == m_titles.constEnd())
        return std::nullopt;
    return *it;
}

// Stores or refreshes one entry. A blank title changes nothing, so a sparse answer can't wipe a
// title learned earlier.
void JournalingPhysicsApi::remember(const QString& key, const QString& title,
                                    const std::optional<QString>& subtitle) {
    const QString trimmed = title.trimmed();
    if (trimmed.isEmpty())
        return;
    std::optional<QString> sub = subtitle ? std::optional(subtitle->trimmed()) : std::nullopt;
    // A missing or blank subtitle keeps the earlier one. If a lesson is stored with "Mechanics"
    // and a later read brings only its title, the title is renewed and "Mechanics" stays.
    if (!sub || sub->isEmpty()) {
        // This lookup has to come before the insert below, which replaces the whole entry,
        // subtitle included.
        const auto earlier = m_titles.constFind(key);
        sub = earlier == m_titles.constEnd() ? std::nullopt : earlier->subtitle;
    }
    m_titles.insert(key, {trimmed, sub});
}

// None until some read has returned the unit. Callers copy the text into a subtitle at that
// moment, so a unit title learned later reaches an entry only when that entry is remembered again.
std::optional<QString> JournalingPhysicsApi::unitTitle(qint64 unitId) const {
    const auto it = m_titles.constFind(keyOf("unit", unitId));
    if (it == m_titles.constEnd())
        return std::nullopt;
    return it->title;
}

// An unknown key leaves the fields untouched; a known one overwrites the title, and the subtitle
// too when asked, even with none. Callers therefore apply better values after this call.
void JournalingPhysicsApi::fillFrom(JournalEventFields& fields, const QString& key,
                                    bool withSubtitle) const {
    const auto it = m_titles.constFind(key);
    if (it == m_titles.constEnd())
        return;
    fields.title = it->title;
    if (withSubtitle)
        fields.subtitle = it->subtitle;
}

// ---- recording

JournalingPhysicsApi::Pending
JournalingPhysicsApi::quizEvent(qint64 quizId, const QuizAttemptResult& result) const {
    JournalEventFields fields = attemptFields(result);
    fields.refId = quizId;
    const QString key = keyOf("quiz", quizId);
    fillFrom(fields, key);
    // The title in the result wins over the remembered one, while the subtitle still comes from
    // memory, as the result isn't asked for one.
    if (!result.title.trimmed().isEmpty())
        fields.title = result.title;
    return {JournalEventType::quiz, std::move(fields)};
}

JournalingPhysicsApi::Pending JournalingPhysicsApi::lessonEvent(qint64 lessonId,
                                                                const LessonProgressUpdate& update,
                                                                const LessonProgress& saved) const {
    // Judged by what was sent, not by what came back: the flag, or at least 90 percent, with a
    // missing percent counting as 0. Sending 92 without the flag records lessonCompleted.
    const bool completed = update.completed || update.progressPercent.value_or(0) >= 90;
    JournalEventFields fields{.refId = lessonId};
    fillFrom(fields, keyOf("lesson", lessonId));
    // A completed lesson is journaled as 100 whatever number was sent. Otherwise the saved value
    // is used: sending 40 and getting 60 back records lessonStudied with 60.
    fields.percent = completed ? 100.0 : double(saved.progressPercent);
    return {completed ? JournalEventType::lessonCompleted : JournalEventType::lessonStudied,
            std::move(fields)};
}

JournalingPhysicsApi::Pending
JournalingPhysicsApi::flashcardEvent(qint64 cardId, const QDateTime& reviewedAt) const {
    // The event carries the time of the review as the caller gave it; the other events here leave
    // `at` unset.
    JournalEventFields fields{.at = reviewedAt};
    // The event refers to the card's unit, not to the card. A card that no flashcards() call has
    // returned gives an event with neither refId nor title.
    if (const auto unit = m_cardUnits.constFind(cardId); unit != m_cardUnits.constEnd()) {
        fields.refId = *unit;
        fields.title = unitTitle(*unit);
    }
    return {JournalEventType::flashcards, std::move(fields)};
}

Task<void> JournalingPhysicsApi::record(std::optional<Pending> pending) {
    if (!pending)
        co_return;
    try {
        // Awaited inside the try, so that a failure arriving after a suspension is caught as well.
        // The write's caller gets its result only once this has ended.
        co_await journal->record(pending->type, pending->fields);
    } catch (...) {
        // The journal is a convenience; the write itself succeeded.
    }
}

// ---- reads that remember titles

void JournalingPhysicsApi::rememberUnits(const QList<UnitSummary>& units) {
    for (const UnitSummary& u : units)
        remember(keyOf("unit", u.id), u.title);
}

void JournalingPhysicsApi::rememberExercises(const QList<ExerciseListItem>& exercises) {
    // The lesson's title is the preferred subtitle; the unit's serves only when that is missing or
    // blank and the unit is already remembered.
    for (const ExerciseListItem& e : exercises)
        remember(keyOf("exercise", e.id), e.title, firstText({e.lessonTitle, unitTitle(e.unitId)}));
}

void JournalingPhysicsApi::rememberQuizzes(const QList<QuizListItem>& quizzes) {
    for (const QuizListItem& q : quizzes)
        remember(keyOf("quiz", q.id), q.title, q.unitId ? unitTitle(*q.unitId) : std::nullopt);
}

Task<YearDetail> JournalingPhysicsApi::year(qint64 id, std::optional<qint64> streamId) {
    YearDetail detail = co_await inner->year(id, streamId);
    rememberUnits(detail.units);
    co_return detail;
}

Task<QList<UnitSummary>> JournalingPhysicsApi::yearUnits(qint64 id,
                                                         std::optional<qint64> streamId) {
    QList<UnitSummary> units = co_await inner->yearUnits(id, streamId);
    rememberUnits(units);
    co_return units;
}

Task<UnitDetail> JournalingPhysicsApi::unit(qint64 id) {
    UnitDetail detail = co_await inner->unit(id);
    remember(keyOf("unit", detail.id), detail.title);
    co_return detail;
}

Task<QList<LessonListItem>> JournalingPhysicsApi::unitLessons(qint64 id) {
    QList<LessonListItem> lessons = co_await inner->unitLessons(id);
    // Looked up once, as the loop adds only lesson keys and can't change it. The requested unit's
    // title goes to each lesson; a lesson's own unitId is consulted only if the requested unit is
    // unknown.
    const std::optional<QString> requested = unitTitle(id);
    for (const LessonListItem& l : lessons)
        remember(keyOf("lesson", l.id), l.title, requested ? requested : unitTitle(l.unitId));
    co_return lessons;
}

Task<QList<ExerciseListItem>> JournalingPhysicsApi::unitExercises(qint64 id) {
    QList<ExerciseListItem> exercises = co_await inner->unitExercises(id);
    rememberExercises(exercises);
    co_return exercises;
}

Task<QList<ExerciseListItem>> JournalingPhysicsApi::lessonExercises(qint64 lessonId) {
    QList<ExerciseListItem> exercises = co_await inner->lessonExercises(lessonId);
    rememberExercises(exercises);
    co_return exercises;
}

Task<QList<QuizListItem>> JournalingPhysicsApi::unitQuizzes(qint64 id) {
    QList<QuizListItem> quizzes = co_await inner->unitQuizzes(id);
    rememberQuizzes(quizzes);
    co_return quizzes;
}

Task<QList<QuizListItem>> JournalingPhysicsApi::quizzes(QuizzesFilter filter) {
    QList<QuizListItem> quizzes = co_await inner->quizzes(std::move(filter));
    rememberQuizzes(quizzes);
    co_return quizzes;
}

Task<LessonDetail> JournalingPhysicsApi::lesson(qint64 id) {
    LessonDetail detail = co_await inner->lesson(id);
    // The unit goes in first, so its title is there for the lookup by unitId below and for later
    // flashcard events.
    if (detail.unit)
        remember(keyOf("unit", detail.unit->id), detail.unit->title);
    remember(keyOf("lesson", detail.id), detail.title,
             firstText({detail.unit ? std::optional(detail.unit->title) : std::nullopt,
                        unitTitle(detail.unitId)}));
    co_return detail;
}

Task<ExerciseDetail> JournalingPhysicsApi::exercise(qint64 id) {
    ExerciseDetail detail = co_await inner->exercise(id);
    if (detail.unit)
        remember(keyOf("unit", detail.unit->id), detail.unit->title);
    // Subtitle order is lesson, then the unit in the answer, then the remembered unit.
    remember(keyOf("exercise", detail.id), detail.title,
             firstText({detail.lessonTitle,
                        detail.unit ? std::optional(detail.unit->title) : std::nullopt,
                        unitTitle(detail.unitId)}));
    co_return detail;
}

Task<Quiz> JournalingPhysicsApi::quiz(qint64 id) {
    Quiz detail = co_await inner->quiz(id);
    if (detail.unit)
        remember(keyOf("unit", detail.unit->id), detail.unit->title);
    // Here the unit comes before the lesson, the reverse of the order for exercises.
    remember(keyOf("quiz", detail.id), detail.title,
             firstText({detail.unit ? std::optional(detail.unit->title) : std::nullopt,
                        detail.lesson ? std::optional(detail.lesson->title) : std::nullopt,
                        detail.unitId ? unitTitle(*detail.unitId) : std::nullopt}));
    co_return detail;
}

Task<QList<ExperimentSummary>> JournalingPhysicsApi::experiments(std::optional<qint64> schoolYearId,
                                                                 std::optional<QString> category,
                                                                 std::optional<qint64> streamId) {
    QList<ExperimentSummary> list =
        co_await inner->experiments(schoolYearId, std::move(category), streamId);
    // Labs are keyed by slug, not by number, because saveLabRun knows only the slug.
    for (const ExperimentSummary& e : list)
        remember(QStringLiteral("lab:") + e.slug, e.title);
    co_return list;
}

Task<ExperimentDetail> JournalingPhysicsApi::experiment(QString slug) {
    ExperimentDetail detail = co_await inner->experiment(std::move(slug));
    remember(QStringLiteral("lab:") + detail.slug, detail.title);
    co_return detail;
}

Task<ReviewsHub> JournalingPhysicsApi::reviews(std::optional<qint64> schoolYearId) {
    ReviewsHub hub = co_await inner->reviews(schoolYearId);
    // Decks carry unit titles, which flashcardEvent needs when a review follows without the unit
    // having been opened.
    for (const FlashcardDeck& deck : hub.flashcardDecks)
        remember(keyOf("unit", deck.unitId), deck.unitTitle);
    co_return hub;
}

Task<QList<Flashcard>> JournalingPhysicsApi::flashcards(bool dueOnly,
                                                        std::optional<qint64> unitId) {
    QList<Flashcard> cards = co_await inner->flashcards(dueOnly, unitId);
    // Only the unit's id is kept per card. The title is looked up at review time, so it may be
    // learned after the cards were read.
    for (const Flashcard& card : cards)
        m_cardUnits.insert(card.id, card.unitId);
    co_return cards;
}

Task<HomeData> JournalingPhysicsApi::home() {
    HomeData data = co_await inner->home();
    if (const auto& c = data.continueLearning)
        remember(keyOf("lesson", c->lessonId), c->title, c->unitTitle);
    co_return data;
}

Task<LibraryData> JournalingPhysicsApi::library() {
    LibraryData data = co_await inner->library();
    for (const ContinueLearning& c : data.continueLearning)
        remember(keyOf("lesson", c.lessonId), c.title, c.unitTitle);
    co_return data;
}

// ---- writes that record an event

Task<QuizAttemptResult> JournalingPhysicsApi::submitQuiz(qint64 id, QuizSubmission submission) {
    QuizAttemptResult result = co_await inner->submitQuiz(id, std::move(submission));
    // Building is guarded by orNone and storing by record(), so neither step can turn an accepted
    // attempt into an error.
    std::optional<Pending> pending = orNone([&] { return quizEvent(id, result); });
    co_await record(std::move(pending));
    co_return result;
}

Task<QuizAttemptResult> JournalingPhysicsApi::submitPractice(PracticeSubmission submission) {
    // Read before the submission is moved away below. Any source other than daily counts as
    // mistakes.
    const JournalEventType type = submission.source == PracticeSource::daily
                                      ? JournalEventType::dailyChallenge
                                      : JournalEventType::mistakes;
    QuizAttemptResult result = co_await inner->submitPractice(std::move(submission));
    std::optional<Pending> pending = orNone([&] { return Pending{type, attemptFields(result)}; });
    co_await record(std::move(pending));
    co_return result;
}

Task<LessonProgress> JournalingPhysicsApi::saveLessonProgress(qint64 lessonId,
                                                              LessonProgressUpdate update) {
    // The update is moved into the inner call, and lessonEvent still needs what was sent.
    const LessonProgressUpdate sent = update;
    LessonProgress saved = co_await inner->saveLessonProgress(lessonId, std::move(update));
    std::optional<Pending> pending = orNone([&] { return lessonEvent(lessonId, sent, saved); });
    co_await record(std::move(pending));
    co_return saved;
}

Task<ExerciseProgress> JournalingPhysicsApi::setExerciseStatus(qint64 id, ExerciseStatus status) {
    ExerciseProgress progress = co_await inner->setExerciseStatus(id, status);
    std::optional<Pending> pending = orNone([&] {
        JournalEventFields fields{.refId = id};
        fillFrom(fields, keyOf("exercise", id));
        // Every status other than solved is journaled as an attempt.
        return Pending{status == ExerciseStatus::solved ? JournalEventType::exerciseSolved
                                                        : JournalEventType::exerciseAttempted,
                       std::move(fields)};
    });
    co_await record(std::move(pending));
    co_return progress;
}

Task<FlashcardReviewState> JournalingPhysicsApi::reviewFlashcard(qint64 id, FlashcardGrade grade,
                                                                 QDateTime reviewedAt) {
    const QDateTime at = reviewedAt;
    FlashcardReviewState state = co_await inner->reviewFlashcard(id, grade, std::move(reviewedAt));
    std::optional<Pending> pending = orNone([&] { return flashcardEvent(id, at); });
    co_await record(std::move(pending));
    co_return state;
}

Task<bool> JournalingPhysicsApi::saveLabRun(QString slug, LabRunUpload upload) {
    // Slug, finished state and duration are taken now, because both arguments are moved into the
    // inner call.
    const QString ranSlug = slug;
    const bool finished = upload.finished();
    const qint64 seconds = upload.durationSeconds;
    const bool sent = co_await inner->saveLabRun(std::move(slug), std::move(upload));
    // The event doesn't depend on `sent`: a run answered with false is journaled too, and only an
    // exception skips it.
    std::optional<Pending> pending = orNone([&] {
        JournalEventFields fields{.slug = ranSlug};
        // Labs are remembered without a subtitle, so only the title is filled in.
        fillFrom(fields, QStringLiteral("lab:") + ranSlug, false);
        fields.finished = finished;
        fields.seconds = seconds;
        return Pending{JournalEventType::labRun, std::move(fields)};
    });
    co_await record(std::move(pending));
    co_return sent;
}

} // namespace orva::data
