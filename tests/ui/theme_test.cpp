// The theme value, the navigation strip, restyling every window in one frame, and motion on
// Qt's animation clock.
#include "brand_guard.h"
#include "manual_animation_driver.h"

#include "models/font_settings.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/app_tokens.h"
#include "ui/theme/system_bars.h"
#include "ui/theme/theme_host.h"

#include <QApplication>
#include <QGridLayout>
#include <QPainter>
#include <QTest>
#include <QVariantAnimation>

#include <gtest/gtest.h>

namespace orva::ui {
namespace {

using core::AppBrand;
using models::AppFont;
using models::FontSettings;

// Compares theme values with fixed colours, sizes and font families, then follows a change through
// ThemeHost to the widgets that paint from it. The brand is shared state that a theme takes up
// when it is built, so a test sets it first; a host that already exists learns of it through
// refresh. ProbeWidget reads its host's theme while painting and counts its paints, which shows
// both the colours and the number of repaints. Tests of motion create the manual clock before they
// start an animation, so blends can be checked at exact fractions.
TEST_F(BrandGuard, PhysicsDarkThemeColours) {
    core::AppPalette::setCurrentBrand(AppBrand::physics);
    const AppTheme t = AppTheme::dark({});
    EXPECT_TRUE(t.isDark());
    EXPECT_EQ(t.colors.page, QColor(0x060A22));
    EXPECT_EQ(t.colors.surface, QColor(0x0E1433));
    EXPECT_EQ(t.scheme.primary, QColor(0xA3B8F8));
    EXPECT_EQ(t.controls.primaryButton.background, QColor(0x2558D6));
    EXPECT_EQ(t.controls.primaryButton.foreground, QColor(Qt::white));
    EXPECT_EQ(t.controls.primaryButton.disabledForeground, QColor(0x7D8DA8));
    EXPECT_EQ(t.scheme.onPrimary, QColor(0x060A22));
    EXPECT_EQ(t.scheme.tertiary, QColor(0xA3B8F8));
    EXPECT_EQ(t.scheme.surfaceContainerLowest, QColor(0x060A22));
    EXPECT_EQ(t.scheme.surfaceContainerHighest, QColor(0x151D45));
    EXPECT_EQ(t.scheme.surfaceTint.alpha(), 0);
    // Compared by address: a finished theme points to the shared token set and has no copy of its
    // own.
    EXPECT_EQ(t.tokens, &AppTokens::dark());
    EXPECT_EQ(t.toPalette().color(QPalette::Window), QColor(0x060A22));

    const AppTheme l = AppTheme::light({});
    EXPECT_EQ(l.colors.page, QColor(0xF8F9FF));
    EXPECT_EQ(l.scheme.primary, QColor(0x2558D6));
    EXPECT_EQ(l.scheme.onSecondary, QColor(0x182E80));
    EXPECT_EQ(l.controls.primaryButton.disabledBackground, QColor(0xB9C4EA));
    EXPECT_EQ(l.controls.snackBar.background, QColor(0x161F3B));
    EXPECT_EQ(l.tokens, &AppTokens::light());
}

TEST_F(BrandGuard, HeadingsUseTheHeadingFamilyOrElseTheBody) {
    // With no heading font given, headings fall back to the body's family.
    const AppTheme same = AppTheme::light(FontSettings{AppFont::cairo, std::nullopt});
    EXPECT_EQ(same.headingFamily, u"Cairo");
    EXPECT_EQ(same.text.displayLarge.family, u"Cairo");
    EXPECT_EQ(same.controls.appBar.title.family, u"Cairo");

    // The first font is for the body, the second for headings. Display, headline and title styles
    // take the second, as do the tab and dialog titles; body and label styles keep the first.
    const AppTheme split = AppTheme::light(FontSettings{AppFont::almarai, AppFont::alexandria});
    const struct {
        // A reference into the theme built above, which outlives the table.
        const TextStyle& style;
        const char* family;
    } cases[] = {{split.text.displayLarge, "Alexandria"},
                 {split.text.headlineSmall, "Alexandria"},
                 {split.text.titleSmall, "Alexandria"},
                 {split.text.bodyLarge, "Almarai"},
                 {split.text.labelSmall, "Almarai"},
                 {split.controls.tabBar.selectedLabel, "Alexandria"},
                 {split.controls.dialog.title, "Alexandria"},
                 {split.controls.dialog.content, "Almarai"}};
    for (const auto& c : cases) {
        EXPECT_EQ(c.style.family, QLatin1String(c.family));
        // The fallback is the same for both families, so symbols are found whichever font a style
        // uses.
        EXPECT_EQ(c.style.fallback, QStringList{QStringLiteral("Orva Symbols")});
        EXPECT_EQ(c.style.letterSpacing, 0);
    }
    EXPECT_EQ(split.text.displayLarge.weight, 800);
    EXPECT_EQ(split.text.bodySmall.size, 12.5);
    EXPECT_EQ(split.text.bodySmall.lineHeight, 1.45);
    EXPECT_EQ(split.text.bodyMedium.color, split.colors.secondaryText);
}

TEST_F(BrandGuard, NavigationStripIsOnePagePixelWithoutInsetAndTransparentWithOne) {
    const AppTheme t = AppTheme::light({});
    const NavigationStrip none = navigationStrip(QSize(400, 800), 0, t.isDark(), t.colors.page);
    // Without an inset one row remains at the bottom: 800 - 1 = 799.
    EXPECT_EQ(none.rect, QRect(0, 799, 400, 1));
    EXPECT_EQ(none.style.navigationBar, t.colors.page);
    EXPECT_EQ(none.style.navigationDivider, t.colors.page);
    EXPECT_FALSE(none.style.lightIcons);
    const NavigationStrip inset = navigationStrip(QSize(400, 800), 24, true, t.colors.page);
    // An inset of 24 starts the strip at 800 - 24 = 776. It is transparent there, so the page
    // shows through.
    EXPECT_EQ(inset.rect, QRect(0, 776, 400, 24));
    EXPECT_EQ(inset.style.navigationBar.alpha(), 0);
    EXPECT_TRUE(inset.style.lightIcons);

    auto* page = new QWidget;
    SystemBarsScope scope(t, page);
    scope.resize(300, 500);
    scope.show();
    const auto* strip = scope.findChild<QWidget*>(QStringLiteral("system-bars.navigation"));
    ASSERT_NE(strip, nullptr);
    EXPECT_EQ(strip->geometry(), QRect(0, 499, 300, 1));
    // The strip lies over the page, so clicks have to pass through it.
    EXPECT_TRUE(strip->testAttribute(Qt::WA_TransparentForMouseEvents));
    // The page keeps the full height of 500; the strip takes no room from it.
    EXPECT_EQ(page->geometry(), QRect(0, 0, 300, 500));
    scope.setBottomInset(30);
    // The strip moves within the call, with no turn of the event loop: 500 - 30 = 470.
    EXPECT_EQ(strip->geometry(), QRect(0, 470, 300, 30));
}

// Paints its rectangle in the theme's primary colour and counts its paints.
class ProbeWidget : public QWidget {
public:
    // Only a reference to the host is kept, so the host must outlive the widget; the tests declare
    // it before the window.
    ProbeWidget(const ThemeHost& host, QWidget* parent)
        : QWidget(parent)
        , m_host(host) {
        // Qt does not clear the background of such a widget, so paintEvent must cover the whole
        // rectangle, as it does.
        setAttribute(Qt::WA_OpaquePaintEvent);
        setFixedSize(12, 12);
    }
    int paints = 0;

protected:
    void paintEvent(QPaintEvent*) override {
        ++paints;
        QPainter(this).fillRect(rect(), m_host.theme().scheme.primary);
    }

private:
    const ThemeHost& m_host;
};

TEST_F(BrandGuard, BrandChangeRepaintsEveryWidgetOnceInOneTurnInTheNewColours) {
    ThemeHost host;
    // Connects the host to AppPalette::refresh, which is how the brand change below reaches it.
    host.installAsRefreshHook();
    QWidget window;
    auto* grid = new QGridLayout(&window);
    grid->setSpacing(2);
    QList<ProbeWidget*> probes;
    for (int i = 0; i < 200; ++i) {
        probes.append(new ProbeWidget(host, &window));
        // Ten rows of twenty: probe 57 is in row 2, column 17.
        grid->addWidget(probes.back(), i / 20, i % 20);
    }
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // Paints left over from showing the window must be done before the counters are cleared, or
    // they would count as repaints.
    QCoreApplication::processEvents();
    for (ProbeWidget* p : probes)
        p->paints = 0;

    core::AppPalette::setCurrentBrand(AppBrand::amber);
    // Setting the brand comes first; refresh then makes the host take it up.
    core::AppPalette::refresh();
    EXPECT_EQ(probes[0]->paints, 0);   // nothing paints before the loop turns
    QCoreApplication::processEvents(); // one turn of the event loop
    // Exactly one: 0 would mean a widget kept its old colours, 2 that the change was painted in
    // two steps.
    for (int i = 0; i < probes.size(); ++i)
        ASSERT_EQ(probes[i]->paints, 1) << "widget " << i;
    EXPECT_EQ(QApplication::palette().color(QPalette::Window), QColor(0xFEFBF4));

    // Grabbing paints the widgets again, so it comes after the counts are checked and before they
    // are cleared for the next round.
    const QImage shot = window.grab().toImage();
    for (int i : {0, 57, 199}) {
        const QPoint centre = probes[i]->geometry().center();
        EXPECT_EQ(QColor(shot.pixel(centre)), QColor(0x8F5F12)) << "widget " << i;
    }

    // A font change leaves the palette as it was; every widget still repaints once.
    for (ProbeWidget* p : probes)
        p->paints = 0;
    host.setFonts(FontSettings{AppFont::cairo, std::nullopt});
    QCoreApplication::processEvents();
    for (int i = 0; i < probes.size(); ++i)
        ASSERT_EQ(probes[i]->paints, 1) << "widget " << i;
}

TEST_F(BrandGuard, AnimatedThemeChangeBlendsColoursAndTokensThenSetsThePalette) {
    ManualAnimationDriver clock;
    ThemeHost host;
    host.setAnimated(true);
    QWidget window;
    auto* probe = new ProbeWidget(host, &window);
    window.resize(40, 40);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    const AppTheme light = AppTheme::light({});
    const AppTheme dark = AppTheme::dark({});
    // Gives the palette a known light start, so the checks below can tell when it changes.
    QApplication::setPalette(light.toPalette());

    host.setBrightness(Brightness::dark);
    // The first frame shows the change at once: one frame (16 ms of 200) in, on a linear curve.
    EXPECT_EQ(host.theme().scheme.primary, AppTheme::lerp(light, dark, 16.0 / 200).scheme.primary);
    // 16 and 84 make 100 of 200 ms, which is 0.5 on a linear curve.
    clock.advanceBy(84); // halfway on the clock
    const AppTheme halfway = AppTheme::lerp(light, dark, 0.5);
    EXPECT_EQ(host.theme().scheme.primary, halfway.scheme.primary);
    EXPECT_EQ(host.tokens().textMuted,
              lerpColor(light.tokens->textMuted, dark.tokens->textMuted, 0.5));
    // Gradients are not blended: from the middle on, the dark theme's are used whole.
    EXPECT_EQ(host.tokens().sectionGradients, dark.tokens->sectionGradients);
    // The application palette stays light while the colours blend and changes only at the end.
    EXPECT_EQ(QApplication::palette().color(QPalette::Window), light.colors.page);
    QCoreApplication::processEvents();
    EXPECT_EQ(QColor(probe->grab().toImage().pixel(5, 5)), halfway.scheme.primary);

    // 100 and 150 make 250 ms, past the end at 200.
    clock.advanceBy(150);
    EXPECT_EQ(host.theme().scheme.primary, dark.scheme.primary);
    EXPECT_EQ(host.theme().tokens, &AppTokens::dark()); // the cached set again, not a blend
    EXPECT_EQ(QApplication::palette().color(QPalette::Window), dark.colors.page);

    // Reduced motion: the change lands before the call returns.
    core::AppMotion::setUserReduced(true);
    host.setBrightness(Brightness::light);
    EXPECT_EQ(host.theme().scheme.primary, light.scheme.primary);
    EXPECT_EQ(QApplication::palette().color(QPalette::Window), light.colors.page);
}

TEST(ThemeLerp, EndsAreTheThemesAndTheMiddleSwitchesWholeValues) {
    const AppTheme light = AppTheme::light({});
    const AppTheme dark = AppTheme::dark({FontSettings{AppFont::cairo, std::nullopt}});
    // At 0 and 1 the result points to the given theme's own tokens; no blended set is made.
    EXPECT_EQ(AppTheme::lerp(light, dark, 0).tokens, light.tokens);
    EXPECT_EQ(AppTheme::lerp(light, dark, 1).tokens, dark.tokens);
    // A family name has no middle value, so it changes whole at 0.5: 0.49 still gives the light
    // theme's font.
    EXPECT_EQ(AppTheme::lerp(light, dark, 0.49).bodyFamily, light.bodyFamily);
    EXPECT_EQ(AppTheme::lerp(light, dark, 0.5).bodyFamily, dark.bodyFamily);
    const AppTheme quarter = AppTheme::lerp(light, dark, 0.25);
    EXPECT_EQ(quarter.colors.page, lerpColor(light.colors.page, dark.colors.page, 0.25));
    EXPECT_EQ(quarter.tokens->brandInk,
              lerpColor(light.tokens->brandInk, dark.tokens->brandInk, 0.25));
    // At a quarter of the way the theme still counts as light, though its colours have begun to
    // move.
    EXPECT_FALSE(quarter.isDark());
}

TEST_F(BrandGuard, AnimationsRunOnTheManualClockAndJumpUnderReducedMotion) {
    ManualAnimationDriver clock;
    QVariantAnimation anim;
    anim.setStartValue(0.0);
    anim.setEndValue(100.0);
    AppMotion::start(anim, AppMotion::transition);
    EXPECT_EQ(anim.duration(), 240);
    clock.advanceBy(120);
    // 120 of 240 ms is half the time, and the curve is at half its range there; the tolerance
    // allows for small deviations.
    EXPECT_NEAR(anim.currentValue().toDouble(), 50.0, 0.5);
    // 120 and 200 make 320 ms, past the 240, so the animation stops at its end value.
    clock.advanceBy(200);
    EXPECT_EQ(anim.state(), QAbstractAnimation::Stopped);
    EXPECT_EQ(anim.currentValue().toDouble(), 100.0);

    core::AppMotion::setUserReduced(true);
    QVariantAnimation jump;
    jump.setStartValue(0.0);
    jump.setEndValue(1.0);
    bool finished = false;
    // Connected before the start, because under reduced motion the signal comes while start is
    // still running and a later connection would miss it.
    QObject::connect(&jump, &QAbstractAnimation::finished, [&finished] { finished = true; });
    AppMotion::start(jump, AppMotion::stateChange);
    EXPECT_TRUE(finished); // without a tick of the clock
    EXPECT_EQ(jump.currentValue().toDouble(), 1.0);
}

} // namespace
} // namespace orva::ui
