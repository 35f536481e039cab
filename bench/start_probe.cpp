// One start of a window on a real display, for bench/xvfb_start.py: either the floor (a window
// of the host's size showing one line of text) or the application library started as the host
// program starts it (data/app.so through its C interface). Prints one line:
//     <first frame, CLOCK_MONOTONIC ns> <sign-in frame ns or 0> <VmRSS kB> <VmHWM kB>
// The first frame is the end of the window's first paint on screen; the memory is read at the
// first frame that shows the sign-in screen (the floor: at its first frame). Then it exits.
//     start_probe floor
//     start_probe window   (the floor's window, kept open: feel_path.py's floor)
//     start_probe app <absolute path of app.so> [--share-gl-at-start]
// --share-gl-at-start asks for the shared GL context before the application exists, as the
// host program did before the web engine was loaded on first use.

#include "host/orva_engine.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>

#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <optional>
#include <string>

namespace {

long long monotonicNs() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return now.tv_sec * 1000000000LL + now.tv_nsec;
}

long statusKb(const char* field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    const std::size_t length = std::strlen(field);
    while (std::getline(status, line))
        if (line.compare(0, length, field) == 0)
            return std::stol(line.substr(length));
    return 0;
}

[[noreturn]] void report(long long frameNs, long long signInNs) {
    // START_PROBE_SMAPS=<file>: a copy of the mappings at that moment, to see where it goes.
    if (const char* copy = std::getenv("START_PROBE_SMAPS")) {
        std::ifstream from("/proc/self/smaps");
        std::ofstream(copy) << from.rdbuf();
    }
    std::printf("%lld %lld %ld %ld\n", frameNs, signInNs, statusKb("VmRSS:"), statusKb("VmHWM:"));
    std::fflush(stdout);
    std::_Exit(0); // what follows is not measured
}

bool signInShown() {
    const auto widgets = QApplication::allWidgets();
    for (const QWidget* widget : widgets)
        if (widget->isVisible() && std::strcmp(widget->metaObject()->className(),
                                               "orva::features::auth::LoginScreen") == 0)
            return true;
    return false;
}

// Watches the paints of every widget in the window once it is shown: after each (once the paint
// and its flush have returned) it looks at what is shown.
class FrameWatch : public QObject {
public:
    FrameWatch(QWidget* window, bool waitForSignIn)
        : m_window(window)
        , m_waitForSignIn(waitForSignIn) {
        qApp->installEventFilter(this);
    }
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::Paint || m_queued || !watched->isWidgetType())
            return false;
        // The library's off-screen first frame, before the window is shown, is not one.
        if (static_cast<QWidget*>(watched)->window() != m_window || !m_window->isVisible())
            return false;
        m_queued = true;
        QTimer::singleShot(0, this, [this] { afterPaint(); });
        return false;
    }

private:
    void afterPaint() {
        m_queued = false;
        if (!m_frameNs)
            m_frameNs = monotonicNs();
        if (!m_waitForSignIn)
            report(m_frameNs, 0);
        if (signInShown())
            report(m_frameNs, monotonicNs());
    }
    QWidget* m_window;
    bool m_waitForSignIn;
    bool m_queued = false;
    long long m_frameNs = 0;
};

int floorMain(int argc, char** argv, bool keepOpen) {
    QApplication qt(argc, argv);
    QLabel window(QStringLiteral(u"\u0645\u0631\u062d\u0628\u0627 \u0628\u0643 one line"));
    window.setGeometry(10, 10, 400, 800);
    std::optional<FrameWatch> watch;
    if (!keepOpen)
        watch.emplace(&window, false);
    window.show();
    return qt.exec();
}

struct Engine {
#define PROBE_MEMBER(Type, name) Type name = nullptr;
    ORVA_ENGINE_SYMBOLS(PROBE_MEMBER)
#undef PROBE_MEMBER
};

struct FrameContext {
    QWidget* window;
};

void onFirstFrame(void* data) {
    static_cast<FrameContext*>(data)->window->show();
}

// The host program's start (host/linux/main.cpp), step by step.
int appMain(int argc, char** argv, const char* library) {
    QApplication qt(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("zq.orvastudy"));
    void* handle = dlopen(library, RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        std::fprintf(stderr, "start_probe: %s\n", dlerror());
        return 1;
    }
    Engine engine;
#define PROBE_RESOLVE(Type, name) engine.name = reinterpret_cast<Type>(dlsym(handle, #name));
    ORVA_ENGINE_SYMBOLS(PROBE_RESOLVE)
#undef PROBE_RESOLVE
    const QDir data = QFileInfo(QFile::decodeName(library)).absoluteDir();
    const QByteArray assets = QFile::encodeName(data.filePath(QStringLiteral("assets")));
    const QByteArray icu = QFile::encodeName(data.filePath(QStringLiteral("icudtl.dat")));
    const OrvaEngineProject project{assets.constData(), icu.constData(), library, "", 0, nullptr};
    QWidget window;
    window.setGeometry(10, 10, 400, 800);
    const qreal ratio = window.devicePixelRatioF();
    OrvaView* view = engine.orva_view_create(&project, qRound(400 * ratio), qRound(800 * ratio));
    if (!view)
        return 1;
    for (const char* plugin : {"web_view", "secure_storage", "share", "url_launcher", "volume"})
        engine.orva_view_register_plugin(view, plugin);
    auto* layout = new QVBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(static_cast<QWidget*>(engine.orva_view_native_window(view)));
    FrameWatch watch(&window, true);
    FrameContext frame{&window};
    engine.orva_view_on_next_frame(view, onFirstFrame, &frame);
    engine.orva_view_force_redraw(view);
    return qt.exec();
}

} // namespace

int main(int argc, char** argv) {
    if (argc >= 2 && std::strcmp(argv[1], "floor") == 0)
        return floorMain(argc, argv, false);
    if (argc >= 2 && std::strcmp(argv[1], "window") == 0)
        return floorMain(argc, argv, true);
    if (argc >= 3 && std::strcmp(argv[1], "app") == 0) {
        if (argc >= 4 && std::strcmp(argv[3], "--share-gl-at-start") == 0)
            QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
        return appMain(argc, argv, argv[2]);
    }
    std::fprintf(stderr,
                 "usage: start_probe floor | window | app <app.so> [--share-gl-at-start]\n");
    return 2;
}
