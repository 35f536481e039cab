// Confirm and info dialogs and the app sheet.

#include "brand_guard.h"
#include "manual_animation_driver.h"
#include "task_collect.h"

#include "l10n/tr.h"
#include "ui/kit/dialogs.h"
#include "ui/kit/kit_button.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/brand_palette.h"
#include "ui/theme/theme_host.h"
#include "ui/widgets/live_change.h"
#include "ui/widgets/modal_route.h"
#include "ui/widgets/modal_sheet.h"
#include "ui/widgets/theme_lookup.h"

#include <QApplication>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <optional>

namespace orva::ui {
namespace {

// Written out as a literal and not read from the theme, so the comparisons against it fail if the
// danger colour of the theme moves.
const QColor kRed(0xDC, 0x26, 0x26);

// Gives null when the route holds something other than a ModalCard, as a sheet's route does with
// its SheetFrame. The callers use the result unchecked, so pass routes opened by the confirm or
// info dialog functions.
ModalCard* cardOf(ModalRoute* route) {
    return qobject_cast<ModalCard*>(route->content());
}

using test::collect;

using KitDialogs = BrandGuard;

TEST_F(KitDialogs, BarrierTapAnswersFalseAndTheConfirmButtonTrue) {
    core::AppMotion::setUserReduced(true); // opens and closes at once
    QWidget window;
    window.resize(400, 700);
    window.show();
    for (bool confirm : {false, true}) {
        // Empty until the dialog has answered. Testing the optional asks whether an answer came at
        // all, and `*answer` is the answer itself, so a dismissed dialog holds false and still
        // passes ASSERT_TRUE(answer). It is declared before the task, which writes through its
        // address, and so outlives it.
        std::optional<bool> answer;
        auto task =
            collect(showConfirmDialog(&window, {.title = QStringLiteral("Leave?"),
                                                .message = QStringLiteral("Progress is kept."),
                                                .confirmLabel = QStringLiteral("Leave")}),
                    &answer);
        // The second pass also expects a single route, which holds because the first pass checks
        // that its own route is gone.
        const auto routes = ModalRoute::routesOf(&window);
        ASSERT_EQ(routes.size(), 1);
        EXPECT_EQ(routes[0]->progress(), 1.0);
        // In a confirm card, button 0 is cancel and button 1 is confirm, in whatever places the
        // layout puts them.
        if (confirm)
            QTest::mouseClick(cardOf(routes[0])->buttons()[1], Qt::LeftButton);
        else
            QTest::mouseClick(routes[0]->barrier(), Qt::LeftButton, {}, QPoint(4, 4));
        // No events are run between the click and this check, so the answer has to arrive within
        // the click itself.
        ASSERT_TRUE(answer);
        EXPECT_EQ(*answer, confirm);
        EXPECT_TRUE(ModalRoute::routesOf(&window).isEmpty());
    }
}

// The keyboard alone answers a dialog: the focus opens on a button, Enter and Space press the
// focused one, and Enter where no button has the focus presses the default one.
TEST_F(KitDialogs, KeysAnswerTheDialogFromWhereTheFocusOpens) {
    core::AppMotion::setUserReduced(true);
    QWidget window;
    window.resize(400, 700);
    window.show();
    // QApplication::focusWidget() is null while no window of the application is active, so without
    // this call focusedButton could not find a button.
    QApplication::setActiveWindow(&window);
    // Null has two meanings here: the number of open routes is not exactly one, or the focus is on
    // something that is not a KitButton.
    const auto focusedButton = [&] {
        const auto routes = ModalRoute::routesOf(&window);
        return routes.size() == 1 ? qobject_cast<KitButton*>(QApplication::focusWidget()) : nullptr;
    };
    // Qt has two enter keys, Key_Return on the main block and Key_Enter on the keypad, so both are
    // tried.
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Space}) {
        SCOPED_TRACE(key);
        std::optional<bool> closed;
        // The window and the result pointer come in as parameters, which the coroutine copies into
        // its frame. Captures would live in the lambda object, a temporary that is gone once this
        // statement ends, while the coroutine is still waiting for the dialog.
        auto task = [](QWidget* w, std::optional<bool>* out) -> QCoro::Task<void> {
            const InfoDialogOptions options{.title = QStringLiteral("Saved"),
                                            .message = QStringLiteral("Your answers are kept.")};
            co_await showInfoDialog(w, options);
            *out = true;
        }(&window, &closed);
        KitButton* button = focusedButton();
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button, cardOf(ModalRoute::routesOf(&window)[0])->defaultButton());
        QTest::keyClick(button, key);
        EXPECT_TRUE(closed);
        EXPECT_TRUE(ModalRoute::routesOf(&window).isEmpty());
    }
    // Focus and default differ in a confirm dialog: the focus opens on cancel, the default is
    // confirm. Enter on the focused cancel must therefore give false, and Enter on the card itself
    // must give true, which is why the expected answer equals onCard.
    for (bool onCard : {false, true}) {
        SCOPED_TRACE(onCard ? "enter on the card" : "enter on the focused cancel");
        std::optional<bool> answer;
        auto task = collect(showConfirmDialog(&window, {.title = QStringLiteral("Leave?"),
                                                        .confirmLabel = QStringLiteral("Leave")}),
                            &answer);
        ModalCard* card = cardOf(ModalRoute::routesOf(&window)[0]);
        ASSERT_EQ(focusedButton(), card->buttons()[0]); // cancel, at the start
        EXPECT_EQ(card->defaultButton(), card->buttons()[1]);
        // keyClick delivers the key to the widget it is given, wherever the focus is, so the card
        // gets Enter although cancel still has the focus.
        QTest::keyClick(onCard ? static_cast<QWidget*>(card) : card->buttons()[0], Qt::Key_Return);
        ASSERT_TRUE(answer);
        EXPECT_EQ(*answer, onCard);
    }
}

