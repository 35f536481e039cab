// The settings notifiers: defaults for missing or unreadable keys, writes only on a real
// change, the new value published before its key is written, a failed write kept in memory.
#include "providers/settings_providers.h"

#include "core/async/post_frame.h"
#include "core/run_task.h"
#include "core/theme/app_motion.h"
#include "core/theme/app_palette.h"
#include "data/demo/demo_controls.h"
#include "providers/core_providers.h"
#include "providers/subject_providers.h"
#include "pupil_graph_fixture.h"
#include "recording_local_store.h"
#include "state/provider_container.h"

#include <gtest/gtest.h>

using namespace orva;
using namespace orva::providers;
using orva::test::RecordingLocalStore;

namespace {

// The graph is built on the first call of graph(), over whatever store the fixture then holds, so
// a test can seed or replace the store beforehand. The store is kept apart from the container:
// dropping the container and calling graph() again gives new notifiers over the same stored
// values, which is how a restart is played here.
struct SettingsTest : ::testing::Test {
    std::shared_ptr<RecordingLocalStore> store = std::make_shared<RecordingLocalStore>();
    std::unique_ptr<state::ProviderContainer> container;

    state::ProviderContainer& graph() {
        // A store swapped in once the graph exists goes unnoticed until the container is reset,
        // because the override keeps the pointer it was given.
        if (!container)
            container =
                std::make_unique<state::ProviderContainer>(std::initializer_list<state::Override>{
                    localStoreProvider.overrideWithValue(store)});
        return *container;
    }
    // The flag is static and outlives the container. Tests here switch it on, and without this the
    // next test would start with motion already reduced.
    void TearDown() override { core::AppMotion::setUserReduced(false); }
};

TEST_F(SettingsTest, StoredValuesAndTheirDefaults) {
    // A null pointer means the key is not seeded at all, which is a different case from a stored
    // value that cannot be used.
    struct Case {
        const char* locale;
        QString language;
        const char* theme;
        ThemeMode mode;
        const char* brand;
        BrandChoice choice;
    };
    // Each key falls back on its own. In the "de" row the language is unsupported and gives "ar",
    // "purple" is no brand and gives blue, while "system" is read as stored. "Dark" does not match
    // "dark", so names are case-sensitive. A stored "subject" means no fixed brand and reads as
    // nullopt, whereas a missing brand key gives blue.
    const QList<Case> cases{
        {nullptr, "ar", nullptr, ThemeMode::system, nullptr, core::AppBrand::blue},
        {"fr", "fr", "dark", ThemeMode::dark, "subject", std::nullopt},
        {"en", "en", "light", ThemeMode::light, "teal", core::AppBrand::teal},
        {"de", "ar", "system", ThemeMode::system, "purple", core::AppBrand::blue},
        {"", "ar", "Dark", ThemeMode::system, "", core::AppBrand::blue},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.locale ? c.locale : "(missing)");
        store = std::make_shared<RecordingLocalStore>();
        // The old graph is bound to the previous row's store and has its values computed, so it
        // has to go before graph() is called for this row.
        container.reset();
        if (c.locale)
            store->seed(settingsKeys::locale, QString::fromUtf8(c.locale));
        if (c.theme)
            store->seed(settingsKeys::themeMode, QString::fromUtf8(c.theme));
        if (c.brand)
            store->seed(settingsKeys::brand, QString::fromUtf8(c.brand));
        EXPECT_EQ(languageCode(graph().read(localeProvider)), c.language);
        EXPECT_EQ(graph().read(themeModeProvider), c.mode);
        EXPECT_EQ(graph().read(brandChoiceProvider), c.choice);
        // Falling back to a default must not repair the store: after the "de" row the key still
        // holds "de".
        EXPECT_TRUE(store->writes.isEmpty());
    }
}

