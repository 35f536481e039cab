// A stand-in engine library for the host's tests. It makes a child window as its view and
// reports what it sees from inside the host process, one "key=value" line at a time, to the
// file named by ORVA_STUB_REPORT. ORVA_STUB_MODE: empty (close the window after the first
// frame), "fail" (no view), "noframe" (never make a frame; close after a while).
#include "../../orva_engine.h"

#include "report_text.h"

#include <windows.h>

#include <cstdio>
#include <string>

// Implements the engine's C interface with one plain child window and logs how the host treats it.
// A redraw request posts a message or, in the no-frame mode, starts a timer; the window procedure
// later runs the stored callback once, probes the top-level window and posts it a close. OrvaView
// joins these steps: exported functions fill it, and the window procedure finds it through the
// child's user data. The callback must be set before the posted message is handled, or that
// message neither probes nor closes.
struct OrvaView {
    HWND child = nullptr;
    OrvaFrameCallback frameCallback = nullptr;
    void* frameData = nullptr;
    int fontReloads = 0;
};

namespace {

constexpr UINT kMakeFrame = WM_APP + 1;
constexpr UINT kPing = WM_APP + 0x51;
constexpr intptr_t kPingAnswer = 0x5151;
constexpr UINT_PTR kNoFrameTimer = 1;
HMODULE g_module = nullptr;

// Gives an empty string for a variable that is unset, empty or too long. The longest value that
// fits is 1023 characters plus the terminator; for a longer one the call returns the needed size,
// above 1024, which the check rejects.
std::wstring environment(const wchar_t* name) {
    wchar_t value[1024];
    const DWORD length = GetEnvironmentVariableW(name, value, 1024);
    return length > 0 && length < 1024 ? std::wstring(value, length) : std::wstring();
}

// Opens, appends and closes for each line, so earlier lines stay in the file if the process ends
// abruptly. With no file named, or one that cannot be opened, the line is dropped.
void report(const std::string& key, const std::string& value) {
    const std::wstring file = environment(L"ORVA_STUB_REPORT");
    if (file.empty()) {
        return;
    }
    HANDLE handle = CreateFileW(file.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        return;
    }
    const std::string line = key + "=" + value + "\n";
    DWORD written = 0;
    WriteFile(handle, line.data(), static_cast<DWORD>(line.size()), &written, nullptr);
    CloseHandle(handle);
}

std::string rectText(const RECT& r) {
    return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) +
           "," + std::to_string(r.bottom);
}

// The child's rectangle in its parent's client coordinates.
std::string childRect(HWND child) {
    RECT r{};
    GetWindowRect(child, &r);
    // A RECT is laid out as two POINTs, so one call converts both corners; the null source window
    // means screen coordinates.
    MapWindowPoints(nullptr, GetParent(child), reinterpret_cast<POINT*>(&r), 2);
    return rectText(r);
}

std::string clientRect(HWND window) {
    RECT r{};
    GetClientRect(window, &r);
    return rectText(r);
}

std::string windowRect(HWND window) {
    RECT r{};
    GetWindowRect(window, &r);
    return rectText(r);
}

// SendMessageW and SetWindowPos return after the host has handled the message, so each report that
// follows shows its response. The original geometry is logged first because the later steps resize
// and move the window.
void probeHostWindow(OrvaView* view) {
    const HWND root = GetAncestor(view->child, GA_ROOT);
    report("parent_is_root", GetParent(view->child) == root && root != view->child ? "1" : "0");
    report("window", windowRect(root));
    report("client", clientRect(root));
    report("child", childRect(view->child));
    wchar_t title[128] = {};
    GetWindowTextW(root, title, 128);
    report("title", hex(utf8(title)));
    report("class_icon", GetClassLongPtrW(root, GCLP_HICON) != 0 ? "1" : "0");
    report("focus_on_view", GetFocus() == view->child ? "1" : "0");
    // Reads 20817, the decimal form of kPingAnswer, when the host hands the message to
    // orva_view_handle_top_level_message and returns the result it gets.
    report("hook_result", std::to_string(SendMessageW(root, kPing, 0, 0)));
    SendMessageW(root, WM_FONTCHANGE, 0, 0);
    report("font_reloads", std::to_string(view->fontReloads));

    SetWindowPos(root, nullptr, 0, 0, 300, 600, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    report("resized_client", clientRect(root));
    report("resized_child", childRect(view->child));

    // At 120 DPI, 1.25 times the default 96, a host that takes the suggested rectangle reports
    // 40,50,400,750.
    RECT suggested{40, 50, 40 + 360, 50 + 700};
    SendMessageW(root, WM_DPICHANGED, MAKEWPARAM(120, 120), reinterpret_cast<LPARAM>(&suggested));
    report("dpi_changed_window", windowRect(root));
}

void makeFrame(OrvaView* view) {
    const HWND root = GetAncestor(view->child, GA_ROOT);
    OrvaFrameCallback callback = view->frameCallback;
    // Cleared before the call so that one registration fires once, and a callback registered from
    // inside the call is kept for the next frame.
    view->frameCallback = nullptr;
    if (callback == nullptr) {
        return;
    }
    report("visible_before_frame", IsWindowVisible(root) ? "1" : "0");
    callback(view->frameData);
    report("visible_after_frame", IsWindowVisible(root) ? "1" : "0");
    probeHostWindow(view);
    // Posted, not sent, so that this function is done with the view before the host starts
    // closing.
    PostMessageW(root, WM_CLOSE, 0, 0);
}

LRESULT CALLBACK viewProcedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    auto* view = reinterpret_cast<OrvaView*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    switch (message) {
    case kMakeFrame:
        // The user data is null until orva_view_create stores it, which happens after the window
        // exists.
        if (view != nullptr) {
            makeFrame(view);
        }
        return 0;
    case WM_TIMER:
        if (wparam == kNoFrameTimer) {
            // Timers repeat until killed, and this one is to act once.
            KillTimer(window, kNoFrameTimer);
            const HWND root = GetAncestor(window, GA_ROOT);
            report("visible_without_frame", IsWindowVisible(root) ? "1" : "0");
            PostMessageW(root, WM_CLOSE, 0, 0);
        }
        return 0;
    case WM_PAINT: {
        PAINTSTRUCT paint;
        BeginPaint(window, &paint);
        FillRect(paint.hdc, &paint.rcPaint, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
        EndPaint(window, &paint);
        return 0;
    }
    default:
        return DefWindowProcW(window, message, wparam, lparam);
    }
}

} // namespace

