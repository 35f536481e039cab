/*
 * Puts a JournalingPhysicsApi in front of a FakePhysicsApi and checks both of its sides: calls and
 * outcomes pass through unchanged, and writes that succeed leave events in an ActivityJournal.
 * Tests script the fake's answers by operation name, call through the PhysicsApi interface, then
 * read back the events of pupil 1. Reads matter as well as writes, because titles returned by
 * earlier reads are remembered and end up in later events. Such reads therefore have to run before
 * the write whose event is checked.
 */
#include "data/journaling_physics_api.h"

#include "core/run_task.h"
#include "core/storage/prefs_local_store.h"
#include "core/time/manual_clock.h"
#include "data/fake_physics_api.h"

#include <gtest/gtest.h>

#include <functional>

using namespace orva;
using namespace orva::data;
using core::ApiErrorCode;
using core::ApiException;
using orva::test::FakePhysicsApi;
using orva::test::runTask;
using Type = JournalEventType;

namespace {

// Records built apart: GCC 12 destroys a braced temporary inside a co_await twice.
LessonProgressUpdate progressTo(qint64 percent) {
    LessonProgressUpdate u;
    u.progressPercent = percent;
    return u;
}
PracticeSubmission practice(PracticeSource source, qint64 seconds = 0) {
    PracticeSubmission p;
    p.source = source;
    p.durationSeconds = seconds;
    return p;
}
QuizSubmission quizSubmission(qint64 seconds) {
    QuizSubmission q;
    q.durationSeconds = seconds;
    return q;
}
ContinueLearning continueWith(qint64 lessonId, const QString& title, const QString& unitTitle) {
    ContinueLearning c;
    c.lessonId = lessonId;
    c.title = title;
    c.unitTitle = unitTitle;
    return c;
}

// A clock that fails, so that recording an event fails.
class BrokenClock final : public core::Clock {
public:
    // Throws a plain std::runtime_error, not an ApiException, so the failure differs in type from
    // those the fake raises for a refused call.
    QDateTime now() const override { throw std::runtime_error("clock broken"); }
};

// Members are initialised in the order they are declared, and each later one is built from earlier
// ones: clock and store go into the journal, then fake and journal into the api. Moving a
// declaration up would hand over something not yet constructed.
class JournalingPhysicsApiTest : public ::testing::Test {
protected:
    // Stands at 09:00 UTC on 6 May 2025 and is not advanced by the tests, so an event with another
    // time must have got it from the call's arguments.
    core::ManualClock clock{QDateTime(QDate(2025, 5, 6), QTime(9, 0), Qt::UTC)};
    core::PrefsLocalStore store;
    std::shared_ptr<FakePhysicsApi> fake = std::make_shared<FakePhysicsApi>();
    // The lambda names pupil 1 as the one events belong to; events() reads the same id, so the two
    // have to change together.
    std::shared_ptr<ActivityJournal> journal =
        std::make_shared<ActivityJournal>(clock, store, [] { return std::optional<qint64>(1); });
    JournalingPhysicsApi api{fake, journal};
    // Calls go through the interface, as a caller's would, and default arguments are then those
    // PhysicsApi declares. The concrete api is still needed for remembered(), which the title test
    // uses.
    PhysicsApi& backend = api;

