// The quiz list pages over a fake backend on virtual time: the attempt history and its paging,
// mistakes practice and its unit chips, the daily challenge in each of its situations, the
// quizzes of a lesson, and the quiz settings with their steppers.
#include "features/quiz/daily_challenge_screen.h"
#include "features/quiz/mistakes_screen.h"
#include "features/quiz/quiz_history_screen.h"
#include "features/quiz/quiz_list_screen.h"
#include "features/quiz/quiz_routes.h"
#include "features/quiz/quiz_settings_screen.h"
#include "features/quiz/widgets/quiz_formats.h"

#include "core/async/post_frame.h"
#include "core/format/arabic.h"
#include "core/format/numbers.h"
#include "core/storage/local_store.h"
#include "core/storage/prefs_local_store.h"
#include "core/theme/app_motion.h"
#include "core/time/delay.h"
#include "core/time/manual_clock.h"
#include "data/fake_physics_api.h"
#include "features/quiz/controllers/quiz_draft_store.h"
#include "features/quiz/widgets/question_card.h"
#include "features/quiz/widgets/quiz_list_kit.h"
#include "l10n/tr.h"
#include "providers/backend_providers.h"
#include "providers/core_providers.h"
#include "providers/quiz_providers.h"
#include "providers/session_providers.h"
#include "providers/settings_providers.h"
#include "quiz_test_support.h"
#include "state/provider_container.h"
#include "ui/cards/chips_badges.h"
#include "ui/cards/soft_kit.h"
#include "ui/kit/app_bar.h"
#include "ui/kit/form_parts.h"
#include "ui/kit/kit_button.h"
#include "ui/kit/kit_icon_button.h"
#include "ui/kit/kit_text.h"
#include "ui/kit/scroll_page.h"
#include "ui/kit/section_header.h"
#include "ui/kit/status_views.h"
#include "ui/navigation/page_navigator.h"
#include "ui/navigation/placeholder_page.h"
#include "ui/navigation/route_screens.h"
#include "ui/navigation/routes.h"
#include "ui/screen/screen_context.h"
#include "ui/widgets/live_change.h"
#include "ui/widgets/pull_to_refresh.h"

#include <QCoreApplication>
#include <QLayout>
#include <QTest>

#include <gtest/gtest.h>

#include <map>
#include <set>

namespace orva::features::quiz {
namespace {

using l10n::Tr;

// Resolves the key in the language current at the moment of the call, so an expectation has to be
// built inside the same `ScopedLanguage` as the screen it is compared with.
QString listsTr(const char* key, l10n::TrArgs args = {}) {
    return Tr::tr(QString::fromLatin1(key), args);
}

// Pages of attempts and mistakes per unit, each with its own failures and latency.
class ListsApi : public test::FakePhysicsApi {
public:
    // The clock is kept by reference and must outlive this object; in the fixture it is declared
    // first and so destroyed last.
    explicit ListsApi(core::ManualClock& clock)
        : m_clock(clock) {}
    // Keyed by page number. `quizAttempts` reads it with `operator[]`, so asking for a page no
    // test filled answers a default page instead of failing.
    std::map<qint64, models::Paginated<models::QuizAttemptSummary>> pages;
    // Pages listed here throw a network error until they are taken out again, which lets one test
    // see a failure and then a successful retry.
    std::set<qint64> failingPages;
    // The key `std::nullopt` holds the answer to the unfiltered request, the other keys the answer
    // for one unit. A key that was never filled yields a default set.
    std::map<std::optional<qint64>, models::MistakesSet> mistakesByUnit;
    // At zero `home()` answers without touching the clock; above zero the answer waits until a
    // test advances virtual time that far.
    core::Millis homeLatency{0};

    // Logs the page and the quiz filter, as in "quizAttempts(1,9)" or "quizAttempts(1,none)". The
    // third argument is left unnamed and does not reach the log.
    data::Task<models::Paginated<models::QuizAttemptSummary>>
    quizAttempts(qint64 page, std::optional<qint64> quizId, std::optional<QString>) override {
        // Recorded before the failure check, so a request that fails is counted as well; the retry
        // test relies on seeing two calls for page 2.
        calls.append(QStringLiteral("quizAttempts(%1,%2)")
                         .arg(page)
                         .arg(quizId ? QString::number(*quizId) : QStringLiteral("none")));
        // The `co_return` below makes this body a coroutine, so the exception goes to the task's
        // promise and not straight out of the call expression.
        if (failingPages.count(page))
            throw core::ApiException(core::ApiErrorCode::network);
        // A copy: the coroutine's return takes its value by move.
        models::Paginated<models::QuizAttemptSummary> answer = pages[page];
        co_return answer;
    }
    // Logs only the unit; the second argument is ignored, so these tests cannot tell with what
    // value it was passed.
    data::Task<models::MistakesSet> mistakes(std::optional<qint64> unitId, qint64) override {
        calls.append(QStringLiteral("mistakes(%1)")
                         .arg(unitId ? QString::number(*unitId) : QStringLiteral("none")));
        models::MistakesSet answer = mistakesByUnit[unitId];
        co_return answer;
    }
    // Unlike the two requests above, this one leaves no entry in `calls`. The streak is fixed,
    // with a current value above zero.
    data::Task<models::HomeData> home() override {
        if (homeLatency.count() > 0)
            co_await core::delay(m_clock, homeLatency);
        models::HomeData data;
        data.streak.current = 3;
        data.streak.best = 7;
        co_return data;
    }
    // Matches the whole logged string, arguments included: "quizAttempts(2,none)" does not count a
    // call made for quiz 9.
    int count(const QString& call) const { return static_cast<int>(calls.count(call)); }

private:
    core::ManualClock& m_clock;
};

// Builds a provider container, a screen context and a navigator around the fake backend. The order
// of the members matters, because they are destroyed in reverse: the navigator goes before the
// context it was given, the context before the container, and the clock last.
struct QuizListsTest : ::testing::Test {
    // The calendar day is the one used by `dailyOf()` and by the draft key in the daily test, so
    // that a draft saved at `clock.now()` belongs to today's challenge.
    core::ManualClock clock{QDateTime(QDate(2025, 3, 9), QTime(8, 0), Qt::UTC)};
    // Shared with the container, so the settings tests can read what was really stored without
    // going through the providers.
    std::shared_ptr<core::PrefsLocalStore> prefs = std::make_shared<core::PrefsLocalStore>();
    std::shared_ptr<ListsApi> api = std::make_shared<ListsApi>(clock);
    core::ManualPostFrameScheduler frames;
    std::unique_ptr<state::ProviderContainer> container;
    std::unique_ptr<ui::ScreenContext> context;
    std::unique_ptr<ui::PageNavigator> navigator;

