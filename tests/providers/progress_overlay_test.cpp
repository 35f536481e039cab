// The local lesson progress: shown at once, merged with the service's answers in whatever
// order they come, emptied for another pupil.
#include "providers/progress_overlay.h"

#include "core/run_task.h"
#include "study_data_fixture.h"

using namespace orva;
using namespace orva::providers;
using namespace orva::test;
using namespace std::chrono_literals;
using models::LessonProgress;
using models::LessonProgressUpdate;

namespace {

// Sets only the seconds and the percent; the completion field stays at its default, so the save
// carries nothing but watching figures.
LessonProgressUpdate watched(qint64 seconds, qint64 percent) {
    LessonProgressUpdate u;
    u.watchedSeconds = seconds;
    u.progressPercent = percent;
    return u;
}
// Sets no seconds and no percent. The tests rely on that to see what the overlay itself fills in:
// the seconds it already had, and 100 percent.
LessonProgressUpdate completed() {
    LessonProgressUpdate u;
    u.completed = true;
    return u;
}
LessonProgress served(qint64 lessonId, qint64 seconds, qint64 percent, bool done = false) {
    LessonProgress p;
    p.lessonId = lessonId;
    p.watchedSeconds = seconds;
    p.progressPercent = percent;
    p.completed = done;
    return p;
}

// Each save stays pending until a test answers it, because writes are held from the start. Home
// and library are kept alive so that a reload of either shows up in the recorded calls.
class ProgressOverlayTest : public StudyDataTest {
protected:
    void SetUp() override {
        signIn(1);
        api->holdWrites = true;
        keep(homeProvider);
        keep(libraryProvider);
    }
    state::NotifierHandle<ProgressOverlayNotifier> overlay() {
        return container.notifierHandle(progressOverlayProvider);
    }
    // Gives nullopt for a lesson without an entry. The tests dereference the result unchecked, so
    // call it that way only for a lesson that has just been saved.
    std::optional<LessonProgress> entry(qint64 lessonId) {
        const auto map = container.read(progressOverlayProvider);
        return map.contains(lessonId) ? std::optional(map.value(lessonId)) : std::nullopt;
    }
    // The index counts saves in the order they reached the backend, across all lessons. The
    // waiting save runs on inside setValue, which is why results can be checked on the next line.
    void answer(int index, const LessonProgress& p) { api->pendingSaves[index].setValue(p); }
};

TEST_F(ProgressOverlayTest, CompletionOnlyUpdateKeepsWatchedSecondsUntilTheServiceAnswers) {
    auto first = launch(overlay()->save(7, watched(120, 40)));
    EXPECT_EQ(entry(7)->watchedSeconds, 120); // at once, before any answer
    answer(0, served(7, 120, 40));
    ASSERT_TRUE(first->done);
    EXPECT_EQ(first->value->progressPercent, 40);

    auto second = launch(overlay()->save(7, completed()));
    EXPECT_EQ(entry(7)->watchedSeconds, 120);
    EXPECT_TRUE(entry(7)->completed);
    // The test never advances the clock, so the completion time can be compared exactly.
    EXPECT_EQ(entry(7)->completedAt, clock.now());
    answer(1, served(7, 150, 100, true));
    EXPECT_EQ(entry(7)->watchedSeconds, 150); // the answer decides
    EXPECT_EQ(second->value->watchedSeconds, 150);
}

TEST_F(ProgressOverlayTest, ALateAnswerNeverUndoesANewerLocalChange) {
    auto first = launch(overlay()->save(7, watched(30, 20)));
    auto second = launch(overlay()->save(7, completed()));
    // This answer says 20 percent and not completed, which is older than what is shown. The entry
    // keeps completed and 100 percent, and the first save itself returns that merged state; only
    // the answer to the newest save then replaces the seconds, 30 becoming 45.
    answer(0, served(7, 30, 20)); // the first answer arrives after the completion was shown
    EXPECT_TRUE(entry(7)->completed);
    EXPECT_EQ(entry(7)->progressPercent, 100);
    EXPECT_EQ(entry(7)->watchedSeconds, 30);
    EXPECT_TRUE(first->value->completed);
    answer(1, served(7, 45, 100, true));
    EXPECT_EQ(entry(7)->watchedSeconds, 45);
    EXPECT_TRUE(second->done);
}

TEST_F(ProgressOverlayTest, OnlyTheSaveThatCompletesALessonReloadsHomeAndLibrary) {
    auto opened = launch(overlay()->save(7, watched(10, 5)));
    answer(0, served(7, 10, 5));
    auto done = launch(overlay()->save(7, completed()));
    // Empties the log after the save was sent, so the next check sees only the calls that the
    // answer sets off.
    takeCalls();
    answer(1, served(7, 10, 100, true));
    EXPECT_EQ(takeCalls(), (QStringList{"home()", "library()"}));
    // The lesson is already complete here, so this third save completes nothing new and its answer
    // must reload nothing.
    auto again = launch(overlay()->save(7, completed()));
    takeCalls();
    answer(2, served(7, 10, 100, true));
    EXPECT_EQ(takeCalls(), QStringList());
}

TEST_F(ProgressOverlayTest, AFailedSendKeepsTheLocalEntry) {
    struct Case {
        std::exception_ptr failure;
        bool passedOn;
    };
    // A network failure is absorbed and the save returns the local entry; any other exception
    // reaches the caller. Either way the entry stays.
    const QList<Case> cases = {
        {std::make_exception_ptr(core::ApiException(core::ApiErrorCode::network)), false},
        {std::make_exception_ptr(std::runtime_error("disk")), true},
    };
    for (int i = 0; i < cases.size(); ++i) {
        // One save per round keeps the pending index equal to i, and a lesson of its own (10, then
        // 11) keeps the rounds apart.
        auto save = launch(overlay()->save(10 + i, watched(60, 50)));
        api->pendingSaves[i].setError(cases[i].failure);
        ASSERT_TRUE(save->done);
        EXPECT_EQ(bool(save->error), cases[i].passedOn);
        if (!save->error) {
            EXPECT_EQ(save->value->watchedSeconds, 60);
        }
        EXPECT_EQ(entry(10 + i)->progressPercent, 50);
    }
}

TEST_F(ProgressOverlayTest, AnotherPupilStartsEmptyAndNeverSeesTheLastOnesAnswers) {
    auto save = launch(overlay()->save(7, watched(60, 50)));
    signOut();
    signIn(2);
    EXPECT_TRUE(container.read(progressOverlayProvider).isEmpty());
    // The save was started by pupil 1 and is answered while pupil 2 is signed in. It must still
    // finish, but must not write into the new pupil's map.
    answer(0, served(7, 60, 50));
    EXPECT_TRUE(save->done);
    EXPECT_TRUE(container.read(progressOverlayProvider).isEmpty());
}

TEST(ProgressMergeTest, TheShownProgressIsTheServiceWithTheLocalEntryOver) {
    LessonProgressMap overlay;
    overlay.insert(7, served(7, 90, 100, true));
    // Lesson 7 has a local entry, so its 90 seconds win over the service's 20; lesson 8 has none,
    // so the service's 10 percent passes through.
    EXPECT_TRUE(shownProgress(7, served(7, 20, 10), overlay).completed);
    EXPECT_EQ(shownProgress(7, served(7, 20, 10), overlay).watchedSeconds, 90);
    EXPECT_EQ(shownProgress(8, served(8, 20, 10), overlay).progressPercent, 10);
}

} // namespace
