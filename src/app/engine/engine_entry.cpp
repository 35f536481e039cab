// The exported C interface of the application library (host/orva_engine.h): what a host
// program finds in "data/app.so" and calls on its UI thread.

#include "app/engine_view.h"
#include "host/orva_engine.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <new>
#include <type_traits>

// The handle given to the host. Its view is set whenever orva_view_create returns one, so the
// other functions test only the handle.
struct OrvaView {
    std::unique_ptr<orva::app::EngineView> view;
};

namespace {
// A null C string becomes a null QString, so a field the host left out reads as empty further on.
QString engineText(const char* text) {
    return text ? QString::fromUtf8(text) : QString();
}
} // namespace

extern "C" {

ORVA_ENGINE_EXPORT int orva_engine_abi_version(void) {
    return ORVA_ENGINE_ABI_VERSION;
}

ORVA_ENGINE_EXPORT OrvaView* orva_view_create(const OrvaEngineProject* project, int width,
                                              int height) {
    orva::app::EngineProject p;
    if (project) {
        p.assetsPath = engineText(project->assets_path);
        p.icuDataPath = engineText(project->icu_data_path);
        p.appLibraryPath = engineText(project->app_library_path);
        p.entrypoint = engineText(project->entrypoint);
        // A null argv ends the loop at once whatever argc says, and a zero or negative argc copies
        // nothing.
        for (int i = 0; project->argv && i < project->argc; ++i)
            p.arguments << engineText(project->argv[i]);
    }
    // Without a project the default one is passed on; its empty assets path makes create print its
    // failure line and return null.
    auto view = project ? orva::app::EngineView::create(p, width, height)
                        : orva::app::EngineView::create({}, width, height);
    if (!view)
        return nullptr;
    // A failed allocation gives the host null instead of throwing through the C interface.
    return new (std::nothrow) OrvaView{std::move(view)};
}

// The pointer is a QWidget that the view still owns, so the host must not delete it.
ORVA_ENGINE_EXPORT void* orva_view_native_window(OrvaView* view) {
    return view ? view->view->widget() : nullptr;
}

// The callback runs once, from the event loop after a paint, so user_data must stay valid until
// then. Destroying the view first drops the callback.
ORVA_ENGINE_EXPORT void orva_view_on_next_frame(OrvaView* view, OrvaFrameCallback callback,
                                                void* user_data) {
    if (view && callback)
        view->view->onNextFrame([callback, user_data] { callback(user_data); });
}

ORVA_ENGINE_EXPORT void orva_view_force_redraw(OrvaView* view) {
    if (view)
        view->view->forceRedraw();
}

ORVA_ENGINE_EXPORT int orva_view_handle_top_level_message(OrvaView*, void*, uint32_t, uintptr_t,
                                                          intptr_t, intptr_t*) {
    // Qt receives its own windows' messages; nothing is taken from the host's.
    return 0;
}

ORVA_ENGINE_EXPORT void orva_view_reload_system_fonts(OrvaView* view) {
    if (view)
        view->view->reloadSystemFonts();
}

// Gives 1 for a name the view knows, also when it is registered again, and 0 for an unknown or
// null one.
ORVA_ENGINE_EXPORT int orva_view_register_plugin(OrvaView* view, const char* name) {
    return view && name && view->view->registerPlugin(QString::fromUtf8(name)) ? 1 : 0;
}

// Deleting the view also deletes the root widget, so the handle and the native window pointer both
// end here. Null does nothing.
ORVA_ENGINE_EXPORT void orva_view_destroy(OrvaView* view) {
    delete view;
}

} // extern "C"

// Every export has exactly the type the host looks it up as.
#define ORVA_CHECK_EXPORT(Type, name) static_assert(std::is_same_v<Type, decltype(&name)>);
ORVA_ENGINE_SYMBOLS(ORVA_CHECK_EXPORT)
#undef ORVA_CHECK_EXPORT
