// The focus ring of every focusable kit control: drawn along the control's edge, apart from its
// body, only while the focus came from the keyboard; the keys that reach and press each one.

#include "app_fonts_fixture.h"
#include "brand_guard.h"

#include "core/async/post_frame.h"
#include "state/provider_container.h"
#include "ui/cards/card_kit.h"
#include "ui/cards/chips_badges.h"
#include "ui/cards/segmented_tabs.h"
#include "ui/kit/focus_ring.h"
#include "ui/kit/form_parts.h"
#include "ui/kit/kit_button.h"
#include "ui/kit/kit_check_box.h"
#include "ui/kit/kit_icon_button.h"
#include "ui/navigation/page_navigator.h"
#include "ui/pictures/menu_tile.h"
#include "ui/screen/screen_context.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/theme_host.h"
#include "ui/widgets/theme_lookup.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>

#include "support/color_near.h"

#include <gtest/gtest.h>

namespace orva::ui {
namespace {

// A window in one brightness: a focusable lead, then the control under test; Tab from the lead
// reaches the control as the pupil's keyboard does.
struct FocusWindow {
    // Members are built in this order and destroyed in reverse: the host exists before the window
    // that uses it and is still there when the window deletes its children.
    ThemeHost host;
    QWidget window;
    QWidget* lead = new QWidget(&window);
    QVBoxLayout* column = new QVBoxLayout(&window);

    explicit FocusWindow(Brightness brightness)
        : host({}, brightness) {
        // The host is attached before a test adds its control, so the control finds the chosen
        // brightness from the start. The background is then filled with the page colour, because
        // ringAt looks for that colour in the gap between ring and body.
        setWindowThemeHost(&window, &host);
        window.setAutoFillBackground(true);
        QPalette pal = window.palette();
        pal.setColor(QPalette::Window, host.theme().colors.page);
        window.setPalette(pal);
        lead->setFocusPolicy(Qt::StrongFocus);
        lead->setFixedSize(10, 10);
        column->addWidget(lead);
    }
    // Runs before the members are destroyed, so the window lets go of the host while both still
    // exist.
    ~FocusWindow() { setWindowThemeHost(&window, nullptr); }
    // Call this once the controls are in the column: the stretch goes in last and takes the spare
    // height below them. The lead then gets the focus with a reason other than the keyboard, and
    // becomes the place from which tab() starts.
    void show() {
        column->addStretch(1);
        window.resize(420, 360);
        window.show();
        QApplication::setActiveWindow(&window);
        lead->setFocus(Qt::OtherFocusReason);
    }
    // The key goes to whichever widget has the focus now, so repeated calls walk on from control
    // to control. It needs a focused widget, which show() provides.
    void tab() { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab); }
    const AppTheme& theme() const { return host.theme(); }