    void SetUp() override {
        // A process-wide switch, so `TearDown` has to put it back or it would carry over to other
        // tests running in the same process.
        core::AppMotion::setUserReduced(true);
        // The user is signed in with id 7 and year 2 and has no stream. The clock is given twice,
        // as the provider's value for the screens and to the container itself.
        container = std::make_unique<state::ProviderContainer>(
            std::initializer_list<state::Override>{
                providers::localStoreProvider.overrideWithValue(prefs),
                providers::clockProvider.overrideWithValue(&clock),
                providers::physicsApiProvider.overrideWithValue(api),
                providers::sessionUserIdProvider.overrideWithValue(std::optional<qint64>(7)),
                providers::myYearIdProvider.overrideWithValue(std::optional<qint64>(2)),
                providers::myStreamIdProvider.overrideWithValue(std::optional<qint64>())},
            &clock);
        // Takes the container by reference, so it can only be made after it.
        context = std::make_unique<ui::ScreenContext>(*container, frames);
        // Has to come before the three installs below: they replace the entries for the player,
        // the intro and the review, and a later call here could put the real screens back.
        installQuizRoutes(context->routes);
        // The screens these lists open stay placeholders that show their arguments.
        context->routes.install<ui::route::QuizPlayer>({});
        context->routes.install<ui::route::QuizIntro>({});
        context->routes.install<ui::route::QuizReview>({});
    }
    // The widgets go first, while the context and the container still exist and motion is still
    // reduced.
    void TearDown() override {
        navigator.reset();
        core::AppMotion::setUserReduced(false);
    }
    // Opens the page above a blank home page and returns it, or null when the page on top is not a
    // `Screen`, which is why callers assert on the result. Pointers into a screen opened earlier
    // dangle after this call. The container is kept, so provider values survive from one `open()`
    // to the next.
    template <class Screen> Screen* open(ui::AppPage page) {
        // The old navigator must be gone before the next one is built with the same root key.
        navigator.reset();
        navigator = std::make_unique<ui::PageNavigator>(
            *context, &ui::rootNavigatorKey(),
            ui::AppPage{QStringLiteral("home"),
                        [](ui::ScreenContext&) -> QWidget* { return new QWidget; }});
        // The width of 420 is also the one at which the app bar test measures its heights.
        navigator->resize(420, 860);
        // Needed for `emptyTitleOf()`: in Qt a child counts as visible only when its ancestors are
        // shown.
        navigator->show();
        // The result of the push is held by the fixture; the tests look at the navigator instead.
        m_opened = navigator->push(std::move(page));
        settle();
        return dynamic_cast<Screen*>(navigator->topPage());
    }
    // Alternates Qt events with the clock's due work, since a step finished on one side may queue
    // the next on the other. Twelve rounds is a fixed bound, so a longer chain would stay
    // unfinished. Pending delays are not waited for: with a home latency of 400 ms the answer is
    // still missing after this call.
    void settle() {
        for (int i = 0; i < 12; ++i) {
            QCoreApplication::processEvents();
            clock.flush();
        }
    }
    // `constLast()` needs a non-empty list, so call this only after `open()`, which leaves the
    // home page at the bottom of the stack.
    QString top() const { return navigator->routeNames().constLast(); }
    // Gives an empty string when the page on top is a real screen, so a wrong page makes a
    // `contains` check fail instead of dereferencing null.
    QString topDetails() const {
        auto* page = dynamic_cast<ui::PlaceholderPage*>(navigator->topPage());
        return page ? page->details() : QString();
    }
    // Settles after the pop so that the screen underneath can finish what it does on return, such
    // as clearing its busy state and loading again.
    void back() {
        navigator->pop();
        settle();
    }

private:
    core::SharedFuture<QVariant> m_opened;
};

// The title of the first visible empty state, or a null string when none is showing. Callers use
// the null result as proof that a screen displays content.
QString emptyTitleOf(const QWidget* screen) {
    for (auto* empty : screen->findChildren<ui::EmptyState*>()) {
        // Hidden ones are passed over, since `findChildren` returns children whether or not they
        // are on screen.
        if (empty->isVisible())
            return empty->options().title.resolve();
    }
    return {};
}

// --- history ----------------------------------------------------------------------------------

models::QuizAttemptSummary attemptOf(qint64 id, QString source = QStringLiteral("quiz"),
                                     double percent = 80, bool passed = true) {
    // The 75 seconds set below are what the row test expects to read as "01:15".
    models::QuizAttemptSummary a;
    a.id = id;
    a.source = std::move(source);
    a.title = QStringLiteral("Quiz %1").arg(id);
    a.percent = percent;
    a.passed = passed;
    a.durationSeconds = 75;
    a.submittedAt = QDateTime(QDate(2025, 3, 9), QTime(10, 0), Qt::UTC);
    return a;
}

// Each page gets two attempts whose ids tell where they came from: page 1 holds 11 and 12, page 3
// holds 31 and 32. Every page also reports the same last page number, from which the screen can
// tell whether more follow.
void fillPages(ListsApi& api, int count) {
    for (int p = 1; p <= count; ++p) {
        auto& page = api.pages[p];
        page.meta.page = p;
        page.meta.lastPage = count;
        page.items = {attemptOf(p * 10 + 1), attemptOf(p * 10 + 2)};
    }
}

TEST(AttemptRowTexts, SourceIconPercentAndTheSpokenVerdict) {
    struct Case {
        const char* source;
        const char* key;
        const char* icon;
    };
    // The last case is a source the rows do not know: "lab" falls back to the text and icon of an
    // ordinary quiz.
    const Case cases[] = {{"daily", "quiz.history.source.daily", "calendar_today"},
                          {"mistakes", "quiz.history.source.mistakes", "replay"},
                          {"quiz", "quiz.history.source.quiz", "quiz"},
                          {"lab", "quiz.history.source.quiz", "quiz"}};
    for (const Case& c : cases) {
        const auto texts = attemptRowTexts(attemptOf(1, QString::fromLatin1(c.source)));
        EXPECT_STREQ(texts.sourceKey, c.key) << c.source;
        EXPECT_EQ(texts.icon.ligature, QString::fromLatin1(c.icon)) << c.source;
    }
    // One decimal at most, rounded: 66.666 becomes 66.7, while a whole 100 gets no ".0".
    EXPECT_EQ(attemptRowTexts(attemptOf(1, QStringLiteral("quiz"), 66.666)).percent,
              QStringLiteral("66.7%"));
    EXPECT_EQ(attemptRowTexts(attemptOf(1, QStringLiteral("quiz"), 100)).percent,
              QStringLiteral("100%"));
    EXPECT_EQ(attemptRowTexts(attemptOf(1)).duration, QStringLiteral("01:15"));
    // The verdict is checked at the end of the spoken text only, so the wording before it may
    // change freely.
    EXPECT_TRUE(attemptRowSemantics(attemptOf(1, QStringLiteral("quiz"), 90, true))
                    .endsWith(listsTr("widgets.quiz.passed")));
    EXPECT_TRUE(attemptRowSemantics(attemptOf(1, QStringLiteral("quiz"), 20, false))
                    .endsWith(listsTr("widgets.quiz.failed")));
}

TEST_F(QuizListsTest, HistoryWithoutAttemptsSaysSo) {
    api->pages[1] = {};
    auto* screen = open<QuizHistoryScreen>(ui::Routes::quizHistory());
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(emptyTitleOf(screen), listsTr("quiz.history.empty"));
    EXPECT_EQ(screen->footer(), nullptr);
}

// The quiz id 9 given to the route has to arrive in the request, as the logged call shows.
TEST_F(QuizListsTest, HistoryLoadsOnePageAtATimeUntilTheLast) {
    fillPages(*api, 3);
    auto* screen = open<QuizHistoryScreen>(ui::Routes::quizHistory(9));
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(api->count(QStringLiteral("quizAttempts(1,9)")), 1);
    // Row count and presence of the button before each press: 2 rows after page 1, 4 after page 2,
    // 6 after page 3. On the third pass the button is gone, so nothing is clicked.
    const std::pair<int, bool> steps[] = {{2, true}, {4, true}, {6, false}};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(screen->rows().size(), steps[i].first) << i;
        ASSERT_EQ(screen->loadMoreButton() != nullptr, steps[i].second) << i;
        if (screen->loadMoreButton()) {
            screen->loadMoreButton()->click();
            settle();
        }
    }
    // Id 32 is the second attempt of page 3, so the pages were appended in order and not put in
    // front.
    EXPECT_EQ(screen->rows().constLast()->attempt().id, 32);
    EXPECT_EQ(screen->footer(), nullptr);

