// The host program on Linux: a small Qt program that loads the application library from the
// "data" folder beside its own executable (never the working directory), opens the portrait
// window around the library's view, shows it with the first frame and runs until it closes.
// Exit code 0 after a normal close, 1 when the library or its view cannot be made.
//
// ORVA_HOST_CLOSE_AFTER_MS=N closes the window N milliseconds after it is shown (the smoke test
// closes it at every stage of start-up: 0 is at the first frame).

#include "host/orva_engine.h"

#include <QApplication>
#include <QDir>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>

#include <dlfcn.h>

#include <cstdio>
#include <vector>

namespace {

struct Engine {
#define ORVA_HOST_MEMBER(Type, name) Type name = nullptr;
    ORVA_ENGINE_SYMBOLS(ORVA_HOST_MEMBER)
#undef ORVA_HOST_MEMBER
};

// Every symbol of the library at `path` (absolute), or false with one line on stderr.
bool loadEngine(const QString& path, Engine& engine) {
    void* library = dlopen(QFile::encodeName(path).constData(), RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        std::fprintf(stderr, "orva_study: cannot load %s: %s\n", qPrintable(path), dlerror());
        return false;
    }
    bool complete = true;
#define ORVA_HOST_RESOLVE(Type, name)                                                              \
    engine.name = reinterpret_cast<Type>(dlsym(library, #name));                                   \
    complete = complete && engine.name;
    ORVA_ENGINE_SYMBOLS(ORVA_HOST_RESOLVE)
#undef ORVA_HOST_RESOLVE
    if (!complete || engine.orva_engine_abi_version() != ORVA_ENGINE_ABI_VERSION) {
        std::fprintf(stderr, "orva_study: %s is not an engine of this host\n", qPrintable(path));
        return false;
    }
    return true;
}

struct FrameContext {
    QWidget* window;
    int closeAfterMs; // < 0: stay open
};

void onFirstFrame(void* data) {
    auto* context = static_cast<FrameContext*>(data);
    context->window->show();
    if (context->closeAfterMs >= 0)
        QTimer::singleShot(context->closeAfterMs, context->window, &QWidget::close);
}

} // namespace

int main(int argc, char** argv) {
    // No GL context is asked for here: the application library makes the one its web view
    // shares when it first shows a web page.
    QApplication qt(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("zq.orvastudy"));
    // Resolved against the executable's own folder, so that a "data" folder planted in the
    // working directory is never loaded.
    const QDir data(QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("data")));
    Engine engine;
    if (!loadEngine(data.filePath(QStringLiteral("app.so")), engine))
        return 1;

    const QByteArray assets = QFile::encodeName(data.filePath(QStringLiteral("assets")));
    const QByteArray icu = QFile::encodeName(data.filePath(QStringLiteral("icudtl.dat")));
    const QByteArray library = QFile::encodeName(data.filePath(QStringLiteral("app.so")));
    std::vector<QByteArray> arguments;
    for (int i = 1; i < argc; ++i)
        arguments.emplace_back(argv[i]);
    std::vector<const char*> argumentPointers;
    for (const QByteArray& a : arguments)
        argumentPointers.push_back(a.constData());
    const OrvaEngineProject project{assets.constData(),
                                    icu.constData(),
                                    library.constData(),
                                    "",
                                    static_cast<int>(argumentPointers.size()),
                                    argumentPointers.data()};

    QWidget window;
    window.setWindowTitle(QStringLiteral("الأستاذة هلفان"));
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

    bool closing = false;
    const int closeAfterMs = qEnvironmentVariableIntValue("ORVA_HOST_CLOSE_AFTER_MS", &closing);
    FrameContext frame{&window, closing ? closeAfterMs : -1};
    engine.orva_view_on_next_frame(view, onFirstFrame, &frame);
    engine.orva_view_force_redraw(view);
    const int code = qt.exec();
    // The view goes before its window.
    engine.orva_view_destroy(view);
    return code;
}
