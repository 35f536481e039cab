// Once a catalogue screen has settled it draws nothing: over five seconds of the animation clock
// and of virtual time, with its window active as in the app, no widget of it is painted and no
// animation runs. Content that moves by design (the table below) repaints its own rect only,
// and only while it is shown.

#include "app/catalogue/catalogue_stage.h"
#include "app/catalogue/screen_catalogue.h"
#include "catalogue_looks.h"
#include "core/theme/app_motion.h"
#include "l10n/tr.h"
#include "ui/app_fonts_fixture.h"
#include "ui/manual_animation_driver.h"
#include "ui/navigation/page_navigator.h"

#include <QAbstractAnimation>
#include <QApplication>
#include <QGuiApplication>
#include <QPaintEvent>
#include <QPointer>
#include <QRegularExpression>
#include <QWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cxxabi.h>
#include <typeinfo>

namespace orva::test::app {
namespace {

using orva::app::CatalogueStage;
using orva::app::screenCatalogue;

constexpr qint64 kQuietMs = 5000;
constexpr qint64 kStepMs = 50;

// Widgets whose content moves while they are shown, and why that is wanted.
struct Mover {
    const char* widgetClass;
    const char* why;
};
const Mover kMovers[] = {
    {"orva::ui::Skeleton", "a loading placeholder's shimmer sweeps until the content comes"},
    {"orva::ui::SkeletonBox", "a lone placeholder box shimmers by itself"},
    {"orva::ui::NewsTicker", "the home news ticker scrolls its items"},
    {"orva::app::SplashRail", "the splash screen's rail runs while the app starts"},
    {"orva::features::documents::PdfLoadingView", "a book being prepared sweeps its bar"},
    {"orva::features::auth::GoogleSignInButton", "its busy state spins until the answer"},
    {"orva::features::auth::ResendCountdown", "counts the seconds to a new code"},
    {"orva::ui::AuthErrorBanner", "counts the seconds of a rate-limit wait"},
    {"orva::features::lab::FakeExperimentViewport", "a running simulation draws its frames"},
    {"orva::features::lab::LiveReadoutCard", "a running simulation's readings change"},
};

QString classOf(const QObject* o) {
    int status = 0;
    const char* mangled = typeid(*o).name();
    char* name = abi::__cxa_demangle(mangled + (*mangled == '*'), nullptr, nullptr, &status);
    const QString out = QString::fromLatin1(status == 0 ? name : o->metaObject()->className());
    std::free(name);
    return out;
}

bool isMover(const QWidget* w) {
    for (const Mover& m : kMovers)
        if (w->inherits(m.widgetClass) || classOf(w) == QLatin1String(m.widgetClass))
            return true;
    return false;
}

// A shown mover that holds `o` (itself included), or null.
const QWidget* shownMoverHolding(const QObject* o) {
    for (; o; o = o->parent())
        if (o->isWidgetType()) {
            const auto* w = static_cast<const QWidget*>(o);
            if (!w->isVisible())
                return nullptr;
            if (isMover(w))
                return w;
        }
    return nullptr;
}

QString describe(const QObject* o) {
    QString out = classOf(o);
    int up = 0;
    for (const QObject* p = o->parent(); p && up < 4; p = p->parent(), ++up) {
        out += QStringLiteral(" in ") + classOf(p);
        if (p->isWidgetType() && !static_cast<const QWidget*>(p)->isVisible())
            out += QStringLiteral(" (hidden)");
    }
    return out;
}

QString rectText(const QRect& r) {
    return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

// Every paint of a widget, where it fell on its window.
class PaintLog : public QObject {
public:
    struct Paint {
        QPointer<QWidget> widget;
        QString what;
        QWidget* window;
        QRegion onWindow;
    };
    PaintLog() { qApp->installEventFilter(this); }
    ~PaintLog() override { qApp->removeEventFilter(this); }
    QList<Paint> paints;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && watched->isWidgetType()) {
            auto* w = static_cast<QWidget*>(watched);
            const QPoint at = w->mapTo(w->window(), QPoint(0, 0));
            paints.push_back({w, describe(w), w->window(),
                              static_cast<QPaintEvent*>(event)->region().translated(at)});
        }
        return false;
    }
};

class IdleStage : public ::testing::Test {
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
    // A window of the platform's own and the active one, as in the app.
    static void activate(CatalogueStage& stage) {
        QWidget& window = stage.window();
        window.setAttribute(Qt::WA_DontShowOnScreen, false);
        window.hide();
        window.show();
        QApplication::setActiveWindow(&window);
    }
    void expectQuiet(CatalogueStage& stage);
    // Past the entrances and any transition the build started (the longest, a result's
    // confetti, is over within three seconds) and past the answers of the demo service.
    void finish(CatalogueStage& stage) {
        for (int i = 0; i < 8; ++i)
            step(stage, 400);
    }
    void step(CatalogueStage& stage, qint64 ms) {
        m_clock.advanceBy(ms);
        stage.graph().clock().advance(core::Millis(ms));
        stage.settle();
    }

