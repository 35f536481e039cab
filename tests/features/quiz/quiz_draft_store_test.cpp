// Drafts in the preference store: the stored form, round trips, and the drafts that are
// refused (another day of the UTC+1 calendar, another attempt, another pupil, a bad header).
#include "features/quiz/controllers/quiz_draft_store.h"

#include "core/run_task.h"
#include "core/storage/prefs_local_store.h"
#include "core/time/manual_clock.h"
#include "providers/core_providers.h"
#include "providers/session_providers.h"
#include "quiz_test_support.h"
#include "state/provider_container.h"

#include <gtest/gtest.h>

using namespace orva;
using namespace orva::features::quiz;
using namespace std::chrono_literals;
using models::QuizLaunch;
using models::QuizModeArg;
using models::QuizSource;
using orva::test::runTask;

namespace {

// Seconds are fixed at 0, so a case names its moment by day, hour, minute and milliseconds only.
// The times are UTC; the local calendar is one hour ahead, so utc(10, 22, 59) is 23:59 local.
QDateTime utc(int day, int hour, int minute, int ms = 0) {
    return QDateTime(QDate(2025, 3, day), QTime(hour, minute, 0, ms), Qt::UTC);
}

// The store gets the clock as a lambda, so it asks for the time at each call and a test can move
// the day under an existing store. Its last argument is the signed-in pupil, 7. The prefs member
// must stay declared above the store, because members are initialised in that order and the
// store's initialiser uses it.
struct QuizDraftStoreTest : ::testing::Test {
    std::shared_ptr<core::PrefsLocalStore> prefs = std::make_shared<core::PrefsLocalStore>();
    // The 125 ms are there so the round trip would fail if the stored time were cut to whole
    // seconds.
    core::ManualClock clock{utc(10, 8, 30, 125)};
    QuizDraftStore store{prefs, [this] { return clock.now(); }, 7};

