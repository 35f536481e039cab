// Start-up: the time from a program's start to the end of its window's first frame (offscreen,
// 400 × 800), the whole app (the demo backend, memory stores, the shipped fonts and content)
// beside a bare Qt window, each in a fresh process started by this program. BM_FirstFrame runs
// one pair per iteration, alternating which goes first; bare_ms and app_ms are the means, and
// ratio is app over bare. A third program, a label showing one Arabic line in a system font,
// gives what the first text of any Qt window costs (the font system's set-up): label_ms, and
// app_over_label, and the same from main (main_over_label). BM_SignInMemory: the peak resident set
// of the app once its sign-in screen has been drawn (no session stored) beside the label's after
// its first frame; rss_ratio is app over label.
#include "app/app_main.h"
#include "core/storage/prefs_local_store.h"
#include "core/storage/secure_key_value.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QLabel>
#include <QProcess>
#include <QWidget>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>

using namespace orva;

namespace {

// Ends the loop once the window's first repaint has been handled.
class FirstFrame : public QObject {
public:
    FirstFrame(QWidget* window, QEventLoop& loop)
        : m_window(window)
        , m_loop(loop) {
        window->installEventFilter(this);
    }
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != m_window || event->type() != QEvent::UpdateRequest || m_seen)
            return false;
        m_seen = true;
        QCoreApplication::sendEvent(watched, event);
        m_loop.quit();
        return true;
    }

private:
    QWidget* m_window;
    QEventLoop& m_loop;
    bool m_seen = false;
};

// The peak resident set of this process, in kB (VmHWM: heap, stacks and mapped files touched).
long peakRssKb() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0)
            return std::stol(line.substr(6));
    return 0;
}

// Ends the loop at the first repaint of the window that follows the sign-in screen's showing.
class SignInShown : public QObject {
public:
    SignInShown(QWidget* window, QEventLoop& loop)
        : m_window(window)
        , m_loop(loop) {
        window->installEventFilter(this);
    }
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != m_window || event->type() != QEvent::UpdateRequest || m_seen || m_inside)
            return false;
        m_inside = true;
        QCoreApplication::sendEvent(watched, event);
        m_inside = false;
        if (signInVisible()) {
            m_seen = true;
            m_loop.quit();
        }
        return true;
    }

private:
    bool signInVisible() const {
        const auto widgets = m_window->findChildren<QWidget*>();
        return std::any_of(widgets.begin(), widgets.end(), [](const QWidget* w) {
            return w->isVisible() && std::strcmp(w->metaObject()->className(),
                                                 "orva::features::auth::LoginScreen") == 0;
        });
    }
    QWidget* m_window;
    QEventLoop& m_loop;
    bool m_seen = false, m_inside = false;
};

// The child: ends right after its first frame, printing the milliseconds from its main and its
// peak resident set; `signIn` ends at the first frame showing the sign-in screen instead.
enum class Program { bare, label, app, signIn };

int firstFrame(int argc, char** argv, Program program) {
    QElapsedTimer clock;
    clock.start();
    QWidget* window = nullptr;
    if (program == Program::app || program == Program::signIn) {
        app::MainOptions options;
        options.assetRoot = QStringLiteral(ORVA_SOURCE_DIR);
        options.openPreferences = [] { return std::make_shared<core::PrefsLocalStore>(); };
        options.openSecureStorage = []() -> QCoro::Task<std::unique_ptr<core::SecureKeyValue>> {
            co_return std::make_unique<core::MemorySecureKeyValue>();
        };
        window = app::runMain(std::move(options));
    } else {
        new QApplication(argc, argv);
        window = program == Program::label
                     ? new QLabel(QStringLiteral(u"\u0645\u0631\u062d\u0628\u0627 \u0628\u0643"))
                     : new QWidget;
    }
    window->resize(400, 800);
    QEventLoop loop;
    std::unique_ptr<QObject> probe;
    if (program == Program::signIn)
        probe = std::make_unique<SignInShown>(window, loop);
    else
        probe = std::make_unique<FirstFrame>(window, loop);
    window->show();
    loop.exec();
    std::printf("%.3f %ld\n", clock.nsecsElapsed() / 1e6, peakRssKb());
    std::fflush(stdout);
    std::_Exit(0); // what the app does after its first frame is not measured
}