    // A tap opens that attempt's review.
    QWidget* card = screen->rows().constFirst()->card();
    // `QTest::mouseClick` delivers to exactly the widget it is given. Aiming at the child under
    // the centre, with the point mapped into its coordinates, acts like a real tap and shows that
    // the child lets it through to the card.
    const QPoint at = card->rect().center();
    QWidget* target = card->childAt(at);
    QTest::mouseClick(target ? target : card, Qt::LeftButton, {},
                      target ? target->mapFrom(card, at) : at);
    settle();
    EXPECT_EQ(top(), QStringLiteral("quiz-review"));
    // 11 is the id of the first attempt on page 1.
    EXPECT_TRUE(topDetails().contains(QStringLiteral("11"))) << topDetails().toStdString();
}

TEST_F(QuizListsTest, AFailedPageKeepsTheRowsAboveAndRetriesOnlyItself) {
    fillPages(*api, 3);
    api->failingPages = {2};
    auto* screen = open<QuizHistoryScreen>(ui::Routes::quizHistory());
    ASSERT_NE(screen, nullptr);
    screen->loadMoreButton()->click();
    settle();
    // The two rows of page 1 stay in place, and the error with its retry button stands where the
    // load button was.
    EXPECT_EQ(screen->rows().size(), 2);
    ASSERT_NE(screen->pageError(), nullptr);
    EXPECT_EQ(screen->pageError()->retryButton()->content().label, listsTr("common.retry"));
    EXPECT_EQ(screen->loadMoreButton(), nullptr);

    api->failingPages.clear();
    screen->pageError()->retryButton()->click();
    settle();
    // The retry asks for page 2 alone: one call for page 1, and two for page 2, the failed one
    // included.
    EXPECT_EQ(api->count(QStringLiteral("quizAttempts(1,none)")), 1);
    EXPECT_EQ(api->count(QStringLiteral("quizAttempts(2,none)")), 2);
    EXPECT_EQ(screen->rows().size(), 4);
    // Page 3 is still to come, so the load button returns.
    EXPECT_NE(screen->loadMoreButton(), nullptr);
}

TEST_F(QuizListsTest, APullAfterThreePagesStartsAgainFromAFreshFirstPage) {
    fillPages(*api, 3);
    auto* screen = open<QuizHistoryScreen>(ui::Routes::quizHistory());
    ASSERT_NE(screen, nullptr);
    for (int i = 0; i < 2; ++i) {
        screen->loadMoreButton()->click();
        settle();
    }
    ASSERT_EQ(screen->rows().size(), 6);
    // A refresh drops pages 2 and 3 instead of loading all three again: the count falls from 6
    // rows to 2, and page 1 is requested a second time.
    screen->page()->refresher()->trigger();
    settle();
    EXPECT_EQ(screen->pages(), 1);
    EXPECT_EQ(screen->rows().size(), 2);
    EXPECT_EQ(api->count(QStringLiteral("quizAttempts(1,none)")), 2);
    EXPECT_NE(screen->loadMoreButton(), nullptr);
}

// --- mistakes ---------------------------------------------------------------------------------

models::QuizQuestion mistakeOf(qint64 id, std::optional<qint64> unit,
                               QString stem = QStringLiteral("?")) {
    models::QuizQuestion q = test::question(id);
    q.stem = std::move(stem);
    // Without a unit the origin stays as `test::question()` made it; the unit filter then finds no
    // unit to group the question under.
    if (unit)
        q.origin = models::QuestionOrigin{QStringLiteral("Quiz"), unit};
    return q;
}

models::UnitSummary unitOf(qint64 id) {
    models::UnitSummary u;
    u.id = id;
    u.title = QStringLiteral("Unit %1").arg(id);
    return u;
}

TEST(MistakePreview, FirstLineGapsAndMath) {
    // Covers the cut at the first line break, the ellipsis in place of each `[[…]]` gap, and TeX
    // turned into text. In the last case the spacing commands become spaces, `s^{-1}` becomes s⁻¹,
    // and the words after the closing dollar sign are kept.
    const std::pair<QString, QString> cases[] = {
        {QStringLiteral("one\ntwo\nthree"), QStringLiteral("one")},
        {QStringLiteral("R = [[g1]] and C = [[g2]]"), QStringLiteral("R = … and C = …")},
        // Formulas as the symbols they show, never as TeX.
        {QStringLiteral("$$F=ma$$"), QStringLiteral("F = ma")},
        {QStringLiteral("$v = 3\\,\\mathrm{m\\,s^{-1}}$ donc"), QStringLiteral("v = 3 m s⁻¹ donc")},
    };
    for (const auto& [stem, line] : cases)
        EXPECT_EQ(mistakePreviewLine(stem), line) << stem.toStdString();

    models::QuizQuestion q = mistakeOf(1, std::nullopt);
    EXPECT_EQ(mistakeSubline(q), questionHint(q));
    q.origin = models::QuestionOrigin{QString(), 3};
    EXPECT_EQ(mistakeSubline(q), questionHint(q) + QStringLiteral(" • "));
}

TEST(MistakeUnits, OnlyTheYearsUnitsThatHoldMistakesInTheYearsOrder) {
    models::MistakesSet set;
    // The questions belong to units 3, 1, 99 and none, the year has units 1, 2 and 3. Unit 2 drops
    // out for having no mistakes and 99 for not being in the year. The result is 1 then 3,
    // although the question of unit 3 comes first.
    set.questions = {mistakeOf(1, 3), mistakeOf(2, 1), mistakeOf(3, 99), mistakeOf(4, {})};
    const auto units = unitsWithMistakes(set, {unitOf(1), unitOf(2), unitOf(3)});
    ASSERT_EQ(units.size(), 2);
    EXPECT_EQ(units[0].id, 1);
    EXPECT_EQ(units[1].id, 3);
}

TEST_F(QuizListsTest, MistakesOfOneUnitShowNoChips) {
    api->answer(QStringLiteral("yearUnits"), QList<models::UnitSummary>{unitOf(1), unitOf(2)});
    // The year has two units but both mistakes lie in unit 1, so a choice of unit would narrow
    // nothing.
    api->mistakesByUnit[std::nullopt].questions = {mistakeOf(1, 1), mistakeOf(2, 1)};
    auto* screen = open<MistakesScreen>(ui::Routes::mistakes());
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->chips(), nullptr);
    EXPECT_EQ(screen->previewCount(), 2);
    EXPECT_NE(screen->startBar(), nullptr);
}