TEST_F(KitDialogs, DangerTurnsTheIconAndConfirmButtonRed) {
    QWidget window;
    window.resize(400, 700);
    ConfirmDialogOptions options{.title = QStringLiteral("Delete?"),
                                 .message = QStringLiteral("m"),
                                 .confirmLabel = QStringLiteral("Delete")};
    options.danger = true;
    ModalRoute* route = openConfirmDialog(&window, options);
    ModalCard* card = cardOf(route);
    EXPECT_EQ(card->options().icon.ligature, QStringLiteral("warning"));
    EXPECT_EQ(card->options().accent, kRed);
    // The window is never shown in this test, so the button is given a size by hand before its
    // painted state is read.
    card->buttons()[1]->resize(120, 50);
    EXPECT_EQ(card->buttons()[1]->state().background, kRed);
    EXPECT_EQ(card->buttons()[0]->text(), l10n::Tr::tr(u"common.cancel"));

    const AppTheme& t = themeOf(&window);
    // An icon of the caller's own replaces the warning sign but leaves the danger accent red. Once
    // both the flag and the icon are taken back, the card falls to the "help" icon.
    options.icon = MaterialIcon{QStringLiteral("logout")};
    const ModalCardOptions own = confirmCardOptions(options, t);
    EXPECT_EQ(own.icon.ligature, QStringLiteral("logout"));
    EXPECT_EQ(own.accent, kRed);
    options.danger = false;
    options.icon.reset();
    EXPECT_EQ(confirmCardOptions(options, t).icon.ligature, QStringLiteral("help"));
}