struct ChildRun {
    double wallMs = 0; // from the start to the exit: the libraries' loading included
    double mainMs = 0; // from the child's main to its frame, as it printed it
    long peakKb = 0;   // as the child printed it
};

// Starts the child and waits for its exit right after its first frame (or the sign-in frame).
ChildRun runChildRun(const char* self, const char* mode) {
    QElapsedTimer wall;
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    child.setProcessEnvironment(env);
    wall.start();
    child.start(QString::fromLocal8Bit(self),
                {QStringLiteral("--first-frame"), QString::fromLatin1(mode)});
    child.waitForFinished(60000);
    ChildRun run;
    run.wallMs = wall.nsecsElapsed() / 1e6;
    const QList<QByteArray> fields = child.readAllStandardOutput().simplified().split(' ');
    if (fields.size() == 2) {
        run.mainMs = fields[0].toDouble();
        run.peakKb = fields[1].toLong();
    }
    return run;
}

const char* g_self = nullptr;

void BM_FirstFrame(benchmark::State& state) {
    ChildRun bare, label, whole;
    const auto add = [](ChildRun& sum, const ChildRun& run) {
        sum.wallMs += run.wallMs;
        sum.mainMs += run.mainMs;
    };
    int pairs = 0;
    for (auto _ : state) {
        if (pairs % 2 == 0) {
            add(bare, runChildRun(g_self, "bare"));
            add(whole, runChildRun(g_self, "app"));
        } else {
            add(whole, runChildRun(g_self, "app"));
            add(bare, runChildRun(g_self, "bare"));
        }
        add(label, runChildRun(g_self, "label"));
        ++pairs;
    }
    state.counters["bare_ms"] = bare.wallMs / pairs;
    state.counters["label_ms"] = label.wallMs / pairs;
    state.counters["app_ms"] = whole.wallMs / pairs;
    state.counters["ratio"] = bare.wallMs > 0 ? whole.wallMs / bare.wallMs : 0;
    state.counters["app_over_label"] = label.wallMs > 0 ? whole.wallMs / label.wallMs : 0;
    // From main to the frame: without the process start and the loading of the libraries,
    // which a loaded machine stretches and which this program's size inflates.
    state.counters["label_main_ms"] = label.mainMs / pairs;
    state.counters["app_main_ms"] = whole.mainMs / pairs;
    state.counters["main_over_label"] = label.mainMs > 0 ? whole.mainMs / label.mainMs : 0;
}
BENCHMARK(BM_FirstFrame)->Iterations(20)->Unit(benchmark::kMillisecond);

void BM_SignInMemory(benchmark::State& state) {
    double label = 0;
    double app = 0;
    int pairs = 0;
    for (auto _ : state) {
        label += runChildRun(g_self, "label").peakKb;
        app += runChildRun(g_self, "sign-in").peakKb;
        ++pairs;
    }
    state.counters["label_rss_mb"] = label / pairs / 1024;
    state.counters["app_rss_mb"] = app / pairs / 1024;
    state.counters["rss_ratio"] = label > 0 ? app / label : 0;
}
BENCHMARK(BM_SignInMemory)->Iterations(5)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::strcmp(argv[1], "--first-frame") == 0) {
        const Program program = std::strcmp(argv[2], "app") == 0       ? Program::app
                                : std::strcmp(argv[2], "sign-in") == 0 ? Program::signIn
                                : std::strcmp(argv[2], "label") == 0   ? Program::label
                                                                       : Program::bare;
        return firstFrame(argc, argv, program);
    }
    g_self = argv[0];
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