// Each seed is wrong in its own way: broken JSON, valid JSON of the wrong shape, an integer for a
// flag and a flag for a string. None of them may throw out of the read.
TEST_F(SettingsTest, UnreadableStoredValuesGiveTheDefaults) {
    store->seed(settingsKeys::fonts, QStringLiteral("{not json"));
    store->seed(settingsKeys::quizSettings, QStringLiteral("[1,2]"));
    store->seed(settingsKeys::reduceMotion, qint64(1)); // an int is no bool
    store->seed(settingsKeys::locale, true);
    EXPECT_EQ(graph().read(fontSettingsProvider), models::FontSettings{});
    EXPECT_EQ(graph().read(quizSettingsProvider), models::QuizSettings{});
    EXPECT_FALSE(graph().read(reduceMotionProvider));
    EXPECT_EQ(languageCode(graph().read(localeProvider)), "ar");

    // The comparison with a default-constructed QuizSettings would still hold if the defaults
    // themselves changed, so the values are pinned here one by one.
    const models::QuizSettings defaults = graph().read(quizSettingsProvider);
    EXPECT_FALSE(defaults.timerEnabled);
    EXPECT_EQ(defaults.timerMinutes, 10);
    EXPECT_TRUE(defaults.animations && defaults.vibration && defaults.sound);
    EXPECT_EQ(defaults.revealMode, models::QuizReveal::immediate);
    EXPECT_EQ(graph().read(fontSettingsProvider).body, models::AppFont::tajawal);
}

TEST_F(SettingsTest, LocaleTakesOnlySupportedLanguagesAndStoresTheirCode) {
    const auto locale = graph().notifierHandle(localeProvider);
    // An unsupported language is dropped without an error: it is neither published nor written,
    // and the locale stays "ar".
    test::runTask(locale->set(QLocale(QLocale::German)));
    test::runTask(locale->set(QLocale(QLocale::Arabic, QLocale::SaudiArabia))); // same language
    EXPECT_TRUE(store->writes.isEmpty());
    EXPECT_EQ(languageCode(graph().read(localeProvider)), "ar");

    // The region is stripped on the way in. French for Canada is published as plain French and
    // stored as "fr", so a later run reads back the same locale.
    test::runTask(locale->set(QLocale(QLocale::French, QLocale::Canada)));
    EXPECT_EQ(graph().read(localeProvider), QLocale(QLocale::French));
    ASSERT_EQ(store->writes.size(), 1);
    EXPECT_EQ(store->writes[0].first, settingsKeys::locale);
    EXPECT_EQ(store->writes[0].second, RecordingLocalStore::Value(QStringLiteral("fr")));
}

