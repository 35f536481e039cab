// The local exercise status: shown at once, replaced by the service's answer, undone on
// failure; progress that comes with a solution.
#include "providers/exercise_providers.h"
#include "providers/exercise_status_overlay.h"

#include "core/run_task.h"
#include "study_data_fixture.h"

using namespace orva;
using namespace orva::providers;
using namespace orva::test;
using models::ExerciseProgress;
using models::ExerciseStatus;

namespace {

ExerciseProgress progress(qint64 id, bool solved, bool viewed = false) {
    ExerciseProgress p;
    p.exerciseId = id;
    p.solved = solved;
    p.solutionViewed = viewed;
    return p;
}

// Pupil 1 is signed in and the library is held by a listener, so an invalidated library shows up
// as a new "library()" call. The calls of the first load are discarded.
class ExerciseOverlayTest : public StudyDataTest {
protected:
    void SetUp() override {
        signIn(1);
        keep(libraryProvider);
        takeCalls();
    }
    state::NotifierHandle<ExerciseStatusOverlayNotifier> overlay() {
        return container.notifierHandle(exerciseStatusOverlayProvider);
    }
    // An empty result means no local entry, which is different from an entry saying "unsolved":
    // without one the service's progress applies.
    std::optional<ExerciseProgress> entry(qint64 id) {
        const auto map = container.read(exerciseStatusOverlayProvider);
        return map.contains(id) ? std::optional(map.value(id)) : std::nullopt;
    }
};

TEST_F(ExerciseOverlayTest, SetStatusShowsAtOnceThenStoresTheServiceAnswer) {
    // Writes now wait in pendingStatus until the test answers them, which leaves time to look at
    // the provisional entry.
    api->holdWrites = true;
    // The last argument is the progress known so far. Its solved flag is replaced by the new
    // status, while solutionViewed is carried over.
    auto set = launch(overlay()->setStatus(3, ExerciseStatus::solved, progress(3, false, true)));
    ASSERT_TRUE(entry(3));
    EXPECT_TRUE(entry(3)->solved);
    EXPECT_TRUE(entry(3)->solutionViewed); // from the service's last progress
    EXPECT_EQ(entry(3)->solvedAt, clock.now());
    takeCalls();

    ExerciseProgress answer = progress(3, true, true);
    // Five seconds before the clock's time, so the service's answer can be told from the
    // provisional time.
    answer.solvedAt = clock.now().addSecs(-5);
    // Setting the value resumes the waiting call at once, hence no event processing before done is
    // checked.
    api->pendingStatus[0].setValue(answer);
    ASSERT_TRUE(set->done);
    EXPECT_EQ(entry(3)->solvedAt, answer.solvedAt); // not the local guess
    EXPECT_EQ(set->value->solvedAt, answer.solvedAt);
    EXPECT_EQ(takeCalls(), QStringList{"library()"});
}

TEST_F(ExerciseOverlayTest, AFailedSetStatusPutsBackWhatItFound) {
    api->holdWrites = true;
    // Without an entry: none again, so the service's progress shows.
    auto first = launch(overlay()->setStatus(3, ExerciseStatus::solved, progress(3, false)));
    api->pendingStatus[0].setError(
        std::make_exception_ptr(core::ApiException(core::ApiErrorCode::network)));
    ASSERT_TRUE(first->done);
    EXPECT_EQ(first->errorAs<core::ApiException>()->code(), core::ApiErrorCode::network);
    EXPECT_FALSE(entry(3));

    // With an entry: that entry again.
    overlay()->record(progress(4, true, true));
    // The progress passed in says unsolved, but the entry recorded above says solved and viewed.
    // After the failure the entry must return to the recorded state, not to the argument.
    auto second = launch(overlay()->setStatus(4, ExerciseStatus::unsolved, progress(4, false)));
    EXPECT_FALSE(entry(4)->solved);
    api->pendingStatus[1].setError(
        std::make_exception_ptr(core::ApiException(core::ApiErrorCode::serverError)));
    EXPECT_TRUE(second->error);
    EXPECT_TRUE(entry(4)->solved);
    EXPECT_TRUE(entry(4)->solutionViewed);
    EXPECT_EQ(takeCalls().count("library()"), 1); // the record only
}

TEST_F(ExerciseOverlayTest, ASolutionWithProgressGoesIntoTheOverlayAndReloadsTheLibrary) {
    models::ExerciseSolution solution;
    solution.progress = progress(5, false, true);
    api->answer("exerciseSolution", solution);
    // Reading the solution is enough to copy its progress into the overlay, and that in turn
    // reloads the library.
    EXPECT_TRUE(container.read(exerciseSolutionProvider(5)).hasValue());
    EXPECT_TRUE(entry(5)->solutionViewed);
    EXPECT_EQ(takeCalls(), (QStringList{"exerciseSolution(5)", "library()"}));

    // An answer without progress leaves no entry and causes no library reload.
    api->answer("exerciseSolution", models::ExerciseSolution{});
    EXPECT_TRUE(container.read(exerciseSolutionProvider(6)).hasValue());
    EXPECT_FALSE(entry(6));
    EXPECT_EQ(takeCalls(), QStringList{"exerciseSolution(6)"});
}

TEST_F(ExerciseOverlayTest, AnotherPupilStartsEmpty) {
    overlay()->record(progress(4, true));
    // The overlay belongs to the signed-in pupil, so changing the user drops the entry for
    // exercise 4.
    signIn(2);
    EXPECT_TRUE(container.read(exerciseStatusOverlayProvider).isEmpty());
}

} // namespace