    // A line of the selection colour on the edge at `edge` (the control's top row, in its
    // coordinates), with the page showing just inside it, between the ring and the body.
    bool ringAt(QWidget* control, QPoint edge) {
        // A change of focus asks for a repaint that is still pending, so events are run before the
        // picture is taken.
        QCoreApplication::processEvents();
        const QImage shot = window.grab().toImage();
        // The mapped point is used directly as a pixel position in the image, which holds at a
        // device pixel ratio of 1.
        const QPoint at = control->mapTo(&window, edge);
        const QColor ring = theme().controls.focusRing.color;
        // Both samples must match, within 8. The first finds the selection colour on the edge, the
        // second finds the page two pixels further down. A body or border that reaches the edge in
        // the selection colour passes the first and fails the second.
        return orva::test::nearRgb(shot.pixelColor(at), ring, 8) &&
               orva::test::nearRgb(shot.pixelColor(at + QPoint(0, 2)), theme().colors.page, 8);
    }
};

// An entry that leaves out the edge function gets the default one, the middle of the control's top
// row. Controls whose ring runs elsewhere give their own.
struct Control {
    const char* name;
    // Builds the control into the window's column.
    std::function<QWidget*(FocusWindow&, ScreenContext&)> make;
    // Where the ring's top edge runs, in the control's coordinates.
    std::function<QPoint(QWidget*)> edge = [](QWidget* w) { return QPoint(w->width() / 2, 0); };
};

// The widget must be an AppSegmentedTabs, as the cast is not checked. The point lies on the ring
// of the selected segment when it has one and on its box otherwise, so there is still a place to
// sample after a click has removed the ring.
QPoint segmentEdge(QWidget* w) {
    const auto s = static_cast<AppSegmentedTabs*>(w)->state();
    const SegmentState& seg = s.segments[s.selected];
    return seg.ring.value_or(seg.box).topLeft().toPoint() + QPoint(int(seg.target.width() / 2), 0);
}

// Follows the chip that has the focus, which need not be the chosen one: the arrow keys move the
// first without the second.
QPoint chipEdge(QWidget* w) {
    auto* chips = static_cast<CategoryChips*>(w);
    const auto state = chips->state(); // a value: keep it while its chip is read
    const CategoryChipState& c = state.chips[chips->focusedIndex()];
    return c.ring.value_or(c.box).topLeft().toPoint() + QPoint(int(c.box.width() / 2), 0);
}

KitButton* button(FocusWindow& f, ButtonKind kind) {
    auto* b = new KitButton(kind);
    b->setLabel(QStringLiteral("Go"));
    f.column->addWidget(b);
    return b;
}

TabController* tabsOf(FocusWindow& f) {
    return new TabController(3, 0, &f.window);
}

// The list holds functions that build, not widgets, because one control is needed afresh in
// several windows. The text button's edge is worked out from its height: with a target of 48 and a
// body of 40 the ring starts at (48 - 40) / 2 = 4.
QList<Control> controls() {
    return {
        {"primary button",
         [](FocusWindow& f, ScreenContext&) { return button(f, ButtonKind::primary); }},
        {"filled button",
         [](FocusWindow& f, ScreenContext&) { return button(f, ButtonKind::filled); }},
        {"outlined button",
         [](FocusWindow& f, ScreenContext&) { return button(f, ButtonKind::outlined); }},
        {"text button", [](FocusWindow& f, ScreenContext&) { return button(f, ButtonKind::text); },
         // 40 high in the middle of its 48 target
         [](QWidget* w) { return QPoint(w->width() / 2, (w->height() - 40) / 2); }},
        {"icon button",
         [](FocusWindow& f, ScreenContext&) {
             auto* b = new IconButton(MaterialIcon{QStringLiteral("share")});
             f.column->addWidget(b);
             return b;
         },
         [](QWidget*) { return QPoint(24, 4); }}, // a ring inset 4 in the 48 target
        {"check box",
         [](FocusWindow& f, ScreenContext&) {
             // In a target of 48 the 18 box begins at (48 - 18) / 2 = 15, and a ring 6 outside it
             // begins at 9. The x of 24 is the middle of the target.
             auto* b = new KitCheckBox;
             f.column->addWidget(b);
             return b;
         },
         [](QWidget*) { return QPoint(24, 9); }}, // 6 round the 18 box
        {"menu tile",
         [](FocusWindow& f, ScreenContext&) {
             auto* tile =
                 new MenuTile({MaterialIcon{QStringLiteral("person")}, QStringLiteral("A")});
             // The action does nothing but has to be there, because Tab passes over a tile that
             // has none. The card surface and the year card below get an empty action too.
             tile->setOnTap([] {});
             f.column->addWidget(tile);
             return tile;
         }},
        {"card surface",
         [](FocusWindow& f, ScreenContext&) {
             auto* body = new QWidget;
             body->setFixedHeight(40);
             auto* card = makeCardSurface({QStringLiteral("Card"), [] {}}, body);
             f.column->addWidget(card);
             return card;
         }},
        {"year card",
         [](FocusWindow& f, ScreenContext& context) {
             // A selected card is used so that border and ring share a colour. The page showing
             // between them, ringAt's second sample, is what tells the ring from the border.
             YearCardInput in{QStringLiteral("3as"), QStringLiteral("3e année")};
             in.selected = true; // its border is already in the selection colour
             in.onTap = [] {};
             auto* card = new YearCard(context, in);
             f.column->addWidget(card);
             return card;
         }},
        {"segmented tabs",
         [](FocusWindow& f, ScreenContext&) {
             auto* t =
                 new AppSegmentedTabs(tabsOf(f), {QStringLiteral("Un"), QStringLiteral("Deux"),
                                                  QStringLiteral("Trois")});
             f.column->addWidget(t);
             return t;
         },
         segmentEdge},
        {"soft segmented tabs",
         [](FocusWindow& f, ScreenContext&) {
             auto* t =
                 new AppSegmentedTabs(tabsOf(f), {QStringLiteral("Un"), QStringLiteral("Deux")},
                                      AppSegmentedStyle::soft);
             f.column->addWidget(t);
             return t;
         },
         segmentEdge},
        {"category chips",
         [](FocusWindow& f, ScreenContext&) {
             auto* c = new CategoryChips({QStringLiteral("Tout"), QStringLiteral("Méca")}, 0, {});
             f.column->addWidget(c);
             return c;
         },
         chipEdge},
    };
}

struct KitFocusRing : BrandGuard {
    // The base set-up runs first, then the fonts are loaded, so both are done before a test builds
    // its controls.
    void SetUp() override {
        BrandGuard::SetUp();
        test::ensureAppFonts();
    }
    // The context is built from the container and the scheduler, so these two must stay declared
    // above it.
    state::ProviderContainer container;
    core::ManualPostFrameScheduler frames;
    ScreenContext context{container, frames};
};

TEST_F(KitFocusRing, TabFocusRingsEachControlAndAClickDoesNot) {
    for (const Brightness brightness : {Brightness::light, Brightness::dark}) {
        for (const Control& c : controls()) {
            SCOPED_TRACE(std::string(c.name) +
                         (brightness == Brightness::dark ? " dark" : " light"));
            {
                // The braces end this window's life before the next one opens, so the second half
                // starts without focus left over from the first.
                FocusWindow f(brightness);
                QWidget* control = c.make(f, context);
                f.show();
                f.tab();
                ASSERT_TRUE(control->hasFocus());
                // The edge is worked out again at each check, since for tabs and chips it depends
                // on the state at that moment: where a ring is still reported after the click, the
                // sample falls on that ring. The click itself lands 12 below the edge, inside the
                // body; for the check box that is 9 + 12 = 21, within a box that runs from 15 to
                // 33.
                EXPECT_TRUE(f.ringAt(control, c.edge(control)));
                // A click on the focused control takes the ring away.
                QTest::mouseClick(control, Qt::LeftButton, {}, c.edge(control) + QPoint(0, 12));
                EXPECT_FALSE(f.ringAt(control, c.edge(control)));
            }
            {
                FocusWindow f(brightness);
                QWidget* control = c.make(f, context);
                f.show();
                // Here the focus comes from the click alone, with no Tab before it. The control
                // must take the focus and still show no ring.
                QTest::mouseClick(control, Qt::LeftButton, {}, c.edge(control) + QPoint(0, 12));
                EXPECT_TRUE(control->hasFocus());
                EXPECT_FALSE(f.ringAt(control, c.edge(control)));
            }
        }
    }
}

TEST_F(KitFocusRing, TheFocusedTextFieldDrawsTheRingsLook) {
    for (const Brightness brightness : {Brightness::light, Brightness::dark}) {
        FocusWindow f(brightness);
        // The field draws its own focused border and not a separate ring, so the two looks are
        // first compared as theme values, then the border is sought on screen.
        EXPECT_EQ(f.theme().controls.focusRing, f.theme().controls.input.focusedBorder);
        EXPECT_EQ(f.theme().controls.focusRing, (BorderSide{f.theme().colors.selection, 1.6}));
        auto* field = new AppTextField({QStringLiteral("Nom")});
        f.column->addWidget(field);
        f.show();
        // Samples the leftmost pixel column at half the height of the input box, away from the
        // rounded corners.
        const auto leftEdge = [&] {
            QCoreApplication::processEvents();
            const QImage shot = f.window.grab().toImage();
            const QRectF box = field->state().field;
            return shot.pixelColor(field->mapTo(&f.window, QPoint(0, int(box.center().y()))));
        };
        // The lead has the focus at this point, which shows that the selection colour found after
        // Tab comes from the focus and is not there at rest.
        EXPECT_FALSE(orva::test::nearRgb(leftEdge(), f.theme().colors.selection, 8));
        f.tab();
        // The focus goes to the line edit inside the field, not to the field widget itself.
        ASSERT_TRUE(field->edit()->hasFocus());
        EXPECT_TRUE(orva::test::nearRgb(leftEdge(), f.theme().colors.selection, 8));
    }
}

TEST_F(KitFocusRing, AMenuTileWithAnActionTakesTabAndAnswersEnterAndSpace) {
    FocusWindow f(Brightness::light);
    // Placed before the tile with an action, so Tab would stop here first if rows without one took
    // the focus.
    auto* idle = new MenuTile({MaterialIcon{QStringLiteral("info")}, QStringLiteral("Version")});
    int taps = 0;
    auto* tile = new MenuTile({MaterialIcon{QStringLiteral("person")}, QStringLiteral("Compte")});
    tile->setOnTap([&taps] { ++taps; });
    f.column->addWidget(idle);
    f.column->addWidget(tile);
    f.show();
    f.tab();
    ASSERT_TRUE(tile->hasFocus()); // the row without an action is passed over
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Space})
        QTest::keyClick(tile, key);
    EXPECT_EQ(taps, 3);
    QTest::keyClick(tile, Qt::Key_A);
    EXPECT_EQ(taps, 3);
}

