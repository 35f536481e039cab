// Every catalogue screen with the Tab key alone: each stop the focus makes is a control a pupil
// can see change when it takes the focus (the ring), and one a screen reader can name; Tab
// comes back to where the focus opened.

#include "app/catalogue/catalogue_stage.h"
#include "app/catalogue/screen_catalogue.h"
#include "catalogue_looks.h"
#include "core/theme/app_motion.h"
#include "l10n/tr.h"
#include "ui/app_fonts_fixture.h"
#include "ui/manual_animation_driver.h"
#include "ui/navigation/page_navigator.h"
#include "ui/theme/app_spacing.h"
#include "ui/widgets/modal_route.h"

#include <QAccessible>
#include <QApplication>
#include <QGuiApplication>
#include <QImage>
#include <QLayout>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cxxabi.h>
#include <limits>
#include <typeinfo>

namespace orva::test::app {
namespace {

using orva::app::CatalogueLook;
using orva::app::CatalogueStage;
using orva::app::screenCatalogue;

constexpr int kMostStops = 80;
// Pixels: a ring round the smallest target is several times this, a text cursor well under.
constexpr int kLeastRing = 2 * ui::AppSpacing::tapTarget;

// The widget's own class, also one without a meta-object of its own.
QString classOf(const QWidget* w) {
    int status = 0;
    const char* mangled = typeid(*w).name();
    char* name = abi::__cxa_demangle(mangled + (*mangled == '*'), nullptr, nullptr, &status);
    const QString out = QString::fromLatin1(status == 0 ? name : w->metaObject()->className());
    std::free(name);
    return out;
}

QString describeStop(const QWidget* w) {
    QString out = QStringLiteral("%1 \"%2\"").arg(classOf(w), w->objectName());
    int up = 0;
    for (const QWidget* p = w->parentWidget(); p && up < 3; p = p->parentWidget(), ++up)
        out += QStringLiteral(" in %1").arg(classOf(p));
    return out;
}

// Pixels that differ between two pictures of one place.
int changedPixels(const QImage& a, const QImage& b) {
    if (a.size() != b.size())
        return a.width() * a.height();
    int changed = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y))
                ++changed;
    return changed;
}

// Whether the ancestors of a widget (a scrolling row, the page, the window) leave it in sight:
// most of it where it fits inside them, some of it otherwise.
bool inSight(const QWidget* w, const QWidget& window) {
    const QRect whole(w->mapTo(&window, QPoint(0, 0)), w->size());
    QRect shown = whole;
    bool fits = true;
    for (const QWidget* p = w->parentWidget(); p; p = p->parentWidget()) {
        const QRect clip(p->mapTo(&window, QPoint(0, 0)), p->size());
        fits = fits && (whole.width() <= clip.width() && whole.height() <= clip.height());
        shown &= clip;
        if (p == &window)
            break;
    }
    const auto area = [](const QRect& r) { return qint64(r.width()) * r.height(); };
    return fits ? 2 * area(shown) >= area(whole) : !shown.isEmpty();
}

class ScreenTabWalk : public ::testing::TestWithParam<qsizetype> {
protected:
    static void SetUpTestSuite() {
        ui::test::ensureAppFonts();
        if (qEnvironmentVariableIsEmpty("ORVA_ASSET_ROOT"))
            qputenv("ORVA_ASSET_ROOT", ORVA_SOURCE_DIR);
    }
    void TearDown() override {
        l10n::Tr::setLanguage(u"ar");
        QGuiApplication::setLayoutDirection(Qt::LeftToRight);
        core::AppMotion::setUserReduced(false);
    }
    void finish(CatalogueStage& stage) {
        for (int i = 0; i < 4; ++i) {
            m_clock.advanceBy(400);
            stage.settle();
        }
    }
    // Tabs round the window once; the faults of every stop.
    QStringList walk(const CatalogueLook& look) {
        CatalogueStage stage(screenCatalogue()[GetParam()], look);
        finish(stage);
        QWidget& window = stage.window();
        // A window of the platform's own, which the keyboard can reach.
        window.setAttribute(Qt::WA_DontShowOnScreen, false);
        window.hide();
        window.show();
        QApplication::setActiveWindow(&window);
        stage.settle();
        if (QApplication::activeWindow() != &window)
            return {QStringLiteral("the window never became active")};
        QStringList faults;
        // Where the focus opens (a dialog's first control, a picker's grid).
        QPointer<QWidget> opening = QApplication::focusWidget();
        // As after any Tab: Qt marks the window only when the focus moves, not when a lone
        // control keeps it.
        window.setAttribute(Qt::WA_KeyboardFocusChange);
        QList<QWidget*> stops;
        for (int i = 0; i < kMostStops; ++i) {
            QWidget* from = QApplication::focusWidget();
            QTest::keyClick(from ? from : &window, Qt::Key_Tab);
            stage.settle();
            QWidget* now = QApplication::focusWidget();
            if (!now || stops.contains(now))
                break; // round the window
            stops << now;
            const QString who = describeStop(now);
            QAccessibleInterface* node = QAccessible::queryAccessibleInterface(now);
            if (!node || node->text(QAccessible::Name).trimmed().isEmpty())
                faults << who + QStringLiteral(": a stop without a name");
            if (!now->isVisible() || !inSight(now, window))
                faults << who + QStringLiteral(": a stop out of sight");
            // The ring: the window looks different with the focus there than without it, by
            // more than a text cursor (the ring may be the field's round its line edit).
            const QImage focused = window.grab().toImage();
            now->clearFocus();
            stage.settle();
            const QImage unfocused = window.grab().toImage();
            now->setFocus(Qt::TabFocusReason);
            stage.settle();
            if (changedPixels(focused, unfocused) < kLeastRing)
                faults << who + QStringLiteral(": no ring shows the focus");
        }
        // Unless a dialog covers it: Tab stays in the dialog.
        const auto routes = window.findChildren<ui::ModalRoute*>();
        const bool covered =
            std::any_of(routes.begin(), routes.end(), [&opening](ui::ModalRoute* route) {
                return route->isVisible() && !route->isAncestorOf(opening);
            });
        if (opening && (opening->focusPolicy() & Qt::TabFocus) && !covered &&
            !stops.contains(opening))
            faults << describeStop(opening) + QStringLiteral(": Tab never comes back here");
        return faults;
    }

