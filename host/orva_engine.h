/* The engine interface between a host program and the application library ("data/app.so").
 * Plain C, so that a host built by another compiler (the Win32 host is cross-compiled) can load
 * any library that exports these names. The host resolves every path against its own folder
 * and passes absolute paths. All calls are made on the host's UI thread. */
#ifndef ORVA_ENGINE_H
#define ORVA_ENGINE_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#if defined(_WIN32)
#define ORVA_ENGINE_EXPORT __declspec(dllexport)
#else
#define ORVA_ENGINE_EXPORT __attribute__((visibility("default")))
#endif

#define ORVA_ENGINE_ABI_VERSION 1

/* What the host hands the engine: the engine project. Paths are UTF-8 and absolute. */
typedef struct OrvaEngineProject {
    const char* assets_path;      /* "<data>/assets" */
    const char* icu_data_path;    /* "<data>/icudtl.dat"; may not exist, the engine may ignore it */
    const char* app_library_path; /* "<data>/app.so" */
    const char* entrypoint;       /* empty: the library's default entry */
    int argc;                     /* arguments after the program name, UTF-8 */
    const char* const* argv;
} OrvaEngineProject;

typedef struct OrvaView OrvaView;
typedef void (*OrvaFrameCallback)(void* user_data);

/* Each symbol below is exported under this name; the host looks them up after loading. */
typedef int (*OrvaEngineAbiVersionFn)(void);
/* Creates the engine and its view, `width` x `height` physical pixels. Null on failure (the
 * engine has then written "Failed to create view controller." to standard error). */
typedef OrvaView* (*OrvaViewCreateFn)(const OrvaEngineProject* project, int width, int height);
/* The view's native window: an HWND on Windows, a QWidget* where the host is a Qt program. The
 * host re-parents it into its own window and keeps it filling the client area. */
typedef void* (*OrvaViewNativeWindowFn)(OrvaView* view);
/* Calls `callback` once, on the UI thread, after the next frame is produced. */
typedef void (*OrvaViewOnNextFrameFn)(OrvaView* view, OrvaFrameCallback callback, void* user_data);
/* Asks for a frame now, so a next-frame callback fires even if a frame was already made. */
typedef void (*OrvaViewForceRedrawFn)(OrvaView* view);
/* Offers a top-level window message to the engine first. Non-zero when the engine handled it;
 * its result is then in `*result`. Windows hosts only; others never call it. */
typedef int (*OrvaViewHandleTopLevelMessageFn)(OrvaView* view, void* window, uint32_t message,
                                               uintptr_t wparam, intptr_t lparam, intptr_t* result);
/* A font was installed or removed while running. */
typedef void (*OrvaViewReloadSystemFontsFn)(OrvaView* view);
/* Registers one of the library's platform services ("web_view", "secure_storage", "share",
 * "url_launcher", "volume") with the engine. Non-zero when the name is known. */
typedef int (*OrvaViewRegisterPluginFn)(OrvaView* view, const char* name);
/* Shuts the view and the engine down and frees them. */
typedef void (*OrvaViewDestroyFn)(OrvaView* view);

#define ORVA_ENGINE_SYMBOLS(X)                                                                     \
    X(OrvaEngineAbiVersionFn, orva_engine_abi_version)                                             \
    X(OrvaViewCreateFn, orva_view_create)                                                          \
    X(OrvaViewNativeWindowFn, orva_view_native_window)                                             \
    X(OrvaViewOnNextFrameFn, orva_view_on_next_frame)                                              \
    X(OrvaViewForceRedrawFn, orva_view_force_redraw)                                               \
    X(OrvaViewHandleTopLevelMessageFn, orva_view_handle_top_level_message)                         \
    X(OrvaViewReloadSystemFontsFn, orva_view_reload_system_fonts)                                  \
    X(OrvaViewRegisterPluginFn, orva_view_register_plugin)                                         \
    X(OrvaViewDestroyFn, orva_view_destroy)

#ifdef __cplusplus
}
#endif

#endif /* ORVA_ENGINE_H */
