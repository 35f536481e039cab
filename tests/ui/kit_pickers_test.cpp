// The date and time pickers: limits, answers, keyboard, and the calendar of each language.

#include "app_fonts_fixture.h"
#include "brand_guard.h"
#include "task_collect.h"

#include "l10n/tr.h"
#include "ui/kit/date_picker.h"
#include "ui/kit/kit_button.h"
#include "ui/kit/time_picker.h"
#include "ui/theme/app_theme.h"
#include "ui/widgets/live_change.h"
#include "ui/widgets/modal_route.h"
#include "ui/widgets/theme_lookup.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QTest>
#include <QTextLayout>

#include <gtest/gtest.h>

#include <optional>

namespace orva::ui {
namespace {

using test::collect;

// A box that was never laid out has a null layout and reads as an empty string, so a check on it
// fails with a plain mismatch instead of a crash.
QString textOf(const TextBox& box) {
    return box.layout ? box.layout->text() : QString();
}

// The pointer leads into s.cells, so it dies with the state it was found in. With a temporary
// state it may be used within the same expression, as in cellOf(card->state(), date)->rect, but
// not kept for the next statement. A date without a cell gives null, which callers that
// dereference at once rely on not getting.
const CalendarCell* cellOf(const DatePickerState& s, const QDate& date) {
    for (const CalendarCell& c : s.cells)
        if (c.date == date)
            return &c;
    return nullptr;
}

// A shown window with motion reduced, so routes open and close at once.
class KitPickers : public BrandGuard {
protected:
    QWidget window;
    // Motion is reduced before a route can open, because the tests look for the card right after
    // opening it and count the routes right after closing, with no wait between.
    void SetUp() override {
        BrandGuard::SetUp();
        core::AppMotion::setUserReduced(true);
        window.resize(400, 720);
        window.show();
    }
    // The last route is the topmost one. Null stands both for no open route and for a route whose
    // content is another kind of card, so callers assert on it before going on.
    template <class Card> Card* openCard() {
        const auto routes = ModalRoute::routesOf(&window);
        return routes.isEmpty() ? nullptr : qobject_cast<Card*>(routes.last()->content());
    }
    // The rect is in the card's own coordinates, as the state gives it. A real click goes through
    // the card's hit testing, so a disabled cell or a spent arrow can show that it ignores it.
    void tap(QWidget* card, const QRectF& rect) {
        QTest::mouseClick(card, Qt::LeftButton, {}, rect.center().toPoint());
    }
};

// The limits cut into two neighbouring months, March from the 10th and April up to the 20th, so
// both ends lie one step of the arrows apart and each month shown has days outside the limits.
const DatePickerOptions kSpring{.initial = QDate(2025, 3, 15),
                                .first = QDate(2025, 3, 10),
                                .last = QDate(2025, 4, 20),
                                .current = QDate(2025, 3, 12)};

TEST_F(KitPickers, DaysOutsideTheLimitsCannotBeChosenAndNavigationStopsThere) {
    const l10n::ScopedLanguage fr(u"fr");
    openDatePicker(&window, kSpring);
    auto* card = openCard<DatePickerCard>();
    ASSERT_NE(card, nullptr);

    const auto state = card->state(); // a value: keep it while its cell is read
    // The day before the first allowed one still has a cell, since its month is shown; it is there
    // but disabled.
    const CalendarCell* before = cellOf(state, QDate(2025, 3, 9));
    ASSERT_NE(before, nullptr);
    EXPECT_FALSE(before->enabled);
    tap(card, before->rect);
    EXPECT_EQ(card->selected(), QDate(2025, 3, 15));
    // The limits are inclusive: the 10th itself can be taken, while the tap on the 9th left the
    // initial 15th selected.
    tap(card, cellOf(card->state(), QDate(2025, 3, 10))->rect);
    EXPECT_EQ(card->selected(), QDate(2025, 3, 10));
    // One day past the last is refused by the call as well as by the mouse, and the result tells
    // the caller so.
    EXPECT_FALSE(card->select(QDate(2025, 4, 21)));

    // The previous arrow is spent in the first month, the next one in the last.
    EXPECT_FALSE(card->state().previousEnabled);
    tap(card, card->state().previous);
    EXPECT_EQ(card->shownMonth(), QDate(2025, 3, 1));
    // The first tap goes from March to April. The second lands on an arrow that is spent by then
    // and must leave April in place.
    tap(card, card->state().next);
    tap(card, card->state().next);
    EXPECT_EQ(card->shownMonth(), QDate(2025, 4, 1));
    EXPECT_FALSE(card->state().nextEnabled);
    EXPECT_FALSE(cellOf(card->state(), QDate(2025, 4, 21))->enabled);

    // The keyboard stops at the last day, whatever the step.
    card->select(QDate(2025, 4, 18));
    // From the 18th, Down would reach the 25th and is held at the 20th. The next two keys start
    // from the limit itself, where a month or a day further must change nothing.
    for (const auto key : {Qt::Key_Down, Qt::Key_PageDown, Qt::Key_Right}) {
        QTest::keyClick(card, key);
        EXPECT_EQ(card->selected(), QDate(2025, 4, 20)) << key;
    }
    QTest::keyClick(card, Qt::Key_Escape);

    // An initial day outside the limits opens on the nearest one.
    DatePickerOptions early = kSpring;
    early.initial = QDate(2024, 12, 25);
    // The card is built here without a window or a route, which shows that the initial day is
    // brought within the limits by the constructor and not by the opening.
    EXPECT_EQ(DatePickerCard(early).selected(), QDate(2025, 3, 10));
}

TEST_F(KitPickers, OkAnswersTheSelectedDayEveryWayOfCancellingAnswersNone) {
    enum class Way { ok, enter, cancel, escape, outside };
    for (const Way way : {Way::ok, Way::enter, Way::cancel, Way::escape, Way::outside}) {
        // The outer optional tells whether the dialog has answered, the inner one what it
        // answered. With a single optional, a dialog still waiting would look the same as a
        // cancelled one.
        std::optional<std::optional<QDate>> answer;
        // collect gets the address of answer, so answer is declared before the task and outlives
        // it.
        auto task = collect(showAppDatePicker(&window, kSpring), &answer);
        auto* card = openCard<DatePickerCard>();
        ASSERT_NE(card, nullptr);
        // The 20th differs from the initial 15th, so the accepting ways prove that the tap counted
        // and the cancelling ways that a changed choice is dropped.
        tap(card, cellOf(card->state(), QDate(2025, 3, 20))->rect);
        switch (way) {
        case Way::ok:
            QTest::mouseClick(card->okButton(), Qt::LeftButton);
            break;
        case Way::enter:
            QTest::keyClick(card, Qt::Key_Return);
            break;
        case Way::cancel:
            QTest::mouseClick(card->cancelButton(), Qt::LeftButton);
            break;
        case Way::escape:
            QTest::keyClick(card, Qt::Key_Escape);
            break;
        case Way::outside:
            // This click goes to the barrier widget itself, near its corner, and not to the card.
            QTest::mouseClick(ModalRoute::routesOf(&window).last()->barrier(), Qt::LeftButton, {},
                              QPoint(4, 4));
            break;
        }
        ASSERT_TRUE(answer) << int(way);
        const bool picked = way == Way::ok || way == Way::enter;
        EXPECT_EQ(*answer, picked ? std::optional(QDate(2025, 3, 20)) : std::nullopt) << int(way);
        // Each way must also take the route away; the next pass then finds its own card as the
        // last route, not one left from this pass.
        EXPECT_TRUE(ModalRoute::routesOf(&window).isEmpty());
    }
}

TEST_F(KitPickers, ArrowsFollowTheLineSoLeftIsTheNextDayRightToLeft) {
    struct Case {
        const char16_t* language;
        Qt::LayoutDirection direction;
        int left, right; // days moved
    };
    // With the whole year allowed, no move below meets a limit. From 15 March, Left gives the 16th
    // in Arabic and the 14th in French and English.
    for (const Case c : {Case{u"ar", Qt::RightToLeft, 1, -1}, Case{u"fr", Qt::LeftToRight, -1, 1},
                         Case{u"en", Qt::LeftToRight, -1, 1}}) {
        const l10n::ScopedLanguage language(c.language);
        // Language and direction are set separately, and both before the card is opened.
        window.setLayoutDirection(c.direction);
        openDatePicker(&window, {.initial = QDate(2025, 3, 15),
                                 .first = QDate(2025, 1, 1),
                                 .last = QDate(2025, 12, 31)});
        auto* card = openCard<DatePickerCard>();
        ASSERT_NE(card, nullptr);
        const QDate start = card->selected();
        QTest::keyClick(card, Qt::Key_Left);
        EXPECT_EQ(card->selected(), start.addDays(c.left))
            << QString::fromUtf16(c.language).toStdString();
        card->select(start);
        QTest::keyClick(card, Qt::Key_Right);
        EXPECT_EQ(card->selected(), start.addDays(c.right));
        card->select(start);
        QTest::keyClick(card, Qt::Key_Up);
        // Up is a week back in both directions, 15 to 8 March: mirroring turns the columns round,
        // not the rows.
        EXPECT_EQ(card->selected(), start.addDays(-7));
        // The selection is not put back first, so the month is counted from 8 March and ends on 8
        // April.
        QTest::keyClick(card, Qt::Key_PageDown);
        EXPECT_EQ(card->selected(), start.addDays(-7).addMonths(1));
        QTest::keyClick(card, Qt::Key_Escape);
    }
}

// Tab goes round the grid and the two buttons, both ways, and never leaves the dialog; the
// grid shows the ring round the selected day while the keys act on it.
TEST_F(KitPickers, TabGoesRoundTheGridAndTheButtonsAndTheGridShowsTheRing) {
    // This button holds the focus before the dialog opens, so the last check can tell whether
    // closing gives the focus back to where it was.
    auto* below = new KitButton(ButtonKind::filled, &window);
    below->show();
    QApplication::setActiveWindow(&window);
    // Without an active window QApplication::focusWidget() can be null, and the key helper below
    // would have no widget to send to.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    below->setFocus(Qt::TabFocusReason);
    openDatePicker(&window, kSpring);
    auto* card = openCard<DatePickerCard>();
    ASSERT_NE(card, nullptr);
    ASSERT_EQ(QApplication::focusWidget(), card);
    // The key goes to whichever widget has the focus at that moment, not to a fixed one, so a run
    // of calls follows the focus from stop to stop. The result is the widget focused afterwards.
    const auto tab = [](Qt::Key key) {
        QTest::keyClick(QApplication::focusWidget(), key);
        return QApplication::focusWidget();
    };
    QList<QWidget*> forward;
    // There are three stops, so three steps must end on the card again; a fourth stop or a way out
    // of the dialog would break the list.
    for (int i = 0; i < 3; ++i)
        forward << tab(Qt::Key_Tab);
    EXPECT_EQ(forward, (QList<QWidget*>{card->cancelButton(), card->okButton(), card}));
    EXPECT_TRUE(card->state().ring.has_value());
    const QRectF selected = cellOf(card->state(), QDate(2025, 3, 15))->rect;
    // The ring's exact outline is left open: it has to touch the selected day's cell, not to match
    // it.
    EXPECT_TRUE(card->state().ring->intersects(selected));
    QList<QWidget*> back;
    for (int i = 0; i < 3; ++i)
        back << tab(Qt::Key_Backtab);
    EXPECT_EQ(back, (QList<QWidget*>{card->okButton(), card->cancelButton(), card}));
    tab(Qt::Key_Tab);
    EXPECT_FALSE(card->state().ring.has_value()); // the ring is the focus's only
    // The focus is on the cancel button by now, so Escape has to close the dialog from there too,
    // not just from the grid.
    tab(Qt::Key_Escape);
    EXPECT_EQ(QApplication::focusWidget(), below);
}

TEST_F(KitPickers, WeeksStartOnTheFirstWeekdayOfTheLanguageAndTheGridMirrors) {
    struct Case {
        const char16_t* language;
        Qt::DayOfWeek first;
        Qt::LayoutDirection direction;
        // Counted from the start edge, which is the right one in Arabic. Saturday comes sixth in a
        // week from Monday, hence 5, and last in a week from Sunday, hence 6.
        int columnOfSaturday;
    };
    const AppTheme& theme = themeOf(nullptr);
    // 1 March 2025 is a Saturday.
    for (const Case c : {Case{u"ar", Qt::Saturday, Qt::RightToLeft, 0},
                         Case{u"fr", Qt::Monday, Qt::LeftToRight, 5},
                         Case{u"en", Qt::Sunday, Qt::LeftToRight, 6}}) {
        const QString language = QString::fromUtf16(c.language);
        EXPECT_EQ(firstWeekdayOf(language), c.first) << language.toStdString();
        // The values are given by position, so a field added or moved in DatePickerInput changes
        // what they mean here.
        DatePickerInput in{QDate(2025, 1, 1),
                           QDate(2025, 12, 31),
                           QDate(2025, 3, 15),
                           QDate(2025, 3, 1),
                           std::nullopt,
                           false,
                           2025,
                           language,
                           QString()};
        // The layout is a plain function of width, input, direction and theme, so the grid can be
        // measured without a widget.
        const DatePickerState s = layoutDatePicker(340, in, c.direction, theme);
        ASSERT_EQ(s.weekdays.size(), 7);
        EXPECT_EQ(textOf(s.weekdays[0].label), weekdayLetterOf(c.first, language));
        const QRectF body = s.frame.body;
        const qreal column = body.width() / 7;
        // The gap is taken from the edge where a line starts: right edge to right edge in Arabic,
        // left to left otherwise. The first cell is the 1st of the month, so in French it must lie
        // five sevenths of the body's width from the left.
        const qreal fromStart = c.direction == Qt::RightToLeft
                                    ? body.right() - s.cells[0].rect.right()
                                    : s.cells[0].rect.left() - body.left();
        EXPECT_NEAR(fromStart, c.columnOfSaturday * column, 0.01) << language.toStdString();
        // The first column heads the start edge.
        EXPECT_NEAR(s.weekdays[0].rect.center().x(),
                    c.direction == Qt::RightToLeft ? body.right() - column / 2
                                                   : body.left() + column / 2,
                    0.01);
    }
}

// Which way a painted chevron points: its tip (the ink of its middle rows) lies past its arms
// (the ink of its top rows). Ink is what differs from `ground`. +1 right, -1 left, 0 no ink.
int chevronWay(const QImage& image, const QRectF& box, QRgb ground) {
    // Gives the mean column of the ink in the rows from top up to, not including, bottom. No ink
    // gives an empty result, which a mean of 0 could not be told from. The box must lie inside the
    // image, as the pixels are read without a bounds check.
    const auto inkX = [&](int top, int bottom) {
        qreal sum = 0, weight = 0;
        for (int y = top; y < bottom; ++y)
            for (int x = qFloor(box.left()); x < qCeil(box.right()); ++x) {
                const QRgb c = image.pixel(x, y);
                // The four channel differences are added up, alpha included, so even black ink
                // shows on a transparent ground: an opaque black pixel scores 255 against 0.
                const int d = qAbs(qRed(c) - qRed(ground)) + qAbs(qGreen(c) - qGreen(ground)) +
                              qAbs(qBlue(c) - qBlue(ground)) + qAbs(qAlpha(c) - qAlpha(ground));
                // Faint pixels, such as the soft edges of a stroke, are left out so that they
                // don't pull the mean.
                if (d < 96)
                    continue;
                sum += x;
                weight += 1;
            }
        return weight > 0 ? std::optional<qreal>(sum / weight) : std::nullopt;
    };
    // For a box from 0 to 48 the tip is read in rows 23 and 24 and the arms in rows 0 to 18. The
    // two bands must not overlap, or their means would draw together.
    const int mid = qRound(box.center().y());
    const auto tip = inkX(mid - 1, mid + 1);
    const auto arms = inkX(qFloor(box.top()), qFloor(box.top() + box.height() * 0.4));
    if (!tip || !arms)
        return 0;
    return *tip > *arms ? 1 : -1;
}

// Previous points back and next forward in the reading direction: left and right in French,
// right and left in Arabic.
TEST_F(KitPickers, MonthChevronsPointBackAndForwardInEachDirection) {
    test::ensureAppFonts();
    const AppTheme& theme = themeOf(nullptr);
    // The language stays empty here and is filled in for each case below.
    DatePickerInput in{QDate(2025, 1, 1),
                       QDate(2025, 12, 31),
                       QDate(2025, 3, 15),
                       QDate(2025, 3, 1),
                       std::nullopt,
                       false,
                       2025,
                       QString(),
                       QString()};
    struct Case {
        const char16_t* language;
        Qt::LayoutDirection direction;
        int previous, next;
    };
    for (const Case c :
         {Case{u"fr", Qt::LeftToRight, -1, 1}, Case{u"ar", Qt::RightToLeft, 1, -1}}) {
        in.language = QString::fromUtf16(c.language);
        DatePickerState s = layoutDatePicker(340, in, c.direction, theme);
        // The state is a copy that can be changed before painting; both arrows are switched on so
        // that neither is drawn as spent.
        s.previousEnabled = s.nextEnabled = true;
        s.frame.surface = Qt::transparent; // only the chevrons' ink in their boxes
        QImage image(340, qCeil(s.frame.body.bottom()) + 40, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter p(&image);
        // No widget stands behind an image to give the painter its direction, so it is set by hand
        // to match the layout.
        p.setLayoutDirection(c.direction);
        paintDatePicker(p, s);
        p.end();
        SCOPED_TRACE(in.language.toStdString());
        // The ground is 0, the transparent fill. French expects -1 for previous and 1 for next,
        // Arabic the reverse.
        EXPECT_EQ(chevronWay(image, s.previous, 0), c.previous);
        EXPECT_EQ(chevronWay(image, s.next, 0), c.next);
    }
}

// The same on the open card, as the window draws it.
TEST_F(KitPickers, TheOpenCardsChevronsPointBackAndForward) {
    test::ensureAppFonts();
    struct Case {
        const char16_t* language;
        Qt::LayoutDirection direction;
        int previous, next;
    };
    for (const Case c :
         {Case{u"fr", Qt::LeftToRight, -1, 1}, Case{u"ar", Qt::RightToLeft, 1, -1}}) {
        SCOPED_TRACE(QString::fromUtf16(c.language).toStdString());
        const l10n::ScopedLanguage scope(c.language);
        window.setLayoutDirection(c.direction);
        DatePickerOptions options = kSpring;
        options.first = QDate(2025, 1, 1); // both arrows usable
        options.last = QDate(2025, 12, 31);
        openDatePicker(&window, options);
        auto* card = openCard<DatePickerCard>();
        ASSERT_NE(card, nullptr);
        const DatePickerState s = card->state();
        ASSERT_TRUE(s.previousEnabled && s.nextEnabled);
        // The boxes of the state are used as pixel positions in this image, which holds while one
        // logical pixel is one image pixel.
        const QImage image = card->grab().toImage().convertToFormat(QImage::Format_ARGB32);
        // The card has an opaque surface, so the ground is sampled from it, in the middle column
        // and level with the top of the arrow. That pixel has to be bare surface, since the whole
        // box is compared with it.
        const QRgb ground =
            image.pixel(s.frame.body.center().toPoint().x(), qRound(s.previous.top()));
        EXPECT_EQ(chevronWay(image, s.previous, ground), c.previous);
        EXPECT_EQ(chevronWay(image, s.next, ground), c.next);
        QTest::keyClick(card, Qt::Key_Escape);
        // Lets the events posted by the closing run before the next pass turns the window round.
        QCoreApplication::processEvents();
    }
}

TEST_F(KitPickers, ArabicUsesAlgerianMonthNamesAndDigitsZeroToNine) {
    EXPECT_EQ(monthNameOf(1, u"ar"), QString::fromUtf8("جانفي"));
    EXPECT_EQ(monthNameOf(7, u"ar"), QString::fromUtf8("جويلية"));
    // QChar::isDigit() also accepts the digits of other scripts, such as the Arabic-Indic ones, so
    // a digit outside 0 to 9 is what gives a wrong text away. Letters pass.
    const auto westernOnly = [](const QString& text) {
        for (const QChar ch : text)
            if (ch.isDigit() && (ch < u'0' || ch > u'9'))
                return false;
        return true;
    };
    // The 2020 starts a page of twenty years counted from 1940 (1940 + 4 × 20), for the pass that
    // shows the years.
    DatePickerInput in{QDate(1940, 1, 1),
                       QDate(2025, 12, 31),
                       QDate(2025, 3, 27),
                       QDate(2025, 3, 1),
                       std::nullopt,
                       false,
                       2020,
                       QStringLiteral("ar"),
                       QString()};
    const AppTheme& theme = themeOf(nullptr);
    // The same input is laid out as days and then as years; the headline and the month label must
    // hold in both.
    for (const bool years : {false, true}) {
        in.years = years;
        const DatePickerState s = layoutDatePicker(340, in, Qt::RightToLeft, theme);
        EXPECT_TRUE(westernOnly(textOf(s.headline))) << textOf(s.headline).toStdString();
        EXPECT_TRUE(textOf(s.headline).contains(QStringLiteral("27")));
        EXPECT_TRUE(textOf(s.monthLabel).endsWith(QStringLiteral("2025")));
        // Labels carry no leading zero: the first of the month reads 1, not 01. In the year grid
        // the cell's date counts by its year alone.
        for (const CalendarCell& c : s.cells)
            EXPECT_EQ(textOf(c.label), QString::number(years ? c.date.year() : c.date.day()));
    }
}

TEST_F(KitPickers, TheYearGridJumpsYearsKeepingTheDayWithinTheLimits) {
    openDatePicker(
        &window,
        {.initial = QDate(2009, 2, 28), .first = QDate(1940, 1, 1), .last = QDate(2025, 6, 14)});
    auto* card = openCard<DatePickerCard>();
    ASSERT_NE(card, nullptr);
    tap(card, card->state().monthButton);
    ASSERT_TRUE(card->showsYears());
    // Pages of twenty years from 1940: 2009 is on 2000..2019.
    EXPECT_EQ(card->state().cells.first().date.year(), 2000);
    // While the years are shown, the arrow turns a page of twenty instead of a month.
    tap(card, card->state().next);
    const DatePickerState last = card->state();
    EXPECT_EQ(last.cells.last().date.year(), 2025); // nothing after the last year
    EXPECT_FALSE(last.nextEnabled);
    // Taking 2025 keeps 28 February, which lies before the last day, 14 June, and goes back to the
    // days of that month.
    tap(card, last.cells.last().rect);
    EXPECT_FALSE(card->showsYears());
    EXPECT_EQ(card->selected(), QDate(2025, 2, 28));
    EXPECT_EQ(card->shownMonth(), QDate(2025, 2, 1));

    // The keyboard moves by years in the grid; Enter takes the year and shows its days.
    card->toggleYears();
    QTest::keyClick(card, Qt::Key_Right);
    EXPECT_EQ(card->selected(), QDate(2025, 6, 14)); // a year on, held at the last day
    // A row holds four years, so Up goes from 2025 to 2021. The day stays 14 June: once held at
    // the limit, it is the new starting point and February is not remembered.
    QTest::keyClick(card, Qt::Key_Up);
    EXPECT_EQ(card->selected(), QDate(2021, 6, 14));
    // In the day grid this key accepts and closes the dialog; in the year grid it just returns to
    // the days.
    QTest::keyClick(card, Qt::Key_Return);
    EXPECT_FALSE(card->showsYears());
    EXPECT_EQ(ModalRoute::routesOf(&window).size(), 1); // still open
}

TEST_F(KitPickers, TextsFollowTheLanguageWhileOpen) {
    l10n::ScopedLanguage fr(u"fr");
    openDatePicker(&window, kSpring);
    auto* card = openCard<DatePickerCard>();
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->okButton()->text(), QStringLiteral("OK"));
    EXPECT_EQ(textOf(card->state().monthLabel), QStringLiteral("mars 2025"));
    // The language is set first and broadcast afterwards. The card opened in French must then
    // renew its buttons and its month label in place, without being reopened.
    l10n::Tr::setLanguage(u"ar");
    broadcastLanguageChange();
    EXPECT_EQ(card->okButton()->text(), l10n::Tr::tr(u"common.ok"));
    EXPECT_EQ(card->cancelButton()->text(), l10n::Tr::tr(u"common.cancel"));
    EXPECT_EQ(textOf(card->state().monthLabel), QString::fromUtf8("مارس 2025"));
}

TEST_F(KitPickers, TimeIsPickedOnTheTwentyFourHourClock) {
    l10n::ScopedLanguage en(u"en");
    std::optional<std::optional<QTime>> answer;
    // Starting at 23 puts the hour at the end of its range, where one step up has to wrap.
    auto task = collect(showAppTimePicker(&window, {.initial = QTime(23, 0)}), &answer);
    auto* card = openCard<TimePickerCard>();
    ASSERT_NE(card, nullptr);
    TimePickerState s = card->state();
    ASSERT_EQ(s.cells.size(), 24);
    // The cells come in the order of the hours, with two digits each, so an index below is the
    // hour itself.
    for (int h = 0; h < 24; ++h)
        EXPECT_EQ(textOf(s.cells[h].label), QStringLiteral("%1").arg(h, 2, 10, QLatin1Char('0')));
    EXPECT_EQ(textOf(s.hourLabel), QStringLiteral("23"));

    QTest::keyClick(card, Qt::Key_Up); // round the clock
    EXPECT_EQ(card->time(), QTime(0, 0));
    // The state was copied before the key was pressed; its rects still serve because the hour
    // cells keep their places when the time changes.
    tap(card, s.cells[17].rect);
    EXPECT_EQ(card->time(), QTime(17, 0));
    EXPECT_EQ(card->field(), TimeField::minute); // an hour picked, the minutes come next
    // The state is taken again, since the cells now stand for minutes in steps of five: index 9 is
    // 45.
    s = card->state();
    ASSERT_EQ(s.cells.size(), 12);
    tap(card, s.cells[9].rect);
    // The keys move by single minutes, finer than the cells: 45 becomes 44.
    QTest::keyClick(card, Qt::Key_Down);
    EXPECT_EQ(card->time(), QTime(17, 44));
    // Left goes back to the hours, so the next Down takes 17 to 16 and leaves the minutes at 44.
    QTest::keyClick(card, Qt::Key_Left);
    QTest::keyClick(card, Qt::Key_Down);
    EXPECT_EQ(card->time(), QTime(16, 44));
    QTest::keyClick(card, Qt::Key_Enter);
    ASSERT_TRUE(answer);
    EXPECT_EQ(*answer, QTime(16, 44));

    // Emptied so that the first dialog's answer can't pass for the second one's.
    answer.reset();
    auto cancelled = collect(showAppTimePicker(&window, {.initial = QTime(8, 30)}), &answer);
    card = openCard<TimePickerCard>();
    // The time is changed before cancelling, so the empty answer shows that the change was
    // dropped.
    QTest::keyClick(card, Qt::Key_Up);
    QTest::mouseClick(card->cancelButton(), Qt::LeftButton);
    ASSERT_TRUE(answer);
    EXPECT_EQ(*answer, std::nullopt);
}

} // namespace
} // namespace orva::ui