    ui::ManualAnimationDriver m_clock;
};

// Five quiet seconds of the stage: what painted outside the shown movers, and what animation
// runs outside them.
void IdleStage::expectQuiet(CatalogueStage& stage) {
    PaintLog log;
    for (qint64 t = 0; t < kQuietMs; t += kStepMs)
        step(stage, kStepMs);

    // Where the shown movers are, on each window.
    QHash<QWidget*, QRegion> moving;
    for (QWidget* w : QApplication::allWidgets())
        if (w->isVisible() && isMover(w))
            moving[w->window()] += QRect(w->mapTo(w->window(), QPoint(0, 0)), w->size());
    // Named by the innermost widgets painted: their parents paint beneath them.
    QList<QWidget*> painted;
    for (const PaintLog::Paint& p : log.paints)
        if (p.widget && !(p.onWindow - moving.value(p.window)).isEmpty())
            painted << p.widget;
    QStringList strayPaints;
    for (const PaintLog::Paint& p : log.paints) {
        const QRegion outside = p.onWindow - moving.value(p.window);
        const bool inner =
            p.widget && std::none_of(painted.begin(), painted.end(), [&](QWidget* w) {
                return w != p.widget && p.widget->isAncestorOf(w);
            });
        if (!outside.isEmpty() && inner)
            strayPaints << p.what + QStringLiteral(" at ") + rectText(outside.boundingRect());
    }
    strayPaints.removeDuplicates();
    EXPECT_TRUE(strayPaints.isEmpty()) << "painted with nothing moving there:\n"
                                       << strayPaints.mid(0, 16).join(u'\n').toStdString();

    // An animation of nothing shown still wakes the app every frame.
    QStringList running;
    for (QWidget* top : QApplication::topLevelWidgets())
        for (QAbstractAnimation* a : top->findChildren<QAbstractAnimation*>())
            if (a->state() == QAbstractAnimation::Running && !shownMoverHolding(a))
                running << describe(a);
    EXPECT_TRUE(running.isEmpty()) << "running with nothing shown moving:\n"
                                   << running.join(u'\n').toStdString();
}

class IdlePaint : public IdleStage, public ::testing::WithParamInterface<qsizetype> {};
class IdlePaintAfterPop : public IdleStage {};

TEST_P(IdlePaint, drawsNothingOnceSettled) {
    CatalogueStage stage(screenCatalogue()[GetParam()], arabicLightLook());
    activate(stage);
    finish(stage);
    expectQuiet(stage);
}

// A page pushed on the home tab and popped again: once the pop is over, the page below is as
// still as before.
TEST_F(IdlePaintAfterPop, theHomeTabIsStillOnceThePopIsOver) {
    const auto& screens = screenCatalogue();
    const auto shell = std::find_if(screens.begin(), screens.end(), [](const auto& s) {
        return s.name.startsWith(u"PhysicsShell") && s.name.contains(u"home");
    });
    ASSERT_NE(shell, screens.end());
    CatalogueStage stage(*shell, arabicLightLook());
    activate(stage);
    finish(stage);
    ui::PageNavigator* tab = nullptr;
    for (auto* n : stage.window().findChildren<ui::PageNavigator*>())
        if (n->isVisible() && n->topPage() && n->topPage()->isVisible())
            tab = n;
    ASSERT_NE(tab, nullptr);
    tab->push(
        ui::AppPage{QStringLiteral("idle-probe"), [](ui::ScreenContext&) { return new QWidget; }});
    finish(stage);
    ASSERT_TRUE(tab->canPop());
    tab->pop();
    finish(stage);
    EXPECT_FALSE(tab->isTransitioning());
    expectQuiet(stage);
}

INSTANTIATE_TEST_SUITE_P(Catalogue, IdlePaint,
                         ::testing::Range<qsizetype>(0, screenCatalogue().size()),
                         catalogueScreenName);

} // namespace
} // namespace orva::test::app
