/*
 * Runs top-level windows through one shared window class and one static procedure, which finds the
 * C++ object again through the window's user data. Open ties the two together during creation, and
 * from then on messages go to the virtual HandleMessage. Closing, by code or by the user, passes
 * through WM_DESTROY, which clears the handle and runs the BeforeDestroy hook. A count of live
 * objects, not of open windows, decides when the class is unregistered.
 */
#include "win32_window.h"

#include <dwmapi.h>
#include <shellscalingapi.h>

#include <cstdint>

namespace orva::host {
namespace {

constexpr const wchar_t* kWindowClassName = L"OrvaStudyHostWindow";
constexpr int kIconResource = 101;
// Not in every SDK's headers.
constexpr DWORD kUseImmersiveDarkMode = 20;
constexpr UINT kDwmColorizationColorChanged = 0x0320;

std::int32_t g_liveWindows = 0;

// Created on first use and kept until the process ends.
struct WindowClassRegistry {
    bool registered = false;
};

WindowClassRegistry& windowClassRegistry() {
    static WindowClassRegistry registry;
    return registry;
}

void registerWindowClass() {
    WindowClassRegistry& registry = windowClassRegistry();
    if (registry.registered) {
        return;
    }
    const HINSTANCE instance = GetModuleHandleW(nullptr);
    WNDCLASSW windowClass{};
    windowClass.style = CS_HREDRAW | CS_VREDRAW;
    windowClass.lpfnWndProc = Win32Window::WindowProcedure;
    windowClass.hInstance = instance;
    windowClass.hIcon = LoadIconW(instance, MAKEINTRESOURCEW(kIconResource));
    windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    windowClass.lpszClassName = kWindowClassName;
    RegisterClassW(&windowClass);
    registry.registered = true;
}

void unregisterWindowClass() {
    // The class was registered under the executable's instance, so that is the one to name.
    UnregisterClassW(kWindowClassName, GetModuleHandleW(nullptr));
    // Cleared so that the next Open registers the class again.
    windowClassRegistry().registered = false;
}

// Falls back to 96, a factor of 1.0, when the query fails or gives zero, so callers never scale by
// nothing.
UINT monitorDpi(HMONITOR monitor) {
    UINT dpiX = USER_DEFAULT_SCREEN_DPI;
    UINT dpiY = USER_DEFAULT_SCREEN_DPI;
    if (FAILED(GetDpiForMonitor(monitor, MDT_EFFECTIVE_DPI, &dpiX, &dpiY)) || dpiX == 0) {
        return USER_DEFAULT_SCREEN_DPI;
    }
    return dpiX;
}

// user32 is always loaded in a GUI process: take the function from the module already mapped
// rather than loading a library by name, which could pick up a planted copy.
void enableNonClientDpiScaling(HWND window) {
    using EnableFn = BOOL(WINAPI*)(HWND);
    const HMODULE user32 = GetModuleHandleW(L"user32.dll");
    if (user32 == nullptr) {
        return;
    }
    auto enable = reinterpret_cast<EnableFn>(
        reinterpret_cast<void*>(GetProcAddress(user32, "EnableNonClientDpiScaling")));
    // Older Windows versions lack this function; there the step is skipped.
    if (enable != nullptr) {
        enable(window);
    }
}

// Cuts off the fraction: at 120 DPI the factor is 1.25, so 15 gives 18.75 and becomes 18.
int scaled(int value, double factor) {
    return static_cast<int>(value * factor);
}

} // namespace

Win32Window::Win32Window() {
    ++g_liveWindows;
}

Win32Window::~Win32Window() {
    // Lowered before Close so that destroying the last object also unregisters the class. The
    // derived part is already gone here, so Close reaches only this class's own hooks; a derived
    // class that needs its BeforeDestroy must call Close in its own destructor.
    --g_liveWindows;
    Close();
}

bool Win32Window::Open(const wchar_t* title, WindowOrigin origin, WindowSize size) {
    // Reopening drops the earlier window first; with m_quitWhenClosed set, that also posts a quit
    // message.
    Close();
    registerWindowClass();

    const POINT point{origin.x, origin.y};
    const HMONITOR monitor = MonitorFromPoint(point, MONITOR_DEFAULTTONEAREST);
    const double factor = monitorDpi(monitor) / 96.0;

    // Passing this lets WM_NCCREATE tie the handle to the object, so m_window is already set when
    // the call returns.
    const HWND window = CreateWindowExW(0, kWindowClassName, title, WS_OVERLAPPEDWINDOW,
                                        scaled(origin.x, factor), scaled(origin.y, factor),
                                        scaled(size.width, factor), scaled(size.height, factor),
                                        nullptr, nullptr, GetModuleHandleW(nullptr), this);
    if (window == nullptr) {
        return false;
    }
    ApplyTitleBarTheme(window);
    // The hook decides the result, but a false leaves the window in place until Close or the
    // destructor.
    return AfterCreate();
}

// ShowWindow tells whether the window was visible before, so showing a hidden window returns
// false.
bool Win32Window::ShowNormal() {
    return ShowWindow(m_window, SW_SHOWNORMAL) != 0;
}

// BeforeDestroy runs here even with no window open, and again from WM_DESTROY when there is one,
// so an override must cope with repeated calls.
void Win32Window::Close() {
    BeforeDestroy();
    if (m_window != nullptr) {
        DestroyWindow(m_window);
        m_window = nullptr;
    }
    if (g_liveWindows == 0) {
        unregisterWindowClass();
    }
}

void Win32Window::SetContentChild(HWND child) {
    m_child = child;
    SetParent(child, m_window);
    const RECT bounds = ClientBounds();
    MoveWindow(child, bounds.left, bounds.top, bounds.right - bounds.left,
               bounds.bottom - bounds.top, TRUE);
    SetFocus(child);
}

RECT Win32Window::ClientBounds() const {
    RECT bounds{};
    GetClientRect(m_window, &bounds);
    return bounds;
}

LRESULT CALLBACK Win32Window::WindowProcedure(HWND window, UINT message, WPARAM wparam,
                                              LPARAM lparam) {
    if (message == WM_NCCREATE) {
        auto* create = reinterpret_cast<CREATESTRUCTW*>(lparam);
        auto* self = static_cast<Win32Window*>(create->lpCreateParams);
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
        enableNonClientDpiScaling(window);
        // Messages sent later during creation already reach HandleMessage, which relies on
        // m_window.
        self->m_window = window;
        return DefWindowProcW(window, message, wparam, lparam);
    }
    // Null for messages that arrive before WM_NCCREATE, such as WM_GETMINMAXINFO.
    auto* self = reinterpret_cast<Win32Window*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (self != nullptr) {
        return self->HandleMessage(window, message, wparam, lparam);
    }
    return DefWindowProcW(window, message, wparam, lparam);
}

void Win32Window::ApplyTitleBarTheme(HWND window) {
    DWORD light = 1;
    DWORD size = sizeof(light);
    // The value is 0 when the user has chosen dark apps; if it cannot be read, the title bar stays
    // as it is.
    if (RegGetValueW(
            HKEY_CURRENT_USER, L"Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize",
            L"AppsUseLightTheme", RRF_RT_REG_DWORD, nullptr, &light, &size) != ERROR_SUCCESS) {
        return;
    }
    const BOOL dark = light == 0 ? TRUE : FALSE;
    DwmSetWindowAttribute(window, kUseImmersiveDarkMode, &dark, sizeof(dark));
}

void Win32Window::ReleaseAfterDestroy() {
    // Cleared first so that a later Close does not destroy the same handle again.
    m_window = nullptr;
    BeforeDestroy();
    // An object still counts while the user closes its window, so zero is reached here only from
    // the destructor of the last one.
    if (g_liveWindows == 0) {
        unregisterWindowClass();
    }
    if (m_quitWhenClosed) {
        PostQuitMessage(0);
    }
}

LRESULT Win32Window::HandleMessage(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    switch (message) {
    case WM_DESTROY:
        ReleaseAfterDestroy();
        return 0;
    case WM_DPICHANGED: {
        const auto* suggested = reinterpret_cast<const RECT*>(lparam);
        // When this changes the size, Windows sends WM_SIZE, which refits the child.
        SetWindowPos(window, nullptr, suggested->left, suggested->top,
                     suggested->right - suggested->left, suggested->bottom - suggested->top,
                     SWP_NOZORDER | SWP_NOACTIVATE);
        return 0;
    }
    case WM_SIZE: {
        const RECT bounds = ClientBounds();
        if (m_child != nullptr) {
            MoveWindow(m_child, bounds.left, bounds.top, bounds.right - bounds.left,
                       bounds.bottom - bounds.top, TRUE);
        }
        return 0;
    }
    // Returning without DefWindowProcW keeps it from giving the focus to this window instead of
    // the child.
    case WM_ACTIVATE:
        if (m_child != nullptr) {
            SetFocus(m_child);
        }
        return 0;
    case kDwmColorizationColorChanged:
        ApplyTitleBarTheme(window);
        return 0;
    default:
        // The message's own handle: after WM_DESTROY ours is already cleared.
        return DefWindowProcW(window, message, wparam, lparam);
    }
}

} // namespace orva::host