TEST_F(QuizListsTest, MistakesOfTwoUnitsOfferThreeChipsAndTheLaunchCarriesTheChoice) {
    api->answer(QStringLiteral("yearUnits"), QList<models::UnitSummary>{unitOf(1), unitOf(2)});
    // The mistakes name unit 2 before unit 1, yet the chips follow the year: index 0 is all units,
    // 1 is Unit 1 and 2 is Unit 2.
    api->mistakesByUnit[std::nullopt].questions = {mistakeOf(1, 2), mistakeOf(2, 1)};
    // The answer to the request for unit 2 alone. It holds one question, so the preview falling
    // from two to one shows that the filtered set was loaded.
    api->mistakesByUnit[2].questions = {mistakeOf(1, 2)};
    auto* screen = open<MistakesScreen>(ui::Routes::mistakes());
    ASSERT_NE(screen, nullptr);
    ASSERT_NE(screen->chips(), nullptr);
    EXPECT_EQ(screen->chips()->choiceCount(), 3);
    EXPECT_EQ(screen->chips()->choiceLabel(0), listsTr("quiz.mistakes.all_units"));
    EXPECT_EQ(screen->chips()->choiceLabel(1), QStringLiteral("Unit 1"));
    EXPECT_EQ(screen->chips()->selectedIndex(), 0);

    screen->chips()->pressChoice(2);
    settle();
    EXPECT_EQ(screen->unitId(), std::optional<qint64>(2));
    EXPECT_EQ(screen->chips()->selectedIndex(), 2);
    EXPECT_EQ(screen->previewCount(), 1);
    // Two quick presses open one player.
    screen->startBar()->button()->click();
    // No event is processed between the two presses, so the first must mark the screen busy within
    // the click itself; a guard set later would let a second player open.
    screen->startBar()->button()->click();
    settle();
    EXPECT_EQ(top(), QStringLiteral("quiz-player"));
    EXPECT_EQ(navigator->routeNames().count(QStringLiteral("quiz-player")), 1);
    EXPECT_TRUE(topDetails().contains(QStringLiteral("unit: 2"))) << topDetails().toStdString();
    // The screen stays busy for as long as the player lies on top of it, and is released only on
    // the way back.
    EXPECT_TRUE(screen->isBusy());

    // Taken while the player is open, so that the difference counts only the reload caused by
    // returning. That reload keeps the chosen unit.
    const int before = api->count(QStringLiteral("mistakes(2)"));
    back();
    EXPECT_FALSE(screen->isBusy());
    EXPECT_EQ(api->count(QStringLiteral("mistakes(2)")), before + 1);
}

