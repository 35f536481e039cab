#include "platform/web/web_engine.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QOpenGLContext>

#include <dlfcn.h>
#include <unistd.h>

#include <cstdio>

// Qt Gui's own setter of the context every GL context shares with; the web engine reads it
// when it starts, and declares it the same way.
QT_BEGIN_NAMESPACE
Q_GUI_EXPORT void qt_gl_set_global_share_context(QOpenGLContext* context);
QT_END_NAMESPACE

namespace orva::platform {

namespace {

enum class Loading { notYet, loaded, failed };

struct EngineSlot {
    Loading state = Loading::notYet;
    const WebEngineApi* api = nullptr;
};

EngineSlot& slot() {
    static EngineSlot engine;
    return engine;
}

QOpenGLContext* g_shareContext = nullptr;

void dropShareContext() {
    if (QOpenGLContext::globalShareContext() == g_shareContext)
        qt_gl_set_global_share_context(nullptr);
    delete g_shareContext;
    g_shareContext = nullptr;
}

// The engine composites its pages through GL contexts that share with this one; it must exist
// before the engine's library is loaded. Made here rather than with the application, so that a
// start that never shows a web page loads no GL driver.
void makeShareContext() {
    if (QOpenGLContext::globalShareContext() || !QCoreApplication::instance())
        return;
    auto* context = new QOpenGLContext;
    if (!context->create()) {
        // No GL on this display: the engine draws in software.
        delete context;
        return;
    }
    g_shareContext = context;
    qt_gl_set_global_share_context(context);
    qAddPostRoutine(dropShareContext);
}

// The folder of the binary this code is in: the application library's "data" folder, or a
// test program's own folder. Never the working directory.
QString ownFolder() {
    Dl_info info{};
    if (dladdr(reinterpret_cast<void*>(&ownFolder), &info) && info.dli_fname) {
        const QFileInfo file(QFile::decodeName(info.dli_fname));
        if (file.isAbsolute())
            return file.absolutePath();
    }
    return QCoreApplication::applicationDirPath();
}

// The engine's sandbox does not run as root, and started without it the engine ends the whole
// process; refused here, the page shows its error instead.
bool sandboxRefusesThisUser() {
    return ::geteuid() == 0 && qEnvironmentVariableIsEmpty("QTWEBENGINE_DISABLE_SANDBOX") &&
           !QCoreApplication::arguments().contains(QStringLiteral("--no-sandbox"));
}

const WebEngineApi* loadLibrary() {
    if (sandboxRefusesThisUser()) {
        std::fprintf(stderr, "[web] the browser engine cannot run as root with its sandbox; set "
                             "QTWEBENGINE_DISABLE_SANDBOX=1 to run it without\n");
        return nullptr;
    }
    const QString path = QDir(ownFolder()).filePath(QStringLiteral("web.so"));
    if (!QFileInfo(path).isAbsolute() || !QFileInfo::exists(path)) {
        std::fprintf(stderr, "web engine: no %s\n", qPrintable(path));
        return nullptr;
    }
    makeShareContext();
    void* library = dlopen(QFile::encodeName(path).constData(), RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        std::fprintf(stderr, "web engine: cannot load %s: %s\n", qPrintable(path), dlerror());
        return nullptr;
    }
    using Entry = const WebEngineApi* (*)();
    const auto entry = reinterpret_cast<Entry>(dlsym(library, "orva_web_engine"));
    const WebEngineApi* api = entry ? entry() : nullptr;
    if (!api || api->version != webEngineApiVersion) {
        std::fprintf(stderr, "web engine: %s is not of this build\n", qPrintable(path));
        return nullptr;
    }
    // Kept loaded for the process's life: its views and profiles outlive any one page.
    return api;
}

} // namespace

const WebEngineApi* webEngine() {
    EngineSlot& engine = slot();
    if (engine.state == Loading::notYet) {
        engine.api = loadLibrary();
        engine.state = engine.api ? Loading::loaded : Loading::failed;
    }
    return engine.api;
}

void useLinkedWebEngine(const WebEngineApi* api) {
    EngineSlot& engine = slot();
    engine.api = api;
    engine.state = api ? Loading::loaded : Loading::notYet;
}

} // namespace orva::platform