    ui::ManualAnimationDriver m_clock;
};

TEST_P(ScreenTabWalk, everyStopShowsTheRingAndHasAName) {
    const QStringList arabic = walk(arabicLightLook());
    EXPECT_TRUE(arabic.isEmpty()) << "Arabic:\n" << arabic.join(u'\n').toStdString();
    const QStringList french = walk(frenchDarkLook());
    EXPECT_TRUE(french.isEmpty()) << "French:\n" << french.join(u'\n').toStdString();
}

// A page built before it is pushed (its parts made in the order its content came, a header
// swapped in last) is walked by Tab from the control before its navigator: its controls from
// the top of the page down, all of them, then the control after the navigator.
TEST(PrebuiltPageTabWalk, TabWalksThePageFromTheTopBetweenTheControlsAroundIt) {
    ui::test::ensureAppFonts();
    if (qEnvironmentVariableIsEmpty("ORVA_ASSET_ROOT"))
        qputenv("ORVA_ASSET_ROOT", ORVA_SOURCE_DIR);
    ui::ManualAnimationDriver clock;
    const char* const screens[] = {
        "ExerciseScreen · second question's step open",
        "ExerciseScreen · whole solution open",
        "ExerciseScreen · no solution",
    };
    for (const char* name : screens) {
        SCOPED_TRACE(name);
        const auto& all = screenCatalogue();
        const auto entry = std::find_if(all.begin(), all.end(), [name](const auto& screen) {
            return screen.name == QString::fromUtf8(name);
        });
        ASSERT_NE(entry, all.end());
        CatalogueStage stage(*entry, arabicLightLook());
        QWidget* page = stage.window().layout()->itemAt(0)->widget();
        ASSERT_NE(page, nullptr);
        stage.window().layout()->removeWidget(page);
        page->setParent(nullptr); // built, and not yet in any window

        QWidget window;
        window.resize(440, 1600); // the whole page in sight, nothing scrolled
        auto* column = new QVBoxLayout(&window);
        auto* before = new QPushButton(QStringLiteral("before"));
        auto* navigator = new ui::PageNavigator(stage.graph().context(), nullptr,
                                                ui::AppPage{QStringLiteral("first"), {}});
        auto* after = new QPushButton(QStringLiteral("after"));
        column->addWidget(before);
        column->addWidget(navigator, 1);
        column->addWidget(after);
        window.show();
        QApplication::setActiveWindow(&window);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        navigator->push(
            ui::AppPage{QStringLiteral("page"), [page](ui::ScreenContext&) { return page; }});
        stage.settle();
        clock.advanceBy(1000);
        stage.settle();

        QList<QWidget*> controls;
        for (QWidget* w : page->findChildren<QWidget*>())
            if ((w->focusPolicy() & Qt::TabFocus) && w->isEnabled() && w->isVisible() &&
                !w->focusProxy())
                controls << w;
        ASSERT_FALSE(controls.isEmpty());
        before->setFocus(Qt::TabFocusReason);
        QList<QWidget*> walked;
        QStringList faults;
        int lastTop = std::numeric_limits<int>::min();
        for (int i = 0; i < kMostStops; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            stage.settle();
            QWidget* now = QApplication::focusWidget();
            if (!now || now == after || now == before || walked.contains(now))
                break;
            walked << now;
            if (!page->isAncestorOf(now)) {
                faults << describeStop(now) + QStringLiteral(": a stop outside the page");
                continue;
            }
            const int top = now->mapTo(&window, QPoint(0, 0)).y();
            if (top < lastTop)
                faults << describeStop(now) + QStringLiteral(": above the stop before it");
            lastTop = std::max(lastTop, top);
        }
        EXPECT_EQ(QApplication::focusWidget(), after)
            << "Tab never left the page for the next control";
        for (QWidget* w : controls)
            if (!walked.contains(w))
                faults << describeStop(w) + QStringLiteral(": never reached");
        EXPECT_TRUE(faults.isEmpty()) << faults.join(u'\n').toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Catalogue, ScreenTabWalk,
                         ::testing::Range<qsizetype>(0, screenCatalogue().size()),
                         catalogueScreenName);

} // namespace
} // namespace orva::test::app