TEST_F(QuizListsTest, NoMistakesLeftShowsTheEmptyTextAndNoStart) {
    // No mistakes are filled in, so the fake answers with a default set, which has no questions.
    api->answer(QStringLiteral("yearUnits"), QList<models::UnitSummary>{unitOf(1)});
    auto* screen = open<MistakesScreen>(ui::Routes::mistakes());
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(emptyTitleOf(screen), listsTr("quiz.mistakes.empty"));
    EXPECT_EQ(screen->chips(), nullptr);
    EXPECT_EQ(screen->startBar(), nullptr);
}

TEST_F(QuizListsTest, TheHeadingCountsEveryOpenMistake) {
    auto& set = api->mistakesByUnit[std::nullopt];
    for (qint64 i = 1; i <= 10; ++i)
        set.questions << mistakeOf(i, std::nullopt);
    // More than the ten questions delivered, so a heading built from the length of the list would
    // read 10 and fail.
    set.totalCount = 25;
    auto* screen = open<MistakesScreen>(ui::Routes::mistakes());
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->previewCount(), 10);
    ASSERT_NE(screen->heading(), nullptr);
    EXPECT_EQ(
        screen->heading()->text(),
        listsTr("quiz.mistakes.count", {{QStringLiteral("count"), Tr::trCount(u"questions", 25)}}));
}

// The heading's text comes in Arabic in French too: its count agrees in Arabic and the whole
// reads right to left on the left-to-right page.
TEST_F(QuizListsTest, InFrenchTheHeadingCountsInArabicAndReadsRightToLeft) {
    // Set before the screen is opened, so that it is built in French; the guard restores the
    // language when the test ends.
    const l10n::ScopedLanguage french(u"fr");
    auto& set = api->mistakesByUnit[std::nullopt];
    set.questions << mistakeOf(1, std::nullopt);
    set.totalCount = 25;
    auto* screen = open<MistakesScreen>(ui::Routes::mistakes());
    ASSERT_NE(screen, nullptr);
    // Guards the last check: were the page itself right to left, the heading's direction would
    // prove nothing.
    ASSERT_EQ(screen->layoutDirection(), Qt::LeftToRight);
    ASSERT_NE(screen->heading(), nullptr);
    // The count is built with `ArabicCount` because `Tr::trCount` would follow the current
    // language, here French.
    EXPECT_EQ(screen->heading()->text(),
              listsTr("quiz.mistakes.count",
                      {{QStringLiteral("count"), core::ArabicCount::of(u"questions", 25)}}));
    EXPECT_EQ(screen->heading()->textDirection(), Qt::RightToLeft);
}

// --- daily ------------------------------------------------------------------------------------

models::DailyChallenge dailyOf(models::DailyStatus status, int questions = 3) {
    // Only an available challenge carries its questions, with ids from 1 up. In the other states
    // the list stays unset, while `questionsCount` is filled in all the same.
    models::DailyChallenge c;
    c.date = QStringLiteral("2025-03-09");
    c.status = status;
    c.questionsCount = questions;
    if (status == models::DailyStatus::available) {
        QList<models::QuizQuestion> list;
        for (int i = 1; i <= questions; ++i)
            list << test::question(i);
        c.questions = list;
    }
    return c;
}

TEST(DailyTexts, DatesFactsAndScore) {
    EXPECT_TRUE(dailyDateLabel(QStringLiteral("2025-03-09")).contains(QStringLiteral("مارس")));
    EXPECT_TRUE(dailyDateLabel(QStringLiteral("2025-03-09")).contains(QStringLiteral("2025")));
    // Text that is not a date comes back unchanged.
    EXPECT_EQ(dailyDateLabel(QStringLiteral("soon")), QStringLiteral("soon"));

    const l10n::ScopedLanguage french(u"fr");
    models::DailyChallenge c = dailyOf(models::DailyStatus::available, 5);
    EXPECT_EQ(dailyFactsLine(c), Tr::trCount(u"questions", 5));
    // 300 seconds are shown as 5 minutes; without a limit the line above is the count alone.
    c.timeLimitSeconds = 300;
    EXPECT_EQ(dailyFactsLine(c),
              Tr::trCount(u"questions", 5) + QStringLiteral(" • ") + Tr::trCount(u"minutes", 5));
    // With the list unset the count has to come from `questionsCount`, here 4.
    c.questions.reset();
    c.questionsCount = 4;
    EXPECT_TRUE(dailyFactsLine(c).startsWith(Tr::trCount(u"questions", 4)));
    // The values in order are the attempt id, the points, the total, the percentage and whether it
    // was passed; the id does not appear in the line.
    EXPECT_EQ(dailyScoreLine({1, 8, 10, 80, true}), QStringLiteral("8 / 10 • 80%"));
}

