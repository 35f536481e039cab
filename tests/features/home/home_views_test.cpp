// The pieces of the home tab as the pupil reads them: greeting and date on the UTC+1 clock,
// the header's bell, search and title, the cards' texts and taps, and the school-year card.

#include "home_graph.h"

#include "core/network/api_exception.h"
#include "features/home/home_cards.h"
#include "features/home/home_header.h"
#include "features/home/home_hero.h"
#include "features/home/home_years.h"
#include "l10n/error_text.h"
#include "l10n/tr.h"
#include "ui/kit/kit_button.h"
#include "ui/kit/kit_text.h"

#include <QTest>

#include <gtest/gtest.h>

namespace orva::features::home {
namespace {

using l10n::Tr;

// Switches the language for one scope. The destructor sets Arabic and does not bring back the
// language from before, so an inner Lang would leave the rest of an outer one in Arabic. Declare
// it before building any expected text, because Tr reads the language at the moment of the call.
struct Lang {
    explicit Lang(QStringView code) { Tr::setLanguage(code); }
    ~Lang() { Tr::setLanguage(u"ar"); }
};

// Every time is given in UTC within March 2025, where day 3 is a Monday. The local results the
// tests expect lie one hour later.
QDateTime utc(int day, int hour, int minute) {
    return QDateTime(QDate(2025, 3, day), QTime(hour, minute), Qt::UTC);
}

// --- Greeting and header ------------------------------------------------------------------

TEST(HomeGreetingText, MorningRunsFromFourToElevenFiftyNineOnTheUtcPlusOneClock) {
    // The rows stand in pairs on both sides of each limit: 02:59 UTC is 03:59 local and still
    // evening, 03:00 is 04:00 and morning, 10:59 is 11:59 and the last morning minute, 11:00 is
    // noon. The last row, 23:59 local, shows that the evening holds up to midnight.
    const struct {
        QDateTime time; // UTC: local is an hour later
        bool morning;
    } rows[] = {
        {utc(3, 2, 59), false}, {utc(3, 3, 0), true},    {utc(3, 10, 59), true},
        {utc(3, 11, 0), false}, {utc(3, 22, 59), false},
    };
    Lang en(u"en");
    for (const auto& r : rows) {
        EXPECT_EQ(HomeGreeting::isMorning(r.time), r.morning) << r.time.toString().toStdString();
        // The name goes in with spaces on both sides and must come out trimmed, or the greeting
        // would end in a stray space.
        EXPECT_EQ(HomeGreeting::greetingOf(r.time, QStringLiteral("  Sara ")),
                  r.morning ? QStringLiteral("Good morning, Sara")
                            : QStringLiteral("Good evening, Sara"));
    }
    // A name of spaces alone counts as no name, just like the null string below. Both take the
    // plain text, so no comma is left hanging.
    EXPECT_EQ(HomeGreeting::greetingOf(utc(3, 8, 0), QStringLiteral("   ")),
              Tr::tr(u"home.greeting.morning_plain"));
    EXPECT_EQ(HomeGreeting::greetingOf(utc(3, 20, 0), QString()),
              Tr::tr(u"home.greeting.evening_plain"));
}

TEST(HomeGreetingText, LateUtcEveningIsTheNextLocalDayCapitalisedInFrench) {
    const QDateTime sundayLate = utc(2, 23, 30); // Monday 3 March, 00:30 local
    {
        // The inner block ends this Lang before the English one starts. Once both are gone the
        // language is Arabic again, which the last check of the test relies on.
        Lang fr(u"fr");
        // French writes its weekdays in lower case, so the capital L has to be added by dateLine
        // itself.
        EXPECT_EQ(HomeGreeting::dateLine(sundayLate), QStringLiteral("Lundi 3 mars"));
    }
    {
        Lang en(u"en");
        EXPECT_EQ(HomeGreeting::dateLine(sundayLate), QStringLiteral("Monday, March 3"));
    }
    EXPECT_EQ(HomeGreeting::dateLine(sundayLate), QStringLiteral("الإثنين 3 مارس"));
}

TEST(HomeTodayLineView, DoneOnlyWhenTheWeeksLastDayIsActive) {
    // An empty week has no last day, so it must answer false and not reach for one.
    EXPECT_FALSE(HomeTodayLine::doneOf({}));
    // Only the last entry decides: an active day earlier in the week does not make today done, and
    // an idle one, as in the next check, does not spoil it.
    EXPECT_FALSE(HomeTodayLine::doneOf({{true}, {false}}));
    EXPECT_TRUE(HomeTodayLine::doneOf({{false}, {true}}));
    HomeTodayLine line(false);
    EXPECT_EQ(line.accessibleName(), Tr::tr(u"home.goal.todo"));
}

TEST(HomeHeaderView, BellSearchAndCentreFollowTheInput) {
    Lang en(u"en");
    // One counter for each callback, so that a click wired to the wrong action shows up as a wrong
    // count and not just as a missing one.
    int settings = 0, bell = 0, search = 0, subject = 0;
    // The callbacks are matched by position: subject, settings, bell, search. Swapping two of them
    // still compiles, and only the counts at the end of the test would tell.
    HomeHeader header(
        {[&] { ++subject; }, [&] { ++settings; }, [&] { ++bell; }, [&] { ++search; }});
    header.resize(420, HomeHeader::barHeight);
    // The header has to be shown first: isVisible() is false for each child of a hidden widget, so
    // the checks for visible parts would fail whatever the input.
    header.show();

    // No unread notifications, no subject, search on. Without a subject the plain title stands in
    // the centre and the subject switch stays hidden.
    header.setInput({0, std::nullopt, true});
    EXPECT_EQ(header.bell()->toolTip(), Tr::tr(u"home.bell.tooltip"));
    EXPECT_FALSE(header.bell()->hasDot());
    EXPECT_TRUE(header.title()->isVisible());
    EXPECT_FALSE(header.subjectSwitch()->isVisible());
    EXPECT_TRUE(header.searchButton()->isVisible());
    EXPECT_TRUE(header.blank()->isVisible());

    // The same header takes a second input that turns each part round. This proves that setInput
    // also undoes what the first one showed: the dot appears, and title, search and blank go away.
    header.setInput({3, QStringLiteral("Physics"), false});
    EXPECT_EQ(header.bell()->toolTip(), QStringLiteral("Notifications, 3 notifications unread"));
    EXPECT_TRUE(header.bell()->hasDot());
    EXPECT_FALSE(header.searchButton()->isVisible());
    EXPECT_FALSE(header.blank()->isVisible());
    EXPECT_FALSE(header.title()->isVisible());
    EXPECT_EQ(header.subjectSwitch()->accessibleName(),
              QStringLiteral("Subject: Physics. Tap to change subject"));

    QTest::mouseClick(header.bell(), Qt::LeftButton);
    QTest::mouseClick(header.settingsButton(), Qt::LeftButton);
    header.subjectSwitch()->setFocus();
    // The switch is opened with the Return key and not with a click, so the keyboard path is
    // covered too. The bell and settings buttons are clicked.
    QTest::keyClick(header.subjectSwitch(), Qt::Key_Return);
    EXPECT_EQ(bell, 1);
    EXPECT_EQ(settings, 1);
    EXPECT_EQ(subject, 1);
    // Nothing in the test presses search, so its count must stay at zero. A higher number means
    // that another button calls its callback.
    EXPECT_EQ(search, 0);
}

// --- Cards --------------------------------------------------------------------------------

models::ContinueLearning lessonRecord(qint64 unit, QString unitTitle, qint64 percent) {
    // Only the unit and the percentage matter to the tests; the lesson id and title are fixed
    // fillers.
    models::ContinueLearning r;
    r.lessonId = 4;
    r.title = QStringLiteral("Ohm");
    r.unitNumber = unit;
    r.unitTitle = std::move(unitTitle);
    r.progressPercent = percent;
    return r;
}

TEST(ContinueLearningCardText, PercentIsClampedAndTheUnitLineFollowsTheLanguage) {
    // 140 is cut to 100 and -5 is raised to 0. The label is checked as well, since it has to print
    // the clamped number and not the raw one from the record.
    EXPECT_EQ(ContinueLearningCard::percentOf(lessonRecord(1, {}, 140)), 100);
    EXPECT_EQ(ContinueLearningCard::percentOf(lessonRecord(1, {}, -5)), 0);
    EXPECT_TRUE(ContinueLearningCard::labelOf(lessonRecord(1, {}, 140)).endsWith(u"100%"));
    // Unit 0 gives no unit name and a title of spaces gives no title, so the line is empty, with
    // no lone separator.
    EXPECT_EQ(ContinueLearningCard::unitLine(lessonRecord(0, QStringLiteral("  "), 10)), QString());
    // No Lang is alive yet, so this expects the Arabic line, where unit 3 is written as an ordinal
    // word and joined to the title by a bullet.
    EXPECT_EQ(ContinueLearningCard::unitLine(lessonRecord(3, QStringLiteral("Circuits"), 10)),
              QStringLiteral("الوحدة الثالثة • Circuits"));
    // Declared only here because the check above needs Arabic. French writes the unit as a digit,
    // and with no title the bullet is left out too.
    Lang fr(u"fr");
    EXPECT_EQ(ContinueLearningCard::unitLine(lessonRecord(3, {}, 10)), QStringLiteral("Unité 3"));
}

models::DailyChallengeState daily(models::DailyStatus status, qint64 count = 0,
                                  std::optional<qint64> limit = std::nullopt,
                                  std::optional<double> score = std::nullopt) {
    models::DailyChallengeState s;
    s.status = status;
    s.questionsCount = count;
    s.timeLimitSeconds = limit;
    // Without a score the result stays unset, which is how the table below gets a finished
    // challenge with nothing to print. With one, the score is out of 10.
    if (score) {
        s.result = models::DailyResult{};
        s.result->score = *score;
        s.result->maxScore = 10;
    }
    return s;
}

TEST(DailyChallengeCardText, EachSituationHasItsSubtitleColourAndTap) {
    Lang en(u"en");
    using S = models::DailyStatus;
    // Built after Lang, since trCount uses the current language; above it, the prefix would be in
    // the wrong one.
    const QString counted = Tr::trCount(u"questions", 5) + QStringLiteral(" • ");
    // The first row shows that a missing school year wins over an available challenge. A score is
    // wrapped in the characters U+2066 and U+2069, which keep "7.5 / 10" left to right inside
    // Arabic text. A limit of 150 seconds is 2.5 minutes and reads as 3; with no limit, five
    // questions read as 5 minutes. An unknown status falls back to the neutral subtitle,
    // uncoloured but tappable.
    const struct {
        std::optional<models::DailyChallengeState> state;
        bool loading, needsYear;
        QString subtitle; // empty: the loading bar
        bool coloured, tappable;
    } rows[] = {
        {daily(S::available, 5), false, true, Tr::tr(u"home.daily.no_year"), true, true},
        {std::nullopt, true, false, QString(), false, true},
        {std::nullopt, false, false, Tr::tr(u"home.daily.subtitle"), false, true},
        {daily(S::done, 0, {}, 7.5), false, false,
         QStringLiteral("Daily challenge done — \u20667.5 / 10\u2069"), true, true},
        {daily(S::done), false, false, Tr::tr(u"home.daily.done_plain"), true, true},
        {daily(S::available, 0), false, false, Tr::tr(u"home.daily.empty"), true, false},
        {daily(S::available, 5, 150), false, false, counted + Tr::trCount(u"minutes", 3), true,
         true},
        {daily(S::available, 5), false, false, counted + Tr::trCount(u"minutes", 5), true, true},
        {daily(S::unknown), false, false, Tr::tr(u"home.daily.subtitle"), false, true},
    };
    for (const auto& r : rows) {
        // A callback is passed in for every row, so a result without onTap means that inputOf took
        // it away.
        const HomeFeatureTileInput in = DailyChallengeCard::inputOf(
            r.state, [] {}, r.loading, r.needsYear);
        // An empty expected subtitle stands for the loading state, so a row cannot ask for loading
        // and a text at once.
        EXPECT_EQ(in.loading, r.subtitle.isEmpty()) << r.subtitle.toStdString();
        if (!r.subtitle.isEmpty()) {
            EXPECT_EQ(in.subtitle, r.subtitle);
        }
        EXPECT_EQ(in.subtitleColor.has_value(), r.coloured) << r.subtitle.toStdString();
        // A tile is not tappable when its onTap function is empty. In this table that happens only
        // for an available challenge with no questions.
        EXPECT_EQ(bool(in.onTap), r.tappable) << r.subtitle.toStdString();
    }
}

TEST(DailyChallengeCardView, AnEmptyPoolIgnoresTaps) {
    int taps = 0;
    // The card does get a tap handler, but with zero questions it must not use it. The checks
    // cover both ways in: the mouse click and the keyboard focus.
    DailyChallengeCard card(
        daily(models::DailyStatus::available, 0), [&] { ++taps; }, false, false);
    card.resize(200, 160);
    card.show();
    QTest::mouseClick(&card, Qt::LeftButton, {}, card.rect().center());
    EXPECT_EQ(taps, 0);
    EXPECT_EQ(card.focusPolicy(), Qt::NoFocus);
}

TEST(PlannerCardText, TodayWinsOverUpcomingAndCategoriesFollowTheRemainder) {
    // The plural form follows the count's remainder by 100, as in Arabic: 103 leaves 3 and takes
    // "few" like 3 itself, 11 takes "many", and 100, which leaves 0, takes "many" too. The row 2
    // and 5 shows that upcoming items are not mentioned once there is something today.
    const struct {
        int today, upcoming;
        const char* key;
    } rows[] = {
        {0, 0, "home.planner.empty"},          {2, 5, "home.planner.today.two"},
        {0, 11, "home.planner.upcoming.many"}, {103, 1, "home.planner.today.few"},
        {1, 0, "home.planner.today.one"},      {0, 3, "home.planner.upcoming.few"},
        {100, 0, "home.planner.today.many"},
    };
    for (const auto& r : rows) {
        // The number in the text is the one its key speaks of: today's count if there is one, else
        // the upcoming count. In the row 0 and 0 it is 0, for the text of an empty planner.
        const qint64 n = r.today > 0 ? r.today : r.upcoming;
        EXPECT_EQ(PlannerCard::line({r.today, r.upcoming}),
                  Tr::tr(QString::fromLatin1(r.key), {{QStringLiteral("n"), n}}))
            << r.key;
    }
}

TEST(HomeInlineErrorView, OfflineLookOnlyForNetworkAndTimeout) {
    // Wraps the code in an exception_ptr, because isOffline is handed the stored failure of a
    // request and has to look inside it.
    const auto api = [](core::ApiErrorCode code) {
        return std::make_exception_ptr(core::ApiException(code));
    };
    EXPECT_TRUE(HomeInlineError::isOffline(api(core::ApiErrorCode::network)));
    EXPECT_TRUE(HomeInlineError::isOffline(api(core::ApiErrorCode::timeout)));
    EXPECT_FALSE(HomeInlineError::isOffline(api(core::ApiErrorCode::serverError)));
    // An exception that is no ApiException must be handled as well: it gets the ordinary look, and
    // its text comes from the shared errorText.
    const auto other = std::make_exception_ptr(std::runtime_error("boom"));
    int retries = 0;
    HomeInlineError card(
        QStringLiteral("Title"), other, [&] { ++retries; }, false);
    EXPECT_FALSE(card.offline());
    EXPECT_EQ(card.messageText()->text(), l10n::errorText(other));
    card.show();
    QTest::mouseClick(card.retryButton(), Qt::LeftButton);
    EXPECT_EQ(retries, 1);
}

TEST(HomeFeatureGridView, AnOddTileLeavesAnEmptyCellOfTheSameWidth) {
    QList<QWidget*> tiles;
    // Three tiles fill one row of two and leave one tile alone on the next, which is the case that
    // needs an empty cell. The subtitle of spaces is there for the last check: it must not reach
    // the accessible name.
    for (int i = 0; i < 3; ++i)
        tiles << new HomeFeatureTile({ui::MaterialIcon{QStringLiteral("quiz")}, homeHue(u"blue"),
                                      QStringLiteral("Tile %1").arg(i), QStringLiteral("   ")});
    HomeFeatureGrid grid(tiles);
    grid.resize(400, 400);
    grid.show();
    // Lets the pending layout work run; before that the widths compared below may not be final.
    QCoreApplication::processEvents();
    // ASSERT and not EXPECT, because the next line dereferences the cell and would crash the whole
    // run.
    ASSERT_NE(grid.emptyCell(), nullptr);
    EXPECT_EQ(grid.emptyCell()->width(), tiles[2]->width());
    EXPECT_EQ(tiles[0]->width(), tiles[1]->width());
    EXPECT_EQ(tiles[0]->accessibleName(), QStringLiteral("Tile 0")); // a blank subtitle
}

// --- The school-year section ----------------------------------------------------------------

TEST(HomeYearsRules, CardHeightFollowsTheTextScaleUpToTwice) {
    // The height is 172 plus 30 for each whole step of scale above 1, with the scale held between
    // 1 and 2: 1.5 gives 172 + 15 = 187, 3.0 counts as 2 and gives 202, and 0.8 counts as 1.
    EXPECT_EQ(HomeYearsSection::cardHeight(1.0), 172);
    EXPECT_EQ(HomeYearsSection::cardHeight(1.5), 187);
    EXPECT_EQ(HomeYearsSection::cardHeight(3.0), 202);
    EXPECT_EQ(HomeYearsSection::cardHeight(0.8), 172);
}

models::SchoolYear yearOf(qint64 id, qint64 units, qint64 lessons) {
    // Each year offers the single stream 31, the same one yearsView gives to a pupil who has a
    // year, so the stream can be found by its id.
    models::SchoolYear y = test::study::schoolYear(id, "Bac", {31});
    y.unitsCount = units;
    y.lessonsCount = lessons;
    return y;
}

HomeYearsView yearsView(QList<models::SchoolYear> years, std::optional<qint64> mine,
                        std::optional<double> progress) {
    HomeYearsView v;
    v.years = state::AsyncValue<QList<models::SchoolYear>>::data(std::move(years));
    // The stream is set only together with a year; a pupil without a year has neither.
    v.user = test::study::studyPupil(mine, mine ? std::optional<qint64>(31) : std::nullopt);
    v.progress = progress;
    return v;
}

TEST(HomeYearsRules, WhichCardShows) {
    // A view as constructed, with neither data nor an error, has to count as loading.
    HomeYearsView loading;
    EXPECT_EQ(HomeYearsSection::outcomeOf(loading).kind, HomeYearsKind::loading);
    HomeYearsView failed;
    failed.years = state::AsyncValue<QList<models::SchoolYear>>::error(
        std::make_exception_ptr(core::ApiException(core::ApiErrorCode::network)));
    EXPECT_EQ(HomeYearsSection::outcomeOf(failed).kind, HomeYearsKind::error);
    // An empty list is its own outcome and wins over the pupil's year 3, so nobody is asked to
    // choose from nothing.
    EXPECT_EQ(HomeYearsSection::outcomeOf(yearsView({}, 3, {})).kind, HomeYearsKind::empty);
    // A year the service no longer offers asks for a year.
    EXPECT_EQ(HomeYearsSection::outcomeOf(yearsView({yearOf(2, 4, 9)}, 3, {})).kind,
              HomeYearsKind::chooseYear);
    EXPECT_EQ(HomeYearsSection::outcomeOf(yearsView({yearOf(2, 4, 9)}, std::nullopt, {})).kind,
              HomeYearsKind::chooseYear);
    // The list says 4 units and the detail says 5, so the 5 found below proves that the detail
    // wins over the list entry once it is there.
    auto withDetail = yearsView({yearOf(3, 4, 9)}, 3, 0.25);
    withDetail.detail = yearOf(3, 5, 12);
    const HomeYearsOutcome found = HomeYearsSection::outcomeOf(withDetail);
    // The lines after this one dereference found.card, so a wrong kind has to end the test here.
    ASSERT_EQ(found.kind, HomeYearsKind::card);
    EXPECT_EQ(found.card->year.unitsCount, 5);
    EXPECT_EQ(found.card->streamName, QStringLiteral("Stream 31"));
    EXPECT_EQ(found.card->listId, 3);
}

TEST(HomeYearCardView, FooterAndLabelFollowPreparationAndProgress) {
    // Declared before the cards, so it is destroyed after them: each card is built on the graph's
    // context.
    test::home::HomeGraph graph;
    Lang en(u"en");
    const auto card = [&](qint64 units, std::optional<double> progress,
                          std::optional<QString> stream = std::nullopt) {
        HomeYearCardData d;
        d.year = yearOf(3, units, 20);
        // Five lines of name are more than either kind of card may show, so the line counts at the
        // end measure the card's own limit.
        d.year.name = QStringLiteral("one\ntwo\nthree\nfour\nfive");
        d.streamName = std::move(stream);
        d.progress = progress;
        return std::make_unique<detail::HomeYearCard>(*graph.context, d, 172, [] {});
    };
    using Footer = detail::HomeYearCard::Footer;
    // With no units the year is still being prepared, and this footer wins even though a progress
    // of 0.5 is given.
    const auto preparing = card(0, 0.5);
    EXPECT_EQ(preparing->footer(), Footer::preparing);
    EXPECT_TRUE(preparing->accessibleName().contains(Tr::tr(u"home.years.preparing")));
    EXPECT_EQ(preparing->metaText()->text(), Tr::trCount(u"units", 0));
    // A progress of 0.0 is a known value and shows "0%". Only a missing one, as in the next card,
    // leads to the browse footer, so the two must not be treated alike.
    const auto noLessons = card(4, 0.0);
    EXPECT_EQ(noLessons->footer(), Footer::progress);
    EXPECT_TRUE(noLessons->accessibleName().endsWith(QStringLiteral("Your progress 0%")));
    const auto noLibrary = card(4, std::nullopt);
    EXPECT_EQ(noLibrary->footer(), Footer::browse);
    EXPECT_TRUE(noLibrary->accessibleName().endsWith(Tr::trCount(u"lessons", 20)));
    noLibrary->resize(380, 172);
    // The name may take four lines while there is no stream, but only two on the card below, where
    // the stream needs room as well.
    EXPECT_EQ(noLibrary->nameText()->layoutAt(200).lines, 4);
    const auto streamed = card(4, std::nullopt, QStringLiteral("Sciences"));
    EXPECT_EQ(streamed->nameText()->layoutAt(200).lines, 2);
    EXPECT_TRUE(streamed->accessibleName().startsWith(QStringLiteral("one")));
}

} // namespace
} // namespace orva::features::home