extern "C" {

BOOL WINAPI DllMain(HINSTANCE module, DWORD reason, LPVOID) {
    if (reason == DLL_PROCESS_ATTACH) {
        g_module = module;
        wchar_t path[MAX_PATH] = {};
        GetModuleFileNameW(module, path, MAX_PATH);
        report("loaded", utf8(path));
    }
    return TRUE;
}

ORVA_ENGINE_EXPORT int orva_engine_abi_version(void) {
    return ORVA_ENGINE_ABI_VERSION;
}

// Logs its input before looking at the mode, so a run told to fail still shows what the host
// passed.
ORVA_ENGINE_EXPORT OrvaView* orva_view_create(const OrvaEngineProject* project, int width,
                                              int height) {
    report("view_size", std::to_string(width) + "x" + std::to_string(height));
    report("assets", project->assets_path);
    report("icu", project->icu_data_path);
    report("library", project->app_library_path);
    report("entrypoint", project->entrypoint);
    report("argc", std::to_string(project->argc));
    for (int i = 0; i < project->argc; ++i) {
        report("arg", hex(project->argv[i]));
    }
    if (environment(L"ORVA_STUB_MODE") == L"fail") {
        std::fputs("Failed to create view controller.\n", stderr);
        std::fflush(stderr);
        return nullptr;
    }
    WNDCLASSW viewClass{};
    viewClass.lpfnWndProc = viewProcedure;
    viewClass.hInstance = g_module;
    viewClass.lpszClassName = L"OrvaStubView";
    RegisterClassW(&viewClass);
    auto* view = new OrvaView;
    // Starts under the message-only parent, off the screen, until the host moves it into its own
    // window.
    view->child = CreateWindowExW(0, L"OrvaStubView", L"", WS_CHILD | WS_VISIBLE, 0, 0, width,
                                  height, HWND_MESSAGE, nullptr, g_module, nullptr);
    SetWindowLongPtrW(view->child, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(view));
    return view;
}

ORVA_ENGINE_EXPORT void* orva_view_native_window(OrvaView* view) {
    return view->child;
}

ORVA_ENGINE_EXPORT void orva_view_on_next_frame(OrvaView* view, OrvaFrameCallback callback,
                                                void* user_data) {
    view->frameCallback = callback;
    view->frameData = user_data;
}

// Frames come only from here, later, as from a real engine's raster thread.
ORVA_ENGINE_EXPORT void orva_view_force_redraw(OrvaView* view) {
    if (environment(L"ORVA_STUB_MODE") == L"noframe") {
        SetTimer(view->child, kNoFrameTimer, 500, nullptr);
        return;
    }
    // Returns at once; the callback runs when the thread's message loop reaches this message.
    PostMessageW(view->child, kMakeFrame, 0, 0);
}

// Returning 1 claims the message and fills in the result; 0 leaves the result untouched.
ORVA_ENGINE_EXPORT int orva_view_handle_top_level_message(OrvaView*, void*, uint32_t message,
                                                          uintptr_t, intptr_t, intptr_t* result) {
    if (message == kPing) {
        *result = kPingAnswer;
        return 1;
    }
    return 0;
}

ORVA_ENGINE_EXPORT void orva_view_reload_system_fonts(OrvaView* view) {
    ++view->fontReloads;
}

ORVA_ENGINE_EXPORT int orva_view_register_plugin(OrvaView*, const char* name) {
    report("plugin", name);
    return 1;
}

ORVA_ENGINE_EXPORT void orva_view_destroy(OrvaView* view) {
    report("destroyed", "1");
    // Destroying a parent window destroys its children, so the child may already be gone along
    // with the host's window.
    if (IsWindow(view->child)) {
        DestroyWindow(view->child);
    }
    delete view;
}

} // extern "C"