TEST_F(QuizListsTest, DailyShowsEachSituationWithItsButtonOnlyWhenPlayable) {
    struct Case {
        const char* what;
        models::DailyChallenge challenge;
        const char* emptyKey; // null: a card
        bool button;
    };
    models::DailyChallenge noQuestions = dailyOf(models::DailyStatus::available);
    // A list that is present but empty, which is not the same as no list: the status still says
    // available, yet there is nothing to play.
    noQuestions.questions = QList<models::QuizQuestion>{};
    const Case cases[] = {
        {"no year", dailyOf(models::DailyStatus::noYear), "quiz.daily.no_year", false},
        {"empty", noQuestions, "quiz.daily.empty", false},
        {"unknown", dailyOf(models::DailyStatus::unknown), "quiz.daily.unavailable", false},
        {"available", dailyOf(models::DailyStatus::available), nullptr, true},
    };
    for (const Case& c : cases) {
        api->answer(QStringLiteral("dailyChallenge"), c.challenge);
        // The container outlives each `open()`, so the challenge cached for the previous case must
        // be dropped, after the new answer is in place.
        container->invalidate(providers::dailyChallengeProvider);
        auto* screen = open<DailyChallengeScreen>(ui::Routes::dailyChallenge());
        ASSERT_NE(screen, nullptr) << c.what;
        // For a card the expected title is a null string, which is what `emptyTitleOf()` returns
        // when no empty state is visible.
        EXPECT_EQ(emptyTitleOf(screen), c.emptyKey ? listsTr(c.emptyKey) : QString()) << c.what;
        EXPECT_EQ(screen->startBar() != nullptr, c.button) << c.what;
    }
    // The choose-year action opens the year choice.
    api->answer(QStringLiteral("dailyChallenge"), dailyOf(models::DailyStatus::noYear));
    container->invalidate(providers::dailyChallengeProvider);
    auto* screen = open<DailyChallengeScreen>(ui::Routes::dailyChallenge());
    auto* empty = screen->findChild<ui::EmptyState*>();
    ASSERT_NE(empty->button(), nullptr);
    empty->button()->click();
    settle();
    EXPECT_EQ(top(), QStringLiteral("onboarding"));
}

TEST_F(QuizListsTest, DailyResumesTodaysDraftThenShowsTheDoneCard) {
    api->answer(QStringLiteral("dailyChallenge"), dailyOf(models::DailyStatus::available));
    auto* screen = open<DailyChallengeScreen>(ui::Routes::dailyChallenge());
    ASSERT_NE(screen, nullptr);
    ASSERT_NE(screen->startBar(), nullptr);
    EXPECT_EQ(screen->startBar()->button()->content().label, listsTr("quiz.daily.start"));
    screen->startBar()->button()->click();
    // A second press before any event runs must not push a second player.
    screen->startBar()->button()->click();
    settle();
    EXPECT_EQ(navigator->routeNames().count(QStringLiteral("quiz-player")), 1);
    EXPECT_TRUE(topDetails().contains(QStringLiteral("daily"))) << topDetails().toStdString();

    // The pupil answered one question and left: the player kept today's draft.
    auto drafts = container->read(quizDraftStoreProvider);
    QuizDraft draft;
    // The answers are keyed by question id; 1 is the first question made by `dailyOf()`.
    draft.answers.insert(1, Json{{"selected", Json::array({"a"})}});
    draft.savedAt = clock.now();
    bool written = false;
    // The lambda captures nothing on purpose: a coroutine's parameters are copied into its frame,
    // whereas captures would live in the lambda object. The shared pointer keeps the store alive
    // during the write, and `done` refers to a local that outlives the `settle()` below.
    auto write = [](std::shared_ptr<QuizDraftStore> store, QuizDraft d,
                    bool& done) -> QCoro::Task<> {
        co_await store->write(core::StoreKeys::dailyDraft(QStringLiteral("2025-03-09")), d);
        done = true;
    };
    auto task = write(drafts, draft, written);
    // The draft has to be stored before `back()`, because the screen looks for it on return and
    // then changes the button from start to resume.
    settle();
    ASSERT_TRUE(written);
    back();
    ASSERT_NE(screen->startBar(), nullptr);
    EXPECT_EQ(screen->startBar()->button()->content().label, listsTr("quiz.daily.resume"));

    // Submitted: done, with the result.
    models::DailyChallenge done = dailyOf(models::DailyStatus::done);
    done.result = models::DailyResult{0, 6, 10, 60, false};
    // Swapped without invalidating the provider: returning from the player must by itself make the
    // screen fetch the challenge again.
    api->answer(QStringLiteral("dailyChallenge"), done);
    screen->startBar()->button()->click();
    settle();
    back();
    EXPECT_EQ(screen->startBar(), nullptr);
    ASSERT_NE(screen->doneCard(), nullptr);
    EXPECT_NE(screen->doneCard()->scoreLine(), nullptr);
    // Attempt id 0: no review.
    EXPECT_EQ(screen->doneCard()->reviewButton(), nullptr);
}

// On a French page the cards' Arabic lines (the title, the date) read right to left; the
// French facts line keeps the page's direction.
TEST_F(QuizListsTest, InFrenchTheDailyCardsLayTheirArabicLinesRightToLeft) {
    const l10n::ScopedLanguage french(u"fr");
    models::DailyChallenge done = dailyOf(models::DailyStatus::done);
    done.result = models::DailyResult{3, 8, 10, 80, true};
    for (const models::DailyChallenge& challenge :
         {dailyOf(models::DailyStatus::available, 5), done}) {
        SCOPED_TRACE(challenge.status == models::DailyStatus::done ? "done" : "hero");
        api->answer(QStringLiteral("dailyChallenge"), challenge);
        container->invalidate(providers::dailyChallengeProvider);
        auto* screen = open<DailyChallengeScreen>(ui::Routes::dailyChallenge());
        ASSERT_NE(screen, nullptr);
        ASSERT_EQ(screen->layoutDirection(), Qt::LeftToRight);
        // The casts give both branches one type. Which card exists depends on the status, so the
        // other getter is not asked.
        QWidget* card = challenge.status == models::DailyStatus::done
                            ? static_cast<QWidget*>(screen->doneCard())
                            : static_cast<QWidget*>(screen->heroCard());
        ASSERT_NE(card, nullptr);
        // Maps each text on the card to its direction. Two labels with the same text would share
        // one entry, the later one winning.
        QHash<QString, Qt::LayoutDirection> directions;
        for (const ui::KitText* text : card->findChildren<ui::KitText*>())
            directions.insert(text->text(), text->textDirection());
        const QString date = dailyDateLabel(challenge.date);
        ASSERT_TRUE(directions.contains(date));
        EXPECT_EQ(directions.value(date), Qt::RightToLeft);
        const QString title = listsTr(
            challenge.status == models::DailyStatus::done ? "quiz.daily.done" : "quiz.daily.title");
        ASSERT_TRUE(directions.contains(title));
        EXPECT_EQ(directions.value(title), Qt::RightToLeft);
        if (challenge.status == models::DailyStatus::available) {
            // The presence check matters here: `QHash::value` returns a default direction for a
            // missing key, and that default is left to right, so the next line would pass without
            // the label.
            ASSERT_TRUE(directions.contains(dailyFactsLine(challenge)));
            EXPECT_EQ(directions.value(dailyFactsLine(challenge)), Qt::LeftToRight);
        }
    }
}