TEST_F(KitFocusRing, KitButtonsAnswerEnterAndSpace) {
    FocusWindow f(Brightness::light);
    int presses = 0;
    // The first two are already in the column when button() returns, the other two join it in the
    // loop. The order of the list is thus the order in which they enter the window, and the loop
    // below relies on Tab visiting them in it.
    QList<QAbstractButton*> buttons{button(f, ButtonKind::text), button(f, ButtonKind::filled),
                                    new IconButton(MaterialIcon{QStringLiteral("share")}),
                                    new KitCheckBox};
    for (QAbstractButton* b : buttons) {
        // For the two made by button() this is a second add, which moves them within the layout
        // and does not duplicate them.
        f.column->addWidget(b);
        QObject::connect(b, &QAbstractButton::clicked, [&presses] { ++presses; });
    }
    f.show();
    for (QAbstractButton* b : buttons) {
        SCOPED_TRACE(b->metaObject()->className());
        f.tab();
        ASSERT_TRUE(b->hasFocus());
        // One counter serves the whole list, so it starts again at zero for each button and must
        // reach 3, one press per key.
        presses = 0;
        for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Space})
            QTest::keyClick(b, key);
        EXPECT_EQ(presses, 3);
    }
}

// Arrow keys on a button walk the controls of its page the way they point on screen and stop
// at the page's first and last: they never reach the controls around the navigator.
TEST_F(KitFocusRing, ArrowsWalkThePageAndStopAtItsEdges) {
    for (const Qt::LayoutDirection dir : {Qt::LeftToRight, Qt::RightToLeft}) {
        SCOPED_TRACE(dir == Qt::LeftToRight ? "ltr" : "rtl");
        FocusWindow f(Brightness::light);
        f.window.setLayoutDirection(dir);
        // Filled in by the page's builder, which has to have run by the time the three pointers
        // are asserted.
        KitButton *first = nullptr, *last = nullptr;
        IconButton* middle = nullptr;
        auto* navigator = new PageNavigator(
            context, nullptr, {QStringLiteral("page"), [&](ScreenContext&) {
                                   auto* page = new QWidget;
                                   auto* row = new QHBoxLayout(page);
                                   first = new KitButton(ButtonKind::text);
                                   middle = new IconButton(MaterialIcon{QStringLiteral("share")});
                                   last = new KitButton(ButtonKind::text);
                                   row->addWidget(first);
                                   row->addWidget(middle);
                                   row->addWidget(last);
                                   return page;
                               }});
        navigator->setMinimumHeight(80);
        f.column->addWidget(navigator);
        // Stands after the navigator as the lead stands before it, so there is a focusable control
        // on either side for a stray arrow key to reach.
        KitButton* outside = button(f, ButtonKind::filled);
        f.show();
        ASSERT_TRUE(first && middle && last);
        // Left and Right follow the screen: right to left, the first control is the rightmost, so
        // Left goes forward. Down and Up mean forward and back in both directions.
        const Qt::Key next = dir == Qt::LeftToRight ? Qt::Key_Right : Qt::Key_Left;
        const Qt::Key back = dir == Qt::LeftToRight ? Qt::Key_Left : Qt::Key_Right;
        first->setFocus(Qt::TabFocusReason);
        // Already at the first control, so the key must leave the focus there and not pass it to
        // the lead.
        QTest::keyClick(first, back);
        EXPECT_TRUE(first->hasFocus()) << "left the page backwards";
        QTest::keyClick(first, next);
        EXPECT_TRUE(middle->hasFocus());
        EXPECT_TRUE(hasKeyboardFocus(middle)); // ringed, as after Tab
        QTest::keyClick(middle, Qt::Key_Down);
        EXPECT_TRUE(last->hasFocus());
        // Both forward keys are tried at the last control, and neither may move the focus to the
        // button below the navigator.
        QTest::keyClick(last, next);
        QTest::keyClick(last, Qt::Key_Down);
        EXPECT_TRUE(last->hasFocus()) << "went on to " << outside->metaObject()->className();
        QTest::keyClick(last, Qt::Key_Up);
        EXPECT_TRUE(middle->hasFocus());
    }
}

