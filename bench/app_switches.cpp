// Tab, language and theme switches in the whole app (offscreen, on the test fakes, 400 × 800),
// on Qt's real animation clock. A frame is one repaint of the window (its UpdateRequest).
// BM_TabSwitch: one tab switch, animated or under reduced motion; CPU time per switch, the
// longest gap between the switch and its frames, and the longest frame. BM_TabSwitchRatio:
// animated and reduced-motion switches by turns in one run; the process CPU of each kind per
// switch and `ratio`, animated over reduced. BM_LanguageSwitch and
// BM_ThemeSwitch: with all three tabs built and five pages pushed, the setting changed as the
// settings screens change it; the time from the change to the end of the first repaint that
// shows it, and the longest frame of the 300 ms after.
#include "app/orva_app.h"
#include "app_fixture.h"
#include "features/shell/physics_shell.h"
#include "providers/settings_providers.h"
#include "ui/kit/motion.h"
#include "ui/navigation/routes.h"
#include "ui/platform/app_fonts.h"
#include "ui/theme/app_theme.h"
#include "ui/theme/theme_host.h"
#include "ui/widgets/fade_through.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QPaintEvent>
#include <QPainter>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <functional>

#include <time.h>

using namespace orva;
using orva::test::app::AppHarness;
using orva::test::app::onboardedPupil;
using Shell = orva::features::shell::PhysicsShell;

namespace {

// Times every repaint of one window, from a common start.
class FrameClock : public QObject {
public:
    struct Frame {
        double startMs, endMs;
    };
    explicit FrameClock(QWidget* window)
        : m_window(window) {
        window->installEventFilter(this);
        m_clock.start();
    }
    ~FrameClock() override { m_window->removeEventFilter(this); }

    double nowMs() const { return m_clock.nsecsElapsed() / 1e6; }
    void reset() { frames.clear(); }
    // Called at the start of every frame; its answer is kept with the frame.
    std::function<bool()> shows;
    QList<Frame> frames;
    QList<bool> showed;

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != m_window || event->type() != QEvent::UpdateRequest || m_inside)
            return false;
        const double start = nowMs();
        const bool shown = shows ? shows() : true;
        m_inside = true;
        QCoreApplication::sendEvent(m_window, event);
        m_inside = false;
        frames.push_back({start, nowMs()});
        showed.push_back(shown);
        return true;
    }

private:
    QWidget* m_window;
    QElapsedTimer m_clock;
    bool m_inside = false;
};

// Per switch values: their median and their largest.
struct Spread {
    QList<double> values;
    void add(double v) { values.push_back(v); }
    double median() {
        if (values.isEmpty())
            return 0;
        std::sort(values.begin(), values.end());
        return values[values.size() / 2];
    }
    double max() const {
        return values.isEmpty() ? 0 : *std::max_element(values.begin(), values.end());
    }
    void report(benchmark::State& state, const std::string& name) {
        state.counters[name + "_med"] = median();
        state.counters[name + "_max"] = max();
    }
};