    // Question 11 is answered, checked and corrected, while 12 is only answered, so the three
    // collections hold different ids and a mix-up between them would show. The attempts count of 2
    // is the one the reads below must pass.
    QuizDraft sample() const {
        QuizDraft d;
        d.attemptsCount = 2;
        d.index = 1;
        d.elapsedSeconds = 75;
        d.answers.insert(11, orva::test::choice("a").toJson());
        d.answers.insert(12, orva::test::choice("b").toJson());
        d.checked.insert(11);
        d.corrections.insert(11, verdictToJson(orva::test::verdict(11, false, true)));
        d.savedAt = clock.now();
        return d;
    }
    // Puts raw text under the key without going through the store's writer, so a test can plant
    // forms that write would not produce.
    void storeText(const QString& key, const char* json) {
        runTask(prefs->setString(key, QString::fromUtf8(json)));
    }
};

TEST_F(QuizDraftStoreTest, WritesTheVersionedFormAndReadsItBack) {
    runTask(store.write(QStringLiteral("quiz.draft.5"), sample()));

    const auto stored = prefs->getJson(QStringLiteral("quiz.draft.5"));
    ASSERT_TRUE(stored);
    // The list comparison is sensitive to order, so the test fixes the order of the members as
    // well as their names. It would fail with a JSON type that sorts keys, where "answers" would
    // come first.
    QStringList keys;
    for (auto it = stored->begin(); it != stored->end(); ++it)
        keys.append(QString::fromStdString(it.key()));
    EXPECT_EQ(keys, (QStringList{"v", "attempts_count", "index", "elapsed_seconds", "answers",
                                 "checked", "corrections", "saved_at", "user_id"}));
    EXPECT_EQ((*stored)["v"], 1);
    EXPECT_EQ((*stored)["saved_at"], "2025-03-10T08:30:00.125Z");
    // Question ids become text here, since the keys of a JSON object are strings. Reading must
    // turn "12" back into the number 12.
    EXPECT_EQ((*stored)["answers"]["12"], Json::parse(R"({"selected":["b"]})"));
    EXPECT_EQ((*stored)["user_id"], 7);

    // The second argument is the pupil's present attempts count. It has to equal the 2 stored in
    // the draft, or the read comes back empty.
    const auto back = store.read(QStringLiteral("quiz.draft.5"), 2);
    ASSERT_TRUE(back);
    const QuizDraft expected = sample();
    EXPECT_EQ(back->answers, expected.answers);
    EXPECT_EQ(back->checked, expected.checked);
    EXPECT_EQ(back->savedAt, expected.savedAt); // milliseconds kept
    EXPECT_EQ(back->index, 1);
    EXPECT_EQ(back->elapsedSeconds, 75);

    // The stored verdict reads back as the same verdict, reveal included.
    const auto verdict = models::QuestionVerdict::fromJson(back->corrections.value(11));
    // The verdict is compared through its JSON: parsed from the draft, written again, and matched
    // with the form the sample put in.
    EXPECT_EQ(verdictToJson(verdict), expected.corrections.value(11));
    ASSERT_TRUE(verdict.reveal);
    EXPECT_EQ(verdict.reveal->explanation, QStringLiteral("why"));
    EXPECT_EQ(verdict.reveal->itemFeedback.value(QStringLiteral("b")), QStringLiteral("yes"));

    runTask(store.remove(QStringLiteral("quiz.draft.5")));
    EXPECT_FALSE(prefs->getString(QStringLiteral("quiz.draft.5")));
}

// Every read passes attempts count 2 for pupil 7. The accepted cases carry only the four header
// members, so a draft without answers or index is still valid. The local 10 March starts at 23:00
// UTC on the 9th, which is why 23:00 is accepted and 22:59 is refused.
TEST_F(QuizDraftStoreTest, RefusesDraftsOfAnotherDayAttemptPupilOrFormat) {
    struct Case {
        const char* what;
        const char* json;
        bool valid;
    };
    // The clock reads 2025-03-10 08:30 UTC, 09:30 local.
    const Case cases[] = {
        {"valid", R"({"v":1,"attempts_count":2,"saved_at":"2025-03-10T00:00:00Z","user_id":7})",
         true},
        {"version as text and real",
         R"({"v":"1","attempts_count":2.0,"saved_at":"2025-03-10T08:00:00.5Z","user_id":7})", true},
        {"blank for T",
         R"({"v":1.0,"attempts_count":2,"saved_at":"2025-03-10 08:00:00Z","user_id":7})", true},
        {"local midnight is the day's start",
         R"({"v":1,"attempts_count":2,"saved_at":"2025-03-09T23:00:00Z","user_id":7})", true},
        {"22:59 UTC is the local day before",
         R"({"v":1,"attempts_count":2,"saved_at":"2025-03-09T22:59:00Z","user_id":7})", false},
        {"attempts grew",
         R"({"v":1,"attempts_count":1,"saved_at":"2025-03-10T08:00:00Z","user_id":7})", false},
        {"another pupil",
         R"({"v":1,"attempts_count":2,"saved_at":"2025-03-10T08:00:00Z","user_id":8})", false},
        {"no pupil", R"({"v":1,"attempts_count":2,"saved_at":"2025-03-10T08:00:00Z"})", false},
        {"version 2", R"({"v":2,"attempts_count":2,"saved_at":"2025-03-10T08:00:00Z","user_id":7})",
         false},
        {"no saved_at", R"({"v":1,"attempts_count":2,"user_id":7})", false},
        {"bad saved_at", R"({"v":1,"attempts_count":2,"saved_at":"yesterday","user_id":7})", false},
        {"not an object", R"([1])", false},
        {"not JSON", R"({"v":1,)", false},
    };
    for (const Case& c : cases) {
        // All cases share one key, and each text replaces the one before it.
        storeText(QStringLiteral("quiz.draft.5"), c.json);
        // A refused draft gives an empty optional, and text that is not JSON ends the same way as
        // a wrong header.
        EXPECT_EQ(store.read(QStringLiteral("quiz.draft.5"), 2).has_value(), c.valid) << c.what;
        // Reading never deletes.
        EXPECT_TRUE(prefs->getString(QStringLiteral("quiz.draft.5"))) << c.what;
    }
    // Nothing was ever written under this key, so a missing draft also reads as empty.
    EXPECT_FALSE(store.read(QStringLiteral("quiz.draft.6"), 0));
}

TEST_F(QuizDraftStoreTest, ADraftOfLastNightIsStaleTwoMinutesLater) {
    // The clock is moved before the draft is built, so its saved time is 23:59 local on 10 March.
    clock.setNow(utc(10, 22, 59)); // 23:59 local
    runTask(store.write(QStringLiteral("quiz.draft.3"), [&] {
        QuizDraft d = sample();
        d.savedAt = clock.now();
        return d;
    }()));
    EXPECT_TRUE(store.hasQuizDraft(3, 2));
    // 22:59 plus two minutes is 23:01 UTC, which is already 11 March locally. Comparing UTC dates
    // would still accept the draft.
    clock.advance(2min); // 00:01 local, still 10 March in UTC
    EXPECT_FALSE(store.hasQuizDraft(3, 2));
}

TEST_F(QuizDraftStoreTest, BadMembersAreDroppedAndTheRestKept) {
    // This parses directly, without the store, so the day, attempts and pupil are not compared;
    // the missing user_id does not stop it.
    const auto draft = QuizDraft::fromJson(Json::parse(R"({
        "v": 1, "saved_at": "2025-03-10T08:00:00Z", "index": "x",
        "answers": {"4": {"selected": ["a"]}, "four": {"selected": ["a"]}, "5": "a", "0x6": {}},
        "checked": [4, 5.6, "7", "eight", null],
        "corrections": []})"));
    ASSERT_TRUE(draft);
    // An index that is not a number falls back to 0 and does not spoil the draft.
    EXPECT_EQ(draft->index, 0);
    // "four" is not a number and the value of "5" is not an object, so both go. "0x6" is read as
    // hexadecimal 6, and its empty object is enough to keep it.
    EXPECT_EQ(draft->answers.keys(), (QList<qint64>{4, 6}));
    // 5.6 becomes 6 and the text "7" becomes 7, while "eight" and null are dropped.
    EXPECT_EQ(draft->checked, (QSet<qint64>{4, 6, 7}));
    EXPECT_TRUE(draft->corrections.isEmpty());
}

// A plain quiz is keyed by its id, with 0 standing in for an absent one. A daily quiz is keyed by
// its date and has no key without it. A mistakes launch has no key even when a date is given.
TEST(QuizDraftKeyTest, KeysByLaunch) {
    struct Case {
        QuizLaunch launch;
        std::optional<QString> date;
        std::optional<QString> key;
    };
    const Case cases[] = {
        {{QuizSource::quiz, 12, QuizModeArg::exam, std::nullopt}, std::nullopt, "quiz.draft.12"},
        {{QuizSource::quiz, std::nullopt, QuizModeArg::practice, std::nullopt},
         std::nullopt,
         "quiz.draft.0"},
        {{QuizSource::daily, std::nullopt, QuizModeArg::exam, std::nullopt},
         "2025-03-10",
         "quiz.draft.daily.2025-03-10"},
        {{QuizSource::daily, std::nullopt, QuizModeArg::exam, std::nullopt},
         std::nullopt,
         std::nullopt},
        {{QuizSource::mistakes, std::nullopt, QuizModeArg::practice, 3},
         "2025-03-10",
         std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(QuizDraftStore::keyFor(c.launch, c.date), c.key)
            << c.launch.toString().toStdString();
}

TEST(QuizLaunchTest, EqualLaunchesShareOneKeyAndPrintAbsentIdsAsNull) {
    const QuizLaunch practice{QuizSource::quiz, 4, QuizModeArg::practice, std::nullopt};
    const QuizLaunch exam{QuizSource::quiz, 4, QuizModeArg::exam, std::nullopt};
    EXPECT_EQ(practice, (QuizLaunch{QuizSource::quiz, 4, QuizModeArg::practice, std::nullopt}));
    // Equal launches must hash alike, or a hash lookup with an equal launch could miss its entry.
    EXPECT_EQ(qHash(practice), qHash(QuizLaunch(practice)));
    EXPECT_NE(practice, exam);
    EXPECT_NE(QuizLaunch{}, (QuizLaunch{QuizSource::quiz, 0, QuizModeArg::practice, std::nullopt}));
    EXPECT_EQ(practice.toString(), "QuizLaunch(quiz, quiz: 4, mode: practice, unit: null)");
}

// Both containers share the preferences and the clock and differ only in the session user id. The
// second one therefore finds the same key, and only the pupil stored in the draft can make it
// refuse.
TEST(QuizDraftStoreProviderTest, DraftsBelongToTheSignedInPupil) {
    core::ManualClock clock;
    auto prefs = std::make_shared<core::PrefsLocalStore>();
    state::ProviderContainer container(
        {providers::localStoreProvider.overrideWithValue(prefs),
         providers::clockProvider.overrideWithValue(&clock),
         providers::sessionUserIdProvider.overrideWithValue(std::optional<qint64>(7))},
        &clock);
    QuizDraft draft;
    // The saved time has to be set, since a draft without one is refused. The 0 passed below
    // matches the attempts count of a default draft.
    draft.savedAt = clock.now();
    runTask(container.read(quizDraftStoreProvider)->write(QStringLiteral("quiz.draft.1"), draft));
    EXPECT_TRUE(container.read(quizDraftStoreProvider)->hasQuizDraft(1, 0));

    state::ProviderContainer other(
        {providers::localStoreProvider.overrideWithValue(prefs),
         providers::clockProvider.overrideWithValue(&clock),
         providers::sessionUserIdProvider.overrideWithValue(std::optional<qint64>(8))},
        &clock);
    EXPECT_FALSE(other.read(quizDraftStoreProvider)->hasQuizDraft(1, 0));
}

} // namespace