TEST_F(QuizListsTest, TheStreakBadgeJoinsOnceHomeHasLoaded) {
    api->homeLatency = core::Millis(400);
    api->answer(QStringLiteral("dailyChallenge"), dailyOf(models::DailyStatus::available));
    auto* screen = open<DailyChallengeScreen>(ui::Routes::dailyChallenge());
    ASSERT_NE(screen->heroCard(), nullptr);
    // The card does not wait for the home request, which is still held back by the 400 ms latency.
    EXPECT_EQ(screen->heroCard()->streakBadge(), nullptr);
    // Remembered to show that the badge is added to the existing card: after the home data arrives
    // the screen must return this same pointer, not a rebuilt card.
    DailyHeroCard* hero = screen->heroCard();
    clock.advance(core::Millis(400));
    settle();
    EXPECT_EQ(screen->heroCard(), hero);
    EXPECT_NE(hero->streakBadge(), nullptr);
}

// --- list -------------------------------------------------------------------------------------

TEST(QuizMeta, CountedQuestionsThenTheTimeLimit) {
    const l10n::ScopedLanguage french(u"fr");
    models::QuizListItem item;
    item.questionsCount = 12;
    EXPECT_EQ(quizMeta(item), Tr::trCount(u"questions", 12));
    // 900 seconds are shown as 15 minutes.
    item.timeLimitSeconds = 900;
    EXPECT_EQ(quizMeta(item),
              Tr::trCount(u"questions", 12) + QStringLiteral(" • ") + Tr::trCount(u"minutes", 15));
}

TEST_F(QuizListsTest, AnEmptyLessonSaysSoAndAPullReloads) {
    auto* screen = open<QuizListScreen>(ui::Routes::quizList(5, QStringLiteral("Lesson")));
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(emptyTitleOf(screen), listsTr("quiz.list.empty"));
    // The lesson's id is the first argument in the log. No answer was set for this call, so the
    // fake's own default supplies the empty list.
    EXPECT_EQ(api->calls.count(QStringLiteral("quizzes(5,none,none)")), 1);
    screen->page()->refresher()->trigger();
    settle();
    EXPECT_EQ(api->calls.count(QStringLiteral("quizzes(5,none,none)")), 2);
}

TEST_F(QuizListsTest, QuizCardsOpenTheirIntroAndALongTitleGrowsTheBar) {
    models::QuizListItem item;
    item.id = 44;
    item.title = QStringLiteral("Quiz");
    item.questionsCount = 3;
    api->answer(QStringLiteral("quizzes"), QList<models::QuizListItem>{item});
    const QString longTitle = QStringLiteral("A lesson title long enough to need several lines "
                                             "in the bar of a narrow window, and then some more");
    auto* screen = open<QuizListScreen>(ui::Routes::quizList(5, longTitle));
    ASSERT_NE(screen, nullptr);
    // Measured now and kept as a number, because the second `open()` below destroys this screen.
    const int tall = screen->page()->appBar()->heightForWidth(420);
    ASSERT_EQ(screen->cards().size(), 1);
    QWidget* card = screen->cards().constFirst();
    const QPoint at = card->rect().center();
    QWidget* target = card->childAt(at);
    QTest::mouseClick(target ? target : card, Qt::LeftButton, {},
                      target ? target->mapFrom(card, at) : at);
    settle();
    EXPECT_EQ(top(), QStringLiteral("quiz-intro"));
    EXPECT_TRUE(topDetails().contains(QStringLiteral("44")));

    // From here on `screen` and `card` point to deleted widgets; only `tall` may still be used.
    auto* short_ = open<QuizListScreen>(ui::Routes::quizList(5, QStringLiteral("Short")));
    const int low = short_->page()->appBar()->heightForWidth(420);
    // The short title sets the lower bound: the bar never shrinks below the toolbar height, and
    // only the long title makes it taller.
    EXPECT_GE(low, ui::AppBar::toolbarHeight);
    EXPECT_GT(tall, low);
}

// --- settings ---------------------------------------------------------------------------------

struct QuizSettingsTest : QuizListsTest {
    // Owned by the navigator and valid until `TearDown` resets it. The tests below reuse it
    // without checking, since a fatal failure in `SetUp` keeps GoogleTest from running the test
    // body.
    QuizSettingsScreen* screen = nullptr;
    void SetUp() override {
        QuizListsTest::SetUp();
        screen = open<QuizSettingsScreen>(ui::Routes::quizSettings());
        ASSERT_NE(screen, nullptr);
    }
    // Decodes the saved string straight from the preferences, so a change that only reached the
    // provider's memory would not pass.
    models::QuizSettings stored() const {
        return models::QuizSettings::decode(
            prefs->getString(providers::settingsKeys::quizSettings).value_or(QString()));
    }
    // Settles after each press so that the new value is shown and stored before the next check.
    void press(ui::IconButton* button) {
        button->click();
        settle();
    }
};