void runFor(int ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

struct Session {
    AppHarness h;
    Shell* shell = nullptr;

    explicit Session(bool withPages) {
        h.seedSession(onboardedPupil());
        h.api->answer(QStringLiteral("me"), onboardedPupil());
        h.start();
        h.pastSplash();
        h.drawFrame();
        shell = h.app()->findChild<Shell*>();
        // Every tab built, then home again.
        for (int tab : {1, 2, 0}) {
            shell->select(tab);
            h.settle();
            runFor(300);
        }
        if (withPages) {
            auto* more = shell->tabNavigator(ui::AppTab::more);
            // The settings page on top, as when the pupil changes a setting.
            for (ui::AppPage page :
                 {ui::Routes::about(), ui::Routes::profile(), ui::Routes::fontSettings(),
                  ui::Routes::brandSettings(), ui::Routes::settings()}) {
                more->push(std::move(page));
                h.settle();
                runFor(300);
            }
            shell->select(2);
            h.settle();
            runFor(300);
        }
        h.drawFrame();
    }
};

// One frame of the fade-through layer at 400 × 740 from two page pictures: the outgoing page
// fading (20 %) or the incoming one growing (70 %), as percent in the argument.
void BM_FadeThroughFrame(benchmark::State& state) {
    const QSize size(400, 740);
    QPixmap outgoing(size), incoming(size);
    outgoing.fill(Qt::transparent);
    incoming.fill(Qt::transparent);
    for (QPixmap* picture : {&outgoing, &incoming}) {
        QPainter p(picture);
        p.setRenderHint(QPainter::Antialiasing);
        for (int y = 16; y < size.height(); y += 96)
            p.fillRect(QRect(16, y, size.width() - 32, 80), QColor(240, 240, 250));
        p.drawText(QRect(QPoint(), size), Qt::AlignCenter, QStringLiteral("Page"));
    }
    QImage target(size, QImage::Format_ARGB32_Premultiplied);
    const ui::FadeThroughFrame frame = ui::fadeThroughAt(state.range(0) / 100.0);
    for (auto _ : state) {
        QPainter p(&target);
        ui::paintFadeThrough(p, QRectF(QPointF(), size), Qt::white, outgoing, incoming, frame);
        p.end();
        benchmark::DoNotOptimize(target.constBits());
    }
}
BENCHMARK(BM_FadeThroughFrame)
    ->Arg(20)
    ->Arg(70)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime();

void BM_TabSwitch(benchmark::State& state) {
    const bool reduced = state.range(0) != 0;
    Session s(false);
    core::AppMotion::setUserReduced(reduced);
    FrameClock clock(s.h.root.get());
    Spread gaps, frameTimes;
    double frames = 0;
    int next = 1;
    for (auto _ : state) {
        clock.reset();
        const double start = clock.nowMs();
        s.shell->select(next);
        next = (next + 1) % ui::kAppTabCount;
        // The switch and its frames; the loop idles between frames.
        while (s.shell->stack()->previous() || clock.frames.isEmpty())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        double previous = start, longestGap = 0, longestFrame = 0;
        for (const auto& f : clock.frames) {
            longestGap = std::max(longestGap, f.startMs - previous);
            longestFrame = std::max(longestFrame, f.endMs - f.startMs);
            previous = f.startMs;
        }
        gaps.add(longestGap);
        frameTimes.add(longestFrame);
        frames += clock.frames.size();
        state.PauseTiming();
        runFor(50); // a settled frame before the next switch
        state.ResumeTiming();
    }
    state.counters["frames"] = frames / state.iterations();
    gaps.report(state, "gap_ms");
    frameTimes.report(state, "frame_ms");
    core::AppMotion::setUserReduced(false);
}
BENCHMARK(BM_TabSwitch)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(30)
    ->MeasureProcessCPUTime();

double processCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

void BM_TabSwitchRatio(benchmark::State& state) {
    Session s(false);
    FrameClock clock(s.h.root.get());
    clock.shows = [&] { return !s.shell->stack()->previous(); };
    double spent[2] = {0, 0};
    int counts[2] = {0, 0};
    int next = 1, round = 0;
    for (auto _ : state) {
        const int reduced = round++ % 2;
        core::AppMotion::setUserReduced(reduced != 0);
        clock.reset();
        clock.showed.clear();
        const double start = processCpuMs();
        s.shell->select(next);
        next = (next + 1) % ui::kAppTabCount;
        // Up to the end of the first frame drawn once the switch has settled.
        while (!clock.showed.contains(true))
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        spent[reduced] += processCpuMs() - start;
        ++counts[reduced];
        state.PauseTiming();
        runFor(50);
        state.ResumeTiming();
    }
    core::AppMotion::setUserReduced(false);
    const double animated = spent[0] / std::max(1, counts[0]);
    const double still = spent[1] / std::max(1, counts[1]);
    state.counters["animated_ms"] = animated;
    state.counters["reduced_ms"] = still;
    state.counters["ratio"] = still > 0 ? animated / still : 0;
}
BENCHMARK(BM_TabSwitchRatio)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(60)
    ->MeasureProcessCPUTime();

// Changes a setting, then turns the loop for 300 ms; `shows` tells whether a frame about to
// be drawn shows the change.
void measureSwitch(benchmark::State& state, Session& s, const std::function<void(int)>& change,
                   const std::function<bool(int)>& shows) {
    FrameClock clock(s.h.root.get());
    Spread shown, frameTimes;
    int round = 0;
    for (auto _ : state) {
        clock.reset();
        clock.showed.clear();
        clock.shows = [&] { return shows(round); };
        const double start = clock.nowMs();
        change(round);
        runFor(300);
        state.PauseTiming();
        for (qsizetype i = 0; i < clock.frames.size(); ++i) {
            if (clock.showed[i]) {
                shown.add(clock.frames[i].endMs - start);
                break;
            }
        }
        double longestFrame = 0;
        for (const auto& f : clock.frames)
            longestFrame = std::max(longestFrame, f.endMs - f.startMs);
        frameTimes.add(longestFrame);
        ++round;
        state.ResumeTiming();
    }
    shown.report(state, "shown_ms");
    frameTimes.report(state, "frame_ms");
}

void BM_LanguageSwitch(benchmark::State& state) {
    Session s(true);
    core::Lifetime lifetime;
    auto notifier = s.h.container().notifierHandle(providers::localeProvider);
    const auto target = [](int round) {
        return round % 2 == 0 ? QStringLiteral("fr") : QStringLiteral("ar");
    };
    measureSwitch(
        state, s, [&](int round) { lifetime.track(notifier->set(QLocale(target(round))), [] {}); },
        [&](int round) {
            return s.h.app()->layoutDirection() ==
                   (target(round) == u"ar" ? Qt::RightToLeft : Qt::LeftToRight);
        });
}
BENCHMARK(BM_LanguageSwitch)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20)
    ->MeasureProcessCPUTime();

void BM_ThemeSwitch(benchmark::State& state) {
    Session s(true);
    core::Lifetime lifetime;
    auto notifier = s.h.container().notifierHandle(providers::themeModeProvider);
    const QColor light = ui::AppTheme::light({}).colors.page;
    const auto dark = [](int round) { return round % 2 == 0; };
    measureSwitch(
        state, s,
        [&](int round) {
            lifetime.track(notifier->set(dark(round) ? providers::ThemeMode::dark
                                                     : providers::ThemeMode::light),
                           [] {});
        },
        [&](int round) {
            const QColor page = s.h.app()->themeHost().theme().colors.page;
            // Any step away from the colour it left.
            return dark(round) ? page != light : page != ui::AppTheme::dark({}).colors.page;
        });
}
BENCHMARK(BM_ThemeSwitch)->Unit(benchmark::kMillisecond)->Iterations(20)->MeasureProcessCPUTime();

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ui::registerAppFonts(QStringLiteral(ORVA_SOURCE_DIR "/assets/fonts"));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