    QList<JournalEvent> events() { return journal->eventsOf(1); }
    // EXPECT_EQ does not stop the test, so an empty list still gets here; a default event is
    // returned then, because first() on an empty list is not allowed. With several events the
    // failure is reported and the first one is returned.
    JournalEvent onlyEvent() {
        const QList<JournalEvent> list = events();
        EXPECT_EQ(list.size(), 1);
        return list.isEmpty() ? JournalEvent{} : list.first();
    }
};

// Each entry calls one operation with fixed arguments and describes what came back.
struct Forwarded {
    // Compared with the fake's call log character by character, including "none" for an absent
    // optional and the default values of arguments that the lambda leaves out, as in
    // mistakes(none,10).
    const char* call;
    // Takes the api as a parameter so that the same call can be made on the fake directly and
    // through the journaling layer, and the two descriptions compared.
    std::function<QCoro::Task<QString>(PhysicsApi&)> run;
};

// Runs each row three times: on the fake, through the journaling layer, and through it again with
// a failure set. Operations without a scripted answer are covered too, since the expected text is
// whatever the direct call gave.
TEST_F(JournalingPhysicsApiTest, ForwardsEveryOperationAndItsOutcomeUnchanged) {
    using Task = QCoro::Task<QString>;
    AuthResult auth;
    auth.token = QStringLiteral("tok");
    fake->answer(QStringLiteral("loginWithGoogle"), auth);
    fake->answer(QStringLiteral("forgotPassword"), std::chrono::seconds(90));
    fake->answer(QStringLiteral("lessonHtml"), QStringLiteral("<p>x</p>"));
    fake->answer(QStringLiteral("unreadNotificationsCount"), qint64(4));
    // False is the less obvious outcome, described as "queued" in the table; it must come through
    // as it is and still count as a successful write for the journal.
    fake->answer(QStringLiteral("saveLabRun"), false);
    fake->answer(QStringLiteral("summaryPdf"),
                 PdfSource(core::SavedPdfSource{QStringLiteral("/s.pdf"), {}}));
    UnitDetail unit;
    unit.id = 3;
    unit.title = QStringLiteral("Waves");
    fake->answer(QStringLiteral("unit"), unit);
    QuizAttemptResult attempt;
    attempt.id = 77;
    fake->answer(QStringLiteral("submitQuiz"), attempt);
    fake->answer(QStringLiteral("submitPractice"), attempt);
    LessonProgress progress;
    progress.progressPercent = 40;
    fake->answer(QStringLiteral("saveLessonProgress"), progress);

    // clang-format off
    const QList<Forwarded> table = {
        {"loginWithGoogle(id-token)", [](PhysicsApi& a) -> Task { co_return (co_await a.loginWithGoogle(QStringLiteral("id-token"))).token; }},
        {"login(a@b.c,pw)", [](PhysicsApi& a) -> Task { co_return (co_await a.login(QStringLiteral("a@b.c"), QStringLiteral("pw"))).token; }},
        {"forgotPassword(a@b.c)", [](PhysicsApi& a) -> Task { co_return QString::number((co_await a.forgotPassword(QStringLiteral("a@b.c"))).count()); }},
        {"changePassword(none,n,n)", [](PhysicsApi& a) -> Task { co_await a.changePassword(std::nullopt, QStringLiteral("n"), QStringLiteral("n")); co_return QString(); }},
        {"reportUsage(120,true)", [](PhysicsApi& a) -> Task { co_await a.reportUsage(120, true); co_return QString(); }},
        {"year(2,5)", [](PhysicsApi& a) -> Task { co_return QString::number((co_await a.year(2, 5)).units.size()); }},
        {"unit(3)", [](PhysicsApi& a) -> Task { co_return (co_await a.unit(3)).title; }},
        {"lessonHtml(8)", [](PhysicsApi& a) -> Task { co_return co_await a.lessonHtml(8); }},
        {"summaryPdf(6)", [](PhysicsApi& a) -> Task { co_return core::pdfDisplayName(co_await a.summaryPdf(6)); }},
        {"exams(1,none,bac,none)", [](PhysicsApi& a) -> Task { ExamsFilter f; f.schoolYearId = 1; f.type = QStringLiteral("bac"); co_return QString::number((co_await a.exams(f)).size()); }},
        {"quizAttempts(2,9,daily)", [](PhysicsApi& a) -> Task { co_return QString::number((co_await a.quizAttempts(2, 9, QStringLiteral("daily"))).items.size()); }},
        {"mistakes(none,10)", [](PhysicsApi& a) -> Task { co_await a.mistakes(); co_return QString(); }},
        {"unreadNotificationsCount()", [](PhysicsApi& a) -> Task { co_return QString::number(co_await a.unreadNotificationsCount()); }},
        {"addFavorite(exam,5)", [](PhysicsApi& a) -> Task { co_await a.addFavorite(FavoriteType::exam, 5); co_return QString(); }},
        {"forgetOffline(4,11)", [](PhysicsApi& a) -> Task { co_await a.forgetOffline(OfflineItemKind::exercise, 4, 11); co_return QString(); }},
        {"submitQuiz(9,30)", [](PhysicsApi& a) -> Task { const QuizSubmission s = quizSubmission(30); co_return QString::number((co_await a.submitQuiz(9, s)).id); }},
        {"submitPractice(mistakes,12)", [](PhysicsApi& a) -> Task { const PracticeSubmission s = practice(PracticeSource::mistakes, 12); co_return QString::number((co_await a.submitPractice(s)).id); }},
        {"saveLessonProgress(4,40,false)", [](PhysicsApi& a) -> Task { const LessonProgressUpdate u = progressTo(40); co_return QString::number((co_await a.saveLessonProgress(4, u)).progressPercent); }},
        {"setExerciseStatus(5,solved)", [](PhysicsApi& a) -> Task { co_await a.setExerciseStatus(5, ExerciseStatus::solved); co_return QString(); }},
        {"reviewFlashcard(6,good,2025-05-06T08:00:00Z)", [](PhysicsApi& a) -> Task { const QDateTime at(QDate(2025, 5, 6), QTime(8, 0), Qt::UTC); co_await a.reviewFlashcard(6, FlashcardGrade::good, at); co_return QString(); }},
        {"saveLabRun(pendulum,61)", [](PhysicsApi& a) -> Task { LabRunUpload u; u.durationSeconds = 61; co_return (co_await a.saveLabRun(QStringLiteral("pendulum"), u)) ? QStringLiteral("sent") : QStringLiteral("queued"); }},
        {"flashcards(true,3)", [](PhysicsApi& a) -> Task { co_return QString::number((co_await a.flashcards(true, 3)).size()); }},
        {"experiment(pendulum)", [](PhysicsApi& a) -> Task { co_return (co_await a.experiment(QStringLiteral("pendulum"))).slug; }},
    };
    // clang-format on

    for (const Forwarded& op : table) {
        SCOPED_TRACE(op.call);
        // The previous row left its failure set, which would make the direct call below throw.
        fake->failure.reset();
        // Also drops the failed call of the previous row, so that the log holds just this row's
        // two calls when it is compared.
        fake->calls.clear();
        const QString direct = runTask(op.run(*fake));
        EXPECT_EQ(runTask(op.run(backend)), direct);
        // One line comes from the direct call and one from the forwarded call. An extra request
        // made by the journaling layer, say to look up a title, would show up as a third.
        EXPECT_EQ(fake->calls,
                  (QStringList{QString::fromLatin1(op.call), QString::fromLatin1(op.call)}));

        // A failure passes as it is, and a failed write records nothing.
        const qsizetype before = events().size();
        fake->failure = ApiException(ApiErrorCode::validationFailed,
                                     {.message = QStringLiteral("Bad"), .status = 422});
        try {
            runTask(op.run(backend));
            // Reached only if the call returned normally. ADD_FAILURE records the failure without
            // throwing, so the catch below does not swallow it.
            ADD_FAILURE() << "no failure";
        } catch (const ApiException& e) {
            EXPECT_EQ(e.toString(), fake->failure->toString());
            EXPECT_EQ(e.message(), QStringLiteral("Bad"));
        }
        EXPECT_EQ(events().size(), before);
    }
    // Each successful write recorded one event (the flashcard and lab ones included).
    EXPECT_EQ(events().size(), 6);
}

TEST_F(JournalingPhysicsApiTest, QuizEventsTakeTitlesFromListings) {
    UnitDetail unit;
    unit.id = 3;
    // The spaces around the title are trimmed before it becomes the event's subtitle, "Waves".
    unit.title = QStringLiteral(" Waves ");
    fake->answer(QStringLiteral("unit"), unit);
    QuizListItem listed;
    listed.id = 9;
    listed.unitId = 3;
    listed.title = QStringLiteral("Wave speed");
    fake->answer(QStringLiteral("unitQuizzes"), QList<QuizListItem>{listed});
    QuizAttemptResult result;
    result.id = 501;
    // A title of spaces alone counts as no title, so the event falls back on the one remembered
    // from the listing.
    result.title = QStringLiteral("  ");
    result.percent = 75;
    result.score = 15;
    result.maxScore = 20;
    result.passed = true;
    // The submission itself is passed as {}, so the 95 seconds expected in the event come from
    // this result.
    result.durationSeconds = 95;
    fake->answer(QStringLiteral("submitQuiz"), result);

    // Both reads come before the submissions: the first supplies the unit title and the second the
    // quiz title for quiz 9.
    runTask(backend.unit(3));
    runTask(backend.unitQuizzes(3));
    runTask(backend.submitQuiz(9, {}));
    runTask(backend.submitQuiz(10, {})); // never listed, blank result title

    const QList<JournalEvent> list = events();
    ASSERT_EQ(list.size(), 2);
    // Picks the events by refId so that the test does not depend on the order in which the journal
    // lists them.
    const JournalEvent& known = list[1].refId == 9 ? list[1] : list[0];
    const JournalEvent& unknown = list[1].refId == 9 ? list[0] : list[1];
    EXPECT_EQ(known.type, Type::quiz);
    EXPECT_EQ(known.title, QStringLiteral("Wave speed"));
    EXPECT_EQ(known.subtitle, QStringLiteral("Waves"));
    EXPECT_EQ(known.percent, 75);
    EXPECT_EQ(known.score, 15);
    EXPECT_EQ(known.maxScore, 20);
    EXPECT_EQ(known.passed, true);
    EXPECT_EQ(known.attemptId, 501);
    EXPECT_EQ(known.seconds, 95);
    EXPECT_EQ(unknown.refId, 10);
    // Quiz 10 got the same answer from the fake as quiz 9, so only the missing listing explains
    // the difference. The title is absent, not an empty string.
    EXPECT_EQ(unknown.title, std::nullopt);
    EXPECT_EQ(unknown.subtitle, std::nullopt);
}

TEST_F(JournalingPhysicsApiTest, WritesRecordTheirEventKinds) {
    LessonProgress saved;
    // The fake answers 89 to both saves below. Lesson 2 still counts as completed, so the 90 sent
    // with the request is enough to decide that, while 89 sent and 89 answered stays at studied.
    saved.progressPercent = 89;
    fake->answer(QStringLiteral("saveLessonProgress"), saved);
    runTask(backend.saveLessonProgress(1, progressTo(89)));
    runTask(backend.saveLessonProgress(2, progressTo(90)));
    runTask(backend.setExerciseStatus(3, ExerciseStatus::solved));
    runTask(backend.setExerciseStatus(4, ExerciseStatus::unsolved));
    runTask(backend.submitPractice(practice(PracticeSource::daily)));
    runTask(backend.submitPractice(practice(PracticeSource::mistakes)));
    // Lies on the day before the clock's, which shows that a flashcard event is dated by the
    // review and not by the moment it is recorded.
    const QDateTime reviewedAt(QDate(2025, 5, 5), QTime(20, 0), Qt::UTC);
    runTask(backend.reviewFlashcard(99, FlashcardGrade::good, reviewedAt));

    // Two events of one kind would overwrite each other here, so a size of 7 means that the seven
    // writes produced seven different kinds.
    QHash<Type, JournalEvent> byType;
    for (const JournalEvent& e : events())
        byType.insert(e.type, e);
    // Has to stop the test on a mismatch, because operator[] of a QHash quietly inserts a default
    // event for a missing key.
    ASSERT_EQ(byType.size(), 7);
    EXPECT_EQ(byType[Type::lessonStudied].percent, 89);
    EXPECT_EQ(byType[Type::lessonStudied].refId, 1);
    // A completed lesson is recorded as 100 percent, although 90 was sent and 89 came back.
    EXPECT_EQ(byType[Type::lessonCompleted].percent, 100);
    EXPECT_EQ(byType[Type::exerciseSolved].refId, 3);
    EXPECT_EQ(byType[Type::exerciseAttempted].refId, 4);
    EXPECT_TRUE(byType.contains(Type::dailyChallenge));
    EXPECT_TRUE(byType.contains(Type::mistakes));
    const JournalEvent card = byType[Type::flashcards];
    EXPECT_EQ(card.at, reviewedAt);
    // Card 99 was in no listing, so its unit is unknown and the event carries neither a reference
    // nor a title.
    EXPECT_EQ(card.refId, std::nullopt);
    EXPECT_EQ(card.title, std::nullopt);
}

// A flashcard event needs two reads: flashcards() ties card 40 to unit 3, and reviews() gives unit
// 3 the title Optics. The lab title comes from experiments(), found by slug.
TEST_F(JournalingPhysicsApiTest, FlashcardAndLabEventsUseWhatReadsReturned) {
    ReviewsHub hub;
    FlashcardDeck deck;
    deck.unitId = 3;
    deck.unitTitle = QStringLiteral("Optics");
    hub.flashcardDecks.append(deck);
    fake->answer(QStringLiteral("reviews"), hub);
    Flashcard card;
    card.id = 40;
    card.unitId = 3;
    fake->answer(QStringLiteral("flashcards"), QList<Flashcard>{card});
    ExperimentSummary lab;
    lab.slug = QStringLiteral("rc-circuit");
    lab.title = QStringLiteral("RC circuit");
    fake->answer(QStringLiteral("experiments"), QList<ExperimentSummary>{lab});
    fake->answer(QStringLiteral("saveLabRun"), false); // queued offline: still recorded

    runTask(backend.reviews());
    runTask(backend.flashcards(false));
    runTask(backend.experiments());
    runTask(backend.reviewFlashcard(40, FlashcardGrade::easy, clock.now()));
    LabRunUpload upload;
    // The finished flag of the event is read from this free-form JSON, whereas its seconds come
    // from the typed field next to it.
    upload.results = Json{{"finished", true}};
    upload.durationSeconds = 61;
    EXPECT_FALSE(runTask(backend.saveLabRun(QStringLiteral("rc-circuit"), upload)));

    const QList<JournalEvent> list = events();
    ASSERT_EQ(list.size(), 2);
    const JournalEvent& flash = list[0].type == Type::flashcards ? list[0] : list[1];
    const JournalEvent& run = list[0].type == Type::labRun ? list[0] : list[1];
    // The reference is the unit's id, 3, and not the id of the reviewed card, 40.
    EXPECT_EQ(flash.refId, 3);
    EXPECT_EQ(flash.title, QStringLiteral("Optics"));
    EXPECT_EQ(run.slug, QStringLiteral("rc-circuit"));
    EXPECT_EQ(run.title, QStringLiteral("RC circuit"));
    EXPECT_EQ(run.subtitle, std::nullopt);
    EXPECT_EQ(run.finished, true);
    EXPECT_EQ(run.seconds, 61);
}

// Follows one entry, lesson:7, through four reads: Sound/Waves from unit and lesson, then Sound
// II/Waves from home, then Sound/Acoustics from the library. A blank text never replaces a
// remembered one in these steps.
TEST_F(JournalingPhysicsApiTest, RemembersTitlesAndKeepsSubtitlesUntilReplaced) {
    UnitDetail unit;
    unit.id = 3;
    unit.title = QStringLiteral("Waves");
    fake->answer(QStringLiteral("unit"), unit);
    LessonDetail lesson;
    lesson.id = 7;
    lesson.unitId = 3;
    lesson.title = QStringLiteral("Sound");
    fake->answer(QStringLiteral("lesson"), lesson);
    runTask(backend.unit(3));
    runTask(backend.lesson(7)); // no unit reference: the remembered unit title
    using R = JournalingPhysicsApi::Remembered;
    EXPECT_EQ(api.remembered(QStringLiteral("lesson:7")),
              (R{QStringLiteral("Sound"), QStringLiteral("Waves")}));

    HomeData home;
    // The title is new but the unit title is blank, so the first is replaced and the subtitle
    // Waves is kept.
    home.continueLearning = continueWith(7, QStringLiteral("Sound II"), QStringLiteral(" "));
    fake->answer(QStringLiteral("home"), home);
    runTask(backend.home());
    EXPECT_EQ(api.remembered(QStringLiteral("lesson:7")),
              (R{QStringLiteral("Sound II"), QStringLiteral("Waves")}));

    LibraryData library;
    // An item with a blank title comes first and a complete one for the same lesson follows; the
    // remembered pair ends up as that of the complete item.
    library.continueLearning.append(continueWith(7, QStringLiteral("   "), QStringLiteral("X")));
    library.continueLearning.append(
        continueWith(7, QStringLiteral("Sound"), QStringLiteral("Acoustics")));
    fake->answer(QStringLiteral("library"), library);
    runTask(backend.library());
    EXPECT_EQ(api.remembered(QStringLiteral("lesson:7")),
              (R{QStringLiteral("Sound"), QStringLiteral("Acoustics")}));

    // A later lesson event of the same day picks the title up.
    runTask(backend.saveLessonProgress(7, progressTo(40)));
    // The progress save is the only write in this test, so onlyEvent() also shows that the reads
    // before it recorded nothing.
    EXPECT_EQ(onlyEvent().title, QStringLiteral("Sound"));
    EXPECT_EQ(onlyEvent().subtitle, QStringLiteral("Acoustics"));
}

// Recording comes second to the write: once the service has accepted it, an exception from the
// journal must not reach the caller, who would take the write for failed.
TEST_F(JournalingPhysicsApiTest, AFailingJournalNeverFailsTheWrite) {
    BrokenClock broken;
    auto failing =
        std::make_shared<ActivityJournal>(broken, store, [] { return std::optional<qint64>(1); });
    // Shares the fixture's fake but has its own journal, whose clock throws whenever an event
    // needs the current time.
    JournalingPhysicsApi guarded(fake, failing);
    QuizAttemptResult result;
    result.id = 5;
    fake->answer(QStringLiteral("submitQuiz"), result);
    EXPECT_EQ(runTask(static_cast<PhysicsApi&>(guarded).submitQuiz(1, {})).id, 5);
    EXPECT_NO_THROW(
        runTask(static_cast<PhysicsApi&>(guarded).setExerciseStatus(1, ExerciseStatus::solved)));
    EXPECT_TRUE(failing->eventsOf(1).isEmpty());
}

} // namespace
