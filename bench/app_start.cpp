// Start-up: the time from a program's start to the end of its window's first frame (offscreen,
// 400 × 800), the whole app (the demo backend, memory stores, the shipped fonts and content)
// beside a bare Qt window, each in a fresh process started by this program. BM_FirstFrame runs
// one pair per iteration, alternating which goes first; bare_ms and app_ms are the means, and
// ratio is app over bare. A third program, a label showing one Arabic line in a system font,
// gives what the first text of any Qt window costs (the font system's set-up): label_ms, and
// app_over_label.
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

#include <cstdio>
#include <cstring>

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

// The child: ends right after its first frame (printing the milliseconds from its main).
enum class Program { bare, label, app };

int firstFrame(int argc, char** argv, Program program) {
    QElapsedTimer clock;
    clock.start();
    QWidget* window = nullptr;
    if (program == Program::app) {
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
    const FirstFrame probe(window, loop);
    window->show();
    loop.exec();
    std::printf("%.3f\n", clock.nsecsElapsed() / 1e6);
    std::fflush(stdout);
    std::_Exit(0); // what the app does after its first frame is not measured
}

// The wall time from starting the child to its exit right after its first frame: the process
// start, the libraries' loading and everything up to that frame.
double runChild(const char* self, const char* mode) {
    QElapsedTimer wall;
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    child.setProcessEnvironment(env);
    wall.start();
    child.start(QString::fromLocal8Bit(self),
                {QStringLiteral("--first-frame"), QString::fromLatin1(mode)});
    child.waitForFinished(60000);
    return wall.nsecsElapsed() / 1e6;
}

const char* g_self = nullptr;

void BM_FirstFrame(benchmark::State& state) {
    double bare = 0;
    double label = 0;
    double whole = 0;
    int pairs = 0;
    for (auto _ : state) {
        if (pairs % 2 == 0) {
            bare += runChild(g_self, "bare");
            whole += runChild(g_self, "app");
        } else {
            whole += runChild(g_self, "app");
            bare += runChild(g_self, "bare");
        }
        label += runChild(g_self, "label");
        ++pairs;
    }
    state.counters["bare_ms"] = bare / pairs;
    state.counters["label_ms"] = label / pairs;
    state.counters["app_ms"] = whole / pairs;
    state.counters["ratio"] = bare > 0 ? whole / bare : 0;
    state.counters["app_over_label"] = label > 0 ? whole / label : 0;
}
BENCHMARK(BM_FirstFrame)->Iterations(20)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::strcmp(argv[1], "--first-frame") == 0) {
        const Program program = std::strcmp(argv[2], "app") == 0     ? Program::app
                                : std::strcmp(argv[2], "label") == 0 ? Program::label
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