TEST_F(SettingsTest, EveryNotifierPublishesBeforeWritingAndWritesOnlyChanges) {
    // Holds what each provider returned at the moment its key was being written. If a notifier
    // wrote first and published afterwards, the old value would land here, for example "ar"
    // instead of "en".
    QStringList seenAtWrite;
    store->onWrite = [&](const QString& key) {
        auto& g = graph();
        if (key == settingsKeys::locale)
            seenAtWrite << languageCode(g.read(localeProvider));
        else if (key == settingsKeys::themeMode)
            seenAtWrite << themeModeName(g.read(themeModeProvider));
        else if (key == settingsKeys::brand)
            seenAtWrite << (g.read(brandChoiceProvider)
                                ? core::memberName(*g.read(brandChoiceProvider))
                                : QStringLiteral("none"));
        else if (key == settingsKeys::fonts)
            seenAtWrite << g.read(fontSettingsProvider).encode();
        else if (key == settingsKeys::reduceMotion)
            seenAtWrite << (g.read(reduceMotionProvider) ? "on" : "off");
        else if (key == settingsKeys::quizSettings)
            seenAtWrite << QString::number(g.read(quizSettingsProvider).timerMinutes);
    };
    auto& g = graph();
    // These values differ from the defaults (body font tajawal, timer 10 minutes), so the first
    // save of each is a real change.
    const models::FontSettings cairo{models::AppFont::cairo, models::AppFont::almarai};
    models::QuizSettings quiz;
    quiz.timerMinutes = 25;

    // Each twice: the second call carries the current value and writes nothing.
    for (int round = 0; round < 2; ++round) {
        test::runTask(g.notifierHandle(localeProvider)->set(QLocale(QLocale::English)));
        test::runTask(g.notifierHandle(themeModeProvider)->set(ThemeMode::dark));
        // With nothing stored the choice is blue, so nullopt counts as a change in the first round
        // and as the current value in the second.
        test::runTask(g.notifierHandle(brandChoiceProvider)->set(std::nullopt));
        test::runTask(g.notifierHandle(fontSettingsProvider)->save(cairo));
        test::runTask(g.notifierHandle(reduceMotionProvider)->set(true));
        test::runTask(g.notifierHandle(quizSettingsProvider)->save(quiz));
    }
    // A separate object with equal contents is still no change: the comparison is by value.
    test::runTask(g.notifierHandle(quizSettingsProvider)->save(models::QuizSettings(quiz)));

    // One entry for each notifier, in the order of the calls above. A write in the second round or
    // from the extra save would add a seventh.
    EXPECT_EQ(seenAtWrite, (QStringList{"en", "dark", "none", cairo.encode(), "on", "25"}));
    ASSERT_EQ(store->writes.size(), 6);
    // The indexes follow the order of the calls in the loop: 2 is the brand, 4 the motion flag, 5
    // the quiz settings.
    EXPECT_EQ(store->writes[2].second, RecordingLocalStore::Value(QStringLiteral("subject")));
    EXPECT_EQ(store->writes[4].second, RecordingLocalStore::Value(true));
    EXPECT_EQ(store->writes[5].second, RecordingLocalStore::Value(quiz.encode()));

    // What was written reads back the same in a new run.
    container.reset();
    // The default would be blue, so nullopt proves that the stored "subject" was read.
    EXPECT_EQ(graph().read(brandChoiceProvider), std::nullopt);
    EXPECT_EQ(graph().read(fontSettingsProvider), cairo);
    EXPECT_EQ(graph().read(quizSettingsProvider), quiz);
    EXPECT_EQ(graph().read(themeModeProvider), ThemeMode::dark);
}

TEST_F(SettingsTest, ReducedMotionFlagIsSetBeforeListenersHearAndAtBuild) {
    store->seed(settingsKeys::reduceMotion, true);
    EXPECT_TRUE(graph().read(reduceMotionProvider));
    // No set() has run yet, so the flag can only come from building the notifier with its stored
    // value.
    EXPECT_TRUE(core::AppMotion::userReduced());

    // Starts empty so that a listener that was never called is told apart from one that saw false.
    std::optional<bool> flagWhenHeard;
    auto sub = graph().listen(reduceMotionProvider,
                              [&](bool) { flagWhenHeard = core::AppMotion::userReduced(); });
    test::runTask(graph().notifierHandle(reduceMotionProvider)->set(false));
    // Were listeners told before the flag was changed, they would still see true here and lay out
    // with the old setting.
    EXPECT_EQ(flagWhenHeard, false);
}

TEST_F(SettingsTest, AFailedWriteKeepsTheNewValueAndDoesNotFail) {
    store->failWrites = true;
    EXPECT_NO_THROW(
        test::runTask(graph().notifierHandle(themeModeProvider)->set(ThemeMode::light)));
    EXPECT_EQ(graph().read(themeModeProvider), ThemeMode::light);
    // The recording store counts the attempt even though it fails, so 1 also shows that the write
    // was not tried again.
    EXPECT_EQ(store->writes.size(), 1);
}

} // namespace

namespace {

using orva::test::subject;

// Brand tests need a signed-in pupil with subjects, and a frame scheduler that runs its callbacks
// when the test draws a frame. The palette's brand changes at once while the refresh waits for
// that frame, so the tests check the two separately.
struct BrandTest : orva::test::PupilGraph {
    core::ManualPostFrameScheduler frames;
    int refreshes = 0;