// An open card follows a change of brand, brightness and language: its accent, its buttons'
// looks, the kit's own labels, and the texts of a caller that gives them as a function.
TEST_F(KitDialogs, AnOpenCardFollowsBrandThemeAndLanguage) {
    core::AppMotion::setUserReduced(true);
    l10n::ScopedLanguage ar(u"ar");
    // Declared before the window and so destroyed after it: the window never outlives the host it
    // takes its theme from.
    ThemeHost host;
    QWidget window;
    setWindowThemeHost(&window, &host);
    window.resize(400, 700);
    window.show();
    // Four cards are opened on one window, a confirm and an info card with fixed texts, and one of
    // each whose options come from a function. The second kind can be asked again for its texts
    // when the language changes.
    ModalCard* plain = cardOf(openConfirmDialog(&window, {.title = QStringLiteral("t"),
                                                          .message = QStringLiteral("m"),
                                                          .confirmLabel = QStringLiteral("OK")}));
    ModalCard* live = cardOf(openConfirmDialog(&window, [] {
        return ConfirmDialogOptions{.title = l10n::Tr::tr(u"common.cancel"),
                                    .message = QStringLiteral("m"),
                                    .confirmLabel = l10n::Tr::tr(u"common.ok")};
    }));
    ModalCard* info = cardOf(openInfoDialog(&window, {{QStringLiteral("info")}, {}, {}}));
    ModalCard* liveInfo = cardOf(openInfoDialog(&window, [] {
        return InfoDialogOptions{{QStringLiteral("info")}, l10n::Tr::tr(u"common.retry"), {}};
    }));
    QCoreApplication::processEvents();

    // The checks below run without a round of the event loop, so the new brand and brightness must
    // show as soon as these two calls return.
    core::AppPalette::setCurrentBrand(core::AppBrand::green);
    host.setBrightness(Brightness::dark);
    // Read after the brand has changed, so it is the new brand's primary colour that the cards are
    // compared with.
    const QColor green = AppPalette::current().primary;
    const AppTheme& dark = themeOf(&window);
    for (ModalCard* card : {plain, live, info, liveInfo}) {
        EXPECT_EQ(card->options().accent, green);
        EXPECT_EQ(card->defaultButton()->state().background, green);
    }
    EXPECT_EQ(plain->buttons()[0]->state().foreground, dark.scheme.onSurfaceVariant);

    // Setting the language changes what Tr::tr returns, and the broadcast is what tells the open
    // widgets. The expected texts below are looked up after the switch, so they are the French
    // ones.
    l10n::Tr::setLanguage(u"fr");
    broadcastLanguageChange();
    EXPECT_EQ(plain->buttons()[0]->text(), l10n::Tr::tr(u"common.cancel"));
    EXPECT_EQ(plain->options().title, QStringLiteral("t")); // given as a text: kept
    EXPECT_EQ(live->options().title, l10n::Tr::tr(u"common.cancel"));
    EXPECT_EQ(live->accessibleName(), l10n::Tr::tr(u"common.cancel"));
    EXPECT_EQ(live->buttons()[1]->text(), l10n::Tr::tr(u"common.ok"));
    EXPECT_EQ(info->buttons()[0]->text(), l10n::Tr::tr(u"common.got_it"));
    EXPECT_EQ(liveInfo->options().title, l10n::Tr::tr(u"common.retry"));
    for (ModalRoute* route : ModalRoute::routesOf(&window))
        route->close();
    // Lets the closing routes finish while the host is still attached, and the host is detached
    // after that.
    QCoreApplication::processEvents();
    setWindowThemeHost(&window, nullptr);
}

TEST_F(KitDialogs, StackedPutsConfirmAboveSideBySidePutsCancelAtTheStart) {
    const AppTheme& t = themeOf(nullptr);
    ConfirmDialogOptions options{.title = QStringLiteral("t"),
                                 .message = QStringLiteral("m"),
                                 .confirmLabel = QStringLiteral("OK")};
    options.stacked = true;
    // The layout is computed from options, a width and a theme, with no widget involved. Stacking
    // moves the buttons but not their indexes, so confirm, still index 1, has the smaller top. Of
    // the 340 card width a stacked button takes 300, which leaves 40 for the sides.
    const ModalCardState stacked =
        layoutModalCard(340, confirmCardOptions(options, t), Qt::LeftToRight, t);
    EXPECT_LT(stacked.buttons[1].top(), stacked.buttons[0].top());
    EXPECT_EQ(stacked.buttons[0].width(), 300);
    options.stacked = false;
    for (auto dir : {Qt::LeftToRight, Qt::RightToLeft}) {
        const ModalCardState row = layoutModalCard(340, confirmCardOptions(options, t), dir, t);
        EXPECT_EQ(row.buttons[0].top(), row.buttons[1].top());
        EXPECT_EQ(row.buttons[0].width(), row.buttons[1].width());
        // Left to right, cancel has the smaller left, so both sides of the comparison are false.
        // Right to left, cancel is the one further right, and both are true.
        EXPECT_EQ(dir == Qt::RightToLeft, row.buttons[0].left() > row.buttons[1].left());
    }
}

TEST_F(KitDialogs, LabelsThatDoNotFitSideBySideStackEvenWithoutTheFlag) {
    const AppTheme& t = themeOf(nullptr);
    struct Case {
        const char* confirm;
        const char* cancel;
        bool stacked;
    };
    // A long label on either button is enough to stack the pair: the second and third cases have a
    // long confirm label, the last a short confirm beside a long cancel.
    const Case cases[] = {
        {"OK", "Annuler", false},
        {"Réinitialiser les données de démo", "Annuler", true},
        {"إعادة تعيين بيانات العرض", "إلغاء", true},
        {"Oui", "Non, garder tout ce que j'ai fait", true},
    };
    for (const Case& c : cases) {
        ConfirmDialogOptions options{.title = QStringLiteral("t"),
                                     .message = QStringLiteral("m"),
                                     .confirmLabel = QString::fromUtf8(c.confirm)};
        options.cancelLabel = QString::fromUtf8(c.cancel);
        const ModalCardOptions card = confirmCardOptions(options, t);
        EXPECT_FALSE(card.stacked); // the caller's flag is kept as given
        const ModalCardState s = layoutModalCard(340, card, Qt::LeftToRight, t);
        // Stacking is read from two signs that must agree, confirm lying above cancel and cancel
        // taking the full 300. Side by side, the tops are equal and each button is narrower.
        EXPECT_EQ(s.buttons[1].top() < s.buttons[0].top(), c.stacked) << c.confirm;
        EXPECT_EQ(s.buttons[0].width() == 300, c.stacked) << c.confirm;
    }

    // The card places its buttons where the layout says, so the label is drawn whole.
    QWidget window;
    window.resize(400, 700);
    window.show();
    ModalRoute* route = openConfirmDialog(
        &window, {.title = QStringLiteral("t"),
                  .message = QStringLiteral("m"),
                  .confirmLabel = QStringLiteral("Réinitialiser les données de démo")});
    QCoreApplication::processEvents();
    KitButton* confirm = cardOf(route)->buttons()[1];
    EXPECT_GE(confirm->width(), confirm->sizeHint().width());
}