TEST_F(KitFocusRing, TappableCardsAnswerEnterAndSpace) {
    FocusWindow f(Brightness::light);
    // The two cards share a counter but add different amounts, 1 and 10, so the sum shows which
    // one answered: two keys on the first make 2, and one on the year card makes 12.
    int taps = 0;
    auto* card = makeCardSurface({QStringLiteral("Card"), [&taps] { ++taps; }}, new QWidget);
    YearCardInput in{QStringLiteral("3as"), QStringLiteral("3e année")};
    in.onTap = [&taps] { taps += 10; };
    auto* year = new YearCard(context, in);
    // Has no action and stands between the two that do, so the second Tab must jump over it.
    auto* still = makeCardSurface({QStringLiteral("Still")}, new QWidget);
    f.column->addWidget(card);
    f.column->addWidget(still);
    f.column->addWidget(year);
    f.show();
    f.tab();
    ASSERT_TRUE(card->hasFocus());
    QTest::keyClick(card, Qt::Key_Return);
    QTest::keyClick(card, Qt::Key_Space);
    EXPECT_EQ(taps, 2);
    f.tab();
    ASSERT_TRUE(year->hasFocus()); // the card without a tap is passed over
    QTest::keyClick(year, Qt::Key_Enter);
    EXPECT_EQ(taps, 12);
}