    void SetUp() override {
        PupilGraph::SetUp();
        // The current brand and the hook are static and shared by all tests in the process, so
        // both are set here and put back in TearDown.
        core::AppPalette::setCurrentBrand(core::AppBrand::blue);
        core::AppPalette::setRefreshHook([this] { ++refreshes; });
        extraOverrides = {postFrameSchedulerProvider.overrideWithValue(&frames)};
    }
    void TearDown() override {
        PupilGraph::TearDown();
        // The hook captures this fixture. Left installed, a later refresh would count into a
        // destroyed object.
        core::AppPalette::setRefreshHook({});
        core::AppPalette::setCurrentBrand(core::AppBrand::blue);
    }
};

TEST_F(BrandTest, TheRefreshHookDoesNothingUntilInstalled) {
    // Replaces the counting hook from SetUp with an empty one, the state before anything is
    // installed.
    core::AppPalette::setRefreshHook({});
    EXPECT_NO_THROW(core::AppPalette::refresh());
    EXPECT_EQ(refreshes, 0);
}

TEST_F(BrandTest, FirstStartIsBlueAndFollowingTheSubjectTakesItsPalette) {
    // The last argument names the subject's palette. It need not match the subject: chemistry is
    // given teal, so the brand must come from the palette and not from the subject's name.
    api->answer("mySubjects", QList{subject(1, "physics", false, "physics"),
                                    subject(2, "chemistry", false, "teal")});
    signIn(5);
    auto sub = graph().listen(brandProvider, [](core::AppBrand) {});
    EXPECT_EQ(graph().read(brandProvider), core::AppBrand::blue);
    // Blue is already in effect from SetUp, so computing the brand for the first time queues no
    // refresh.
    EXPECT_EQ(frames.pending(), 0);

    const auto choice = graph().notifierHandle(brandChoiceProvider);
    // nullopt means follow the active subject. No subject id has been stored, so the first visible
    // one, physics, decides the brand.
    test::runTask(choice->set(std::nullopt));
    EXPECT_EQ(store->writes.last().second, RecordingLocalStore::Value(QStringLiteral("subject")));
    EXPECT_EQ(graph().read(brandProvider), core::AppBrand::physics);
    EXPECT_EQ(core::AppPalette::currentBrand(), core::AppBrand::physics);
    EXPECT_EQ(refreshes, 0); // not before the frame is drawn
    frames.drawFrame();
    EXPECT_EQ(refreshes, 1);

    test::runTask(graph().notifierHandle(activeSubjectIdProvider)->set(2));
    EXPECT_EQ(graph().read(brandProvider), core::AppBrand::teal);

    // The brand already in effect, now chosen outright: no refresh.
    frames.drawFrame();
    test::runTask(choice->set(core::AppBrand::teal));
    EXPECT_EQ(frames.pending(), 0);
    // One refresh for blue to physics and one for physics to teal. Choosing teal outright changes
    // the stored choice but not the effective brand, so it adds none.
    EXPECT_EQ(refreshes, 2);

    // Following the subject with no subject at all gives blue.
    test::runTask(choice->set(std::nullopt));
    signOut();
    EXPECT_EQ(graph().read(brandProvider), core::AppBrand::blue);
}

// Counts the resets and finishes without suspending, so a test can check the count as soon as the
// task has run.
class FakeDemoControls : public data::DemoControls {
public:
    int resets = 0;
    QCoro::Task<> resetDemoData() override {
        ++resets;
        co_return;
    }
};

TEST_F(BrandTest, ResetDemoContentRaisesTheEpochOnlyOnTheDemoBackend) {
    auto& g = graph();
    test::runTask(resetDemoContent(g)); // service backend: no controls
    EXPECT_EQ(g.read(sessionEpochProvider), 0);

    auto controls = std::make_shared<FakeDemoControls>();
    // Overrides are taken when a graph is built, so the old one is dropped before the controls are
    // added. From here on g refers to a destroyed container, hence the calls of graph() below.
    container.reset();
    extraOverrides.append(demoControlsProvider.overrideWithValue(controls));
    test::runTask(resetDemoContent(graph()));
    EXPECT_EQ(controls->resets, 1);
    // Raising the epoch is what makes the session's open reads load again, so it has to move when
    // the demo data is reset.
    EXPECT_EQ(graph().read(sessionEpochProvider), 1);
}

} // namespace