// In French the steppers' labels come in Arabic, and so do their values: the minutes as the
// seconds, each reading right to left.
TEST_F(QuizSettingsTest, InFrenchTheSteppersCountInTheirLabelsArabic) {
    // The timer starts switched off and its stepper does not exist until this row is toggled.
    screen->timerRow()->toggle();
    settle();
    const l10n::ScopedLanguage french(u"fr");
    // The screen was built before the language changed, so it has to be told; the steppers are
    // fetched only after it has settled.
    ui::broadcastLanguageChange();
    settle();
    QuizStepper* minutes = screen->minutesStepper();
    QuizStepper* delay = screen->delayStepper();
    ASSERT_NE(minutes, nullptr);
    ASSERT_NE(delay, nullptr);
    EXPECT_EQ(minutes->valueLabel()->text(), core::ArabicCount::of(u"minutes", 10));
    EXPECT_EQ(delay->valueLabel()->text(),
              listsTr("quiz.settings.seconds", {{QStringLiteral("n"), delay->value()}}));
    for (const QuizStepper* stepper : {minutes, delay})
        EXPECT_EQ(stepper->valueLabel()->textDirection(), Qt::RightToLeft);
}

TEST_F(QuizSettingsTest, MinutesStepByFiveWithinOneToOneHundredEighty) {
    screen->timerRow()->toggle();
    settle();
    ASSERT_NE(screen->minutesStepper(), nullptr);
    QuizStepper* minutes = screen->minutesStepper();
    EXPECT_EQ(minutes->value(), 10);
    // Goes from 15 to 175 in steps of five on the same stepper pointer, which therefore has to
    // survive each press.
    for (int expected = 15; expected <= 175; expected += 5) {
        press(minutes->plus());
        ASSERT_EQ(minutes->value(), expected);
    }
    // 175 + 5 lands exactly on the upper limit of 180, and the plus button switches off there.
    press(minutes->plus());
    EXPECT_EQ(minutes->value(), 180);
    EXPECT_FALSE(minutes->plus()->isEnabled());
    EXPECT_EQ(stored().timerMinutes, 180);

    while (minutes->value() > 10)
        press(minutes->minus());
    // From 10 the first press gives 5. The second would give 0, which is held at the lower limit
    // of 1.
    const int down[] = {5, 1};
    for (int expected : down) {
        press(minutes->minus());
        EXPECT_EQ(minutes->value(), expected);
    }
    EXPECT_FALSE(minutes->minus()->isEnabled());
    // The step is added to the current value and not rounded to a multiple of five: 1 + 5 is 6.
    press(minutes->plus());
    EXPECT_EQ(minutes->value(), 6);
    EXPECT_EQ(stored().timerMinutes, 6);
    EXPECT_EQ(minutes->valueLabel()->text(), Tr::trCount(u"minutes", 6));

    // Off hides the stepper and keeps the minutes.
    screen->timerRow()->toggle();
    settle();
    EXPECT_EQ(screen->minutesStepper(), nullptr);
    EXPECT_FALSE(stored().timerEnabled);
    EXPECT_EQ(stored().timerMinutes, 6);
    screen->timerRow()->toggle();
    settle();
    // The stepper is created anew when the timer comes back on, and takes its 6 from the stored
    // settings.
    EXPECT_EQ(screen->minutesStepper()->value(), 6);
}

TEST_F(QuizSettingsTest, TheDelayStepsToTenAndFollowsTheRevealMode) {
    QuizStepper* delay = screen->delayStepper();
    ASSERT_NE(delay, nullptr);
    // Zero is the lower limit and has its own meaning in the sublabel: the pupil moves on by hand.
    // From 1 upward the text changes to the automatic one.
    EXPECT_EQ(delay->value(), 0);
    EXPECT_EQ(delay->sublabel()->text(), listsTr("quiz.settings.delay_manual"));
    EXPECT_FALSE(delay->minus()->isEnabled());
    for (int expected = 1; expected <= 10; ++expected) {
        press(delay->plus());
        ASSERT_EQ(delay->value(), expected);
        EXPECT_EQ(delay->sublabel()->text(), listsTr("quiz.settings.delay_auto"));
    }
    EXPECT_FALSE(delay->plus()->isEnabled());
    EXPECT_EQ(stored().revealDelaySeconds, 10);

    // The delay applies only to the immediate mode, so its stepper disappears here. `delay` must
    // not be used after this; the checks below ask the screen again.
    screen->revealButton(models::QuizReveal::atEnd)->click();
    settle();
    EXPECT_EQ(stored().revealMode, models::QuizReveal::atEnd);
    EXPECT_EQ(screen->delayStepper(), nullptr);
    screen->revealButton(models::QuizReveal::immediate)->click();
    settle();
    ASSERT_NE(screen->delayStepper(), nullptr);
    // The ten seconds chosen earlier survive the switch to the other mode and back.
    EXPECT_EQ(screen->delayStepper()->value(), 10);
}

TEST_F(QuizSettingsTest, EachSwitchIsStoredAtOnce) {
    struct Case {
        QuizSwitchRow* row;
        std::function<bool(const models::QuizSettings&)> field;
    };
    // Pairs each row with a reader for its own field, so a switch wired to the wrong setting fails
    // in its own case.
    const Case cases[] = {
        {screen->vibrationRow(), [](const models::QuizSettings& s) { return s.vibration; }},
        {screen->soundRow(), [](const models::QuizSettings& s) { return s.sound; }},
        {screen->animationsRow(), [](const models::QuizSettings& s) { return s.animations; }},
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(c.row->value());
        c.row->toggle();
        settle();
        EXPECT_FALSE(c.row->value());
        // Read while the settings page is still open: the toggle itself has to store the value,
        // not the closing of the page.
        EXPECT_FALSE(c.field(stored()));
    }
}

} // namespace
} // namespace orva::features::quiz