TEST_F(KitFocusRing, ArrowsMoveTheRingedSegmentTheWayTheyPoint) {
    // Without motion the selected segment is at its final place when ringAt takes its picture.
    core::AppMotion::setUserReduced(true);
    for (const Qt::LayoutDirection dir : {Qt::LeftToRight, Qt::RightToLeft}) {
        FocusWindow f(Brightness::light);
        f.window.setLayoutDirection(dir);
        TabController controller(3);
        auto* tabs = new AppSegmentedTabs(
            &controller, {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")});
        f.column->addWidget(tabs);
        f.show();
        f.tab();
        ASSERT_TRUE(tabs->hasFocus());
        const Qt::Key next = dir == Qt::LeftToRight ? Qt::Key_Right : Qt::Key_Left;
        const Qt::Key back = dir == Qt::LeftToRight ? Qt::Key_Left : Qt::Key_Right;
        // The keys do not wrap around. Back at index 0 stays at 0, and three steps forward go 1, 2
        // and again 2.
        QTest::keyClick(tabs, back); // already the first
        EXPECT_EQ(controller.index(), 0);
        QTest::keyClick(tabs, next);
        QTest::keyClick(tabs, next);
        QTest::keyClick(tabs, next); // already the last
        EXPECT_EQ(controller.index(), 2);
        const SegmentedTabsState s = tabs->state();
        EXPECT_TRUE(s.segments[2].ring.has_value());
        EXPECT_FALSE(s.segments[0].ring.has_value());
        // Goes back to the middle segment, whose edges differ from both ends, so the ring on
        // screen is checked after a real move.
        QTest::keyClick(tabs, back);
        EXPECT_EQ(controller.index(), 1);
        EXPECT_TRUE(f.ringAt(tabs, segmentEdge(tabs)));
    }
}

TEST_F(KitFocusRing, ArrowsMoveTheRingedChipAndEnterChoosesIt) {
    for (const Qt::LayoutDirection dir : {Qt::LeftToRight, Qt::RightToLeft}) {
        FocusWindow f(Brightness::dark);
        f.window.setLayoutDirection(dir);
        QList<int> chosen;
        QStringList labels;
        // Eight labels of this length are wider than the 420 window, so the last chip starts out
        // of view.
        for (int i = 0; i < 8; ++i)
            labels << QStringLiteral("Chapitre %1").arg(i);
        auto* chips = new CategoryChips(labels, 1, [&chosen](int i) { chosen << i; });
        f.column->addWidget(chips);
        f.show();
        f.tab();
        ASSERT_TRUE(chips->hasFocus());
        EXPECT_EQ(chips->focusedIndex(), 1); // the chosen chip first
        const Qt::Key next = dir == Qt::LeftToRight ? Qt::Key_Right : Qt::Key_Left;
        // Six steps from chip 1 end on chip 7, the last of the eight.
        for (int i = 0; i < 6; ++i)
            QTest::keyClick(chips, next);
        EXPECT_EQ(chips->focusedIndex(), 7);
        EXPECT_TRUE(chosen.isEmpty()); // moving does not choose
        // The far chip was scrolled into view, ring and all.
        const CategoryChipState c = chips->state().chips[7];
        // Asserted and not just expected, because the next two lines read through the optional.
        // Their bounds are in the widget's own coordinates, from 0 to its width.
        ASSERT_TRUE(c.ring.has_value());
        EXPECT_GE(c.ring->left(), 0);
        EXPECT_LE(c.ring->right(), chips->width());
        EXPECT_TRUE(f.ringAt(chips, chipEdge(chips)));
        // Each key reports the focused chip once, even though the second one names the chip just
        // chosen, so the list holds 7 twice.
        QTest::keyClick(chips, Qt::Key_Return);
        QTest::keyClick(chips, Qt::Key_Space);
        EXPECT_EQ(chosen, (QList<int>{7, 7}));
    }
}

} // namespace
} // namespace orva::ui
