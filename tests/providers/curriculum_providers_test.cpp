// What the curriculum reads follow besides the session: the active subject, the pupil's
// stream, and whether the pupil still needs onboarding.
#include "providers/curriculum_providers.h"
#include "providers/exam_providers.h"
#include "providers/lesson_providers.h"
#include "providers/quiz_providers.h"
#include "providers/subject_providers.h"

#include "core/run_task.h"
#include "study_data_fixture.h"

using namespace orva;
using namespace orva::providers;
using namespace orva::test;
using models::ExamListEntry;

namespace {

TEST_F(StudyDataTest, SwitchingSubjectReloadsYearsButNotUnitsOrLessons) {
    // Pupil 1 is in year 2 and stream 3. The provider keys below put the stream first, so {3, 2}
    // turns up in the call log as "year(2,3)".
    signIn(1, 2, 3);
    keep(yearProvider({3, 2}));
    keep(yearUnitsProvider({3, 2}));
    keep(yearUnitsProvider({std::nullopt, 4}));
    keep(unitProvider(5));
    keep(unitLessonsProvider(5));
    keep(unitExamsProvider(5));
    keep(lessonProvider(7));
    keep(lessonHtmlProvider(7));
    keep(dailyChallengeProvider);
    keep(mistakesProvider(5));
    // Empties the log of the first loads, so that what follows holds just the reloads caused by
    // the switch.
    takeCalls();

    runTask(container.notifierHandle(activeSubjectIdProvider)->set(2));
    QStringList calls = takeCalls();
    // Sorted because the order in which the open providers reload is not part of what is tested.
    // The missing unit and lesson calls are: a call to one of them would make the lists differ.
    calls.sort();
    EXPECT_EQ(calls, (QStringList{"dailyChallenge()", "mistakes(5,10)", "year(2,3)",
                                  "yearUnits(2,3)", "yearUnits(4,none)"}));
}

// An exam without a stream is shown to pupils of every stream, as the cases below expect.
models::Exam paper(qint64 id, std::optional<qint64> streamId) {
    models::Exam exam;
    exam.id = id;
    exam.streamId = streamId;
    return exam;
}

// Puts both kinds of row into one list of numbers, in order: series 9 becomes -9 and exam 1 stays
// 1. This keeps them apart as long as ids are positive.
QList<qint64> rowsOf(const QList<ExamListEntry>& entries) {
    QList<qint64> ids;
    for (const auto& e : entries) {
        if (const auto* series = std::get_if<models::ExamSeriesEntry>(&e))
            ids.append(-series->id);
        else
            ids.append(std::get<models::ExamEntry>(e).exam.id);
    }
    return ids;
}

TEST_F(StudyDataTest, ExamListsShowOnlyThePapersForThePupilsStream) {
    models::ExamSeriesEntry series;
    series.id = 9;
    const QList<ExamListEntry> rows = {series, models::ExamEntry{paper(1, std::nullopt)},
                                       models::ExamEntry{paper(2, 3)},
                                       models::ExamEntry{paper(3, 4)}};
    models::ExamSeries paged;
    paged.exams = {paper(1, std::nullopt), paper(2, 3), paper(3, 4)};
    api->answer("unitExams", rows);
    api->answer("exams", rows);
    api->answer("examSeries", paged);

    struct Case {
        std::optional<qint64> streamId;
        QList<qint64> listed; // series as negative ids
        QList<qint64> inSeries;
    };
    // Stream 3 keeps paper 1, which has no stream, and paper 2, and drops paper 3 of stream 4.
    // Stream 5 matches neither, so paper 1 alone is left. A pupil without a stream sees all three.
    // The series row itself stays in each case.
    const QList<Case> cases = {
        {std::nullopt, {-9, 1, 2, 3}, {1, 2, 3}}, {3, {-9, 1, 2}, {1, 2}}, {5, {-9, 1}, {1}}};
    // Opened before the first sign-in and held through all the cases, so the filter has to follow
    // the pupil while the lists are in use.
    keep(unitExamsProvider(5));
    keep(examsProvider({}));
    keep(examSeriesProvider(9));
    for (const auto& c : cases) {
        signIn(1, 2, c.streamId); // a new stream recomputes the open lists
        EXPECT_EQ(rowsOf(*container.read(unitExamsProvider(5)).valueOrNull()), c.listed);
        EXPECT_EQ(rowsOf(*container.read(examsProvider({})).valueOrNull()), c.listed);
        const auto series = container.read(examSeriesProvider(9));
        QList<qint64> kept;
        for (const auto& exam : series.valueOrNull()->exams)
            kept.append(exam.id);
        EXPECT_EQ(kept, c.inSeries);
    }
}

TEST_F(StudyDataTest, NeedsOnboardingUntilYearAndStreamAreSettled) {
    models::SchoolYear withStreams;
    withStreams.id = 2;
    // One default option is enough: what counts is that the list of streams is not empty.
    withStreams.streams = {models::StreamOption{}};
    models::SchoolYear without;
    without.id = 3;

    struct Case {
        const char* what;
        bool signedIn;
        std::optional<qint64> yearId;
        std::optional<qint64> streamId;
        bool yearsLoad;
        bool expected;
    };
    // With the years not loaded, a chosen stream settles the matter and a missing one leaves
    // onboarding open. Once they are loaded, year 3 needs no stream because it has none, while
    // year 4 is unknown and so still counts as unsettled.
    const QList<Case> cases = {
        {"signed out", false, std::nullopt, std::nullopt, true, false},
        {"no year", true, std::nullopt, std::nullopt, true, true},
        {"year and stream, years not loaded", true, 2, 7, false, false},
        {"year without stream, years not loaded", true, 3, std::nullopt, false, true},
        {"year not in the list", true, 4, std::nullopt, true, true},
        {"year with streams", true, 2, std::nullopt, true, true},
        {"year without streams", true, 3, std::nullopt, true, false},
    };
    for (const auto& c : cases) {
        // A fresh container for each case, so no loaded years or pupil carry over from the case
        // before.
        state::ProviderContainer graph(overrides(), &clock);
        // The fake API is shared by the cases, so a failure set by an earlier one has to be
        // cleared.
        api->failure.reset();
        if (!c.yearsLoad)
            api->failure = core::ApiException(core::ApiErrorCode::network);
        api->answer("years", QList<models::SchoolYear>{withStreams, without});
        models::AppUser user;
        user.id = 1;
        user.schoolYearId = c.yearId;
        user.streamId = c.streamId;
        if (c.signedIn)
            graph.notifierHandle(pupil)->set(user);
        EXPECT_EQ(graph.read(needsOnboardingProvider), c.expected) << c.what;
    }
}

TEST_F(StudyDataTest, NeedsOnboardingFollowsTheProfile) {
    models::SchoolYear without;
    without.id = 3;
    api->answer("years", QList<models::SchoolYear>{without});
    signIn(1, 3);
    keep(needsOnboardingProvider);
    EXPECT_FALSE(container.read(needsOnboardingProvider));
    // Year 2 is not in the loaded list and the pupil has no stream, so onboarding is needed again.
    signIn(1, 2);
    EXPECT_TRUE(container.read(needsOnboardingProvider));
    container.notifierHandle(pupil)->update([](auto user) {
        // The stream alone turns the answer back to false, although year 2 is still not in the
        // list.
        user->streamId = 4;
        return user;
    });
    EXPECT_FALSE(container.read(needsOnboardingProvider));
    // The profile changed three times, yet the years were fetched once: the answer is worked out
    // again from the list already loaded.
    EXPECT_EQ(takeCalls(), QStringList{"years()"}); // once, for the whole run
}

} // namespace