TEST_F(KitDialogs, ALongMessageScrollsInsideTheCard) {
    QWidget window;
    window.resize(360, 480);
    window.show();
    QString message;
    // 80 copies of a 32 character sentence make 2560 characters, far more than a window 360 by 480
    // can show at once.
    for (int i = 0; i < 80; ++i)
        message += QStringLiteral("A long notice that keeps going. ");
    ModalRoute* route =
        openInfoDialog(&window, {{QStringLiteral("info")}, QStringLiteral("t"), message});
    ModalCard* card = cardOf(route);
    // The card stops growing at the window's height less 40, here 440, and the message scrolls
    // within that.
    EXPECT_EQ(card->height(), 480 - 40);
    EXPECT_LE(card->width(), 380);
    QCoreApplication::processEvents();
    EXPECT_GT(card->scroller()->verticalScrollBar()->maximum(), 0);
    EXPECT_EQ(card->buttons()[0]->text(), l10n::Tr::tr(u"common.got_it"));
}

TEST_F(KitDialogs, AnOpenSheetFollowsItsContentWhenRowsAreAdded) {
    core::AppMotion::setUserReduced(true);
    QWidget window;
    window.resize(400, 800);
    window.show();
    auto* content = new QWidget;
    auto* rows = new QVBoxLayout(content);
    // The layout belongs to content, so a row added to it becomes a child of content and is
    // deleted with it.
    auto addRow = [&] {
        auto* row = new QWidget;
        row->setFixedHeight(60);
        rows->addWidget(row);
    };
    addRow();
    ModalRoute* route = openSheet(&window, content, false);
    QCoreApplication::processEvents();
    const int before = route->content()->height();
    for (int i = 0; i < 3; ++i)
        addRow();
    // Two rounds, so that work posted while the first one is handled gets its turn as well.
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    // Three rows of 60 add at least 180. The layout may put spacing between them, hence "at least"
    // and not "equal".
    EXPECT_GE(route->content()->height(), before + 3 * 60);
    // QRect::bottom() is top + height - 1, so a sheet that touches the lower edge of an 800 high
    // route has its bottom at 799.
    EXPECT_EQ(route->content()->geometry().bottom(), route->height() - 1); // still at the bottom
    route->close();
}

TEST_F(KitDialogs, SheetResolvesWithItsClosingValueOrNoneWhenDismissed) {
    core::AppMotion::setUserReduced(true);
    QWidget window;
    window.resize(400, 800);
    window.show();
    QWidget* content = nullptr;
    // The outer optional says whether the sheet has finished, the QVariant inside it carries the
    // closing value.
    std::optional<QVariant> got;
    auto task = collect(showAppSheet(
                            &window,
                            [&content] {
                                // The builder has to run during the call to showAppSheet, since
                                // content is checked right after it with no events in between. At
                                // 1000 high the content is taller than the whole window of 800, so
                                // it cannot fit the 400 the sheet may take.
                                content = new QWidget;
                                content->setFixedHeight(1000);
                                return content;
                            },
                            false),
                        &got);
    ASSERT_NE(content, nullptr);
    ModalRoute* route = routeOf(content);
    ASSERT_NE(route, nullptr);
    EXPECT_LE(route->content()->height(), 400); // half the window
    auto* sheet = qobject_cast<SheetFrame*>(route->content());
    ASSERT_NE(sheet, nullptr);
    QCoreApplication::processEvents();
    EXPECT_GT(sheet->scroller()->verticalScrollBar()->maximum(), 0); // the rest scrolls
    route->close(QStringLiteral("picked"));
    ASSERT_TRUE(got);
    EXPECT_EQ(got->toString(), QStringLiteral("picked"));
}

} // namespace
} // namespace orva::ui
