// A plain Win32 top-level window: DPI-scaled creation, a content child that fills the client
// area, the user's light or dark title bar, and an optional quit message when destroyed.
#pragma once

#include <windows.h>

namespace orva::host {

struct WindowOrigin {
    int x = 0;
    int y = 0;
};

struct WindowSize {
    int width = 0;
    int height = 0;
};

class Win32Window {
public:
    Win32Window();
    virtual ~Win32Window();
    Win32Window(const Win32Window&) = delete;
    Win32Window& operator=(const Win32Window&) = delete;

    // Creates the window hidden; origin and size are logical pixels at 96 DPI.
    bool Open(const wchar_t* title, WindowOrigin origin, WindowSize size);
    bool ShowNormal();
    void Close();

    HWND NativeHandle() const { return m_window; }
    void SetContentChild(HWND child);
    void SetQuitWhenClosed(bool quit) { m_quitWhenClosed = quit; }
    RECT ClientBounds() const;

    static LRESULT CALLBACK WindowProcedure(HWND window, UINT message, WPARAM wparam,
                                            LPARAM lparam);
    static void ApplyTitleBarTheme(HWND window);

protected:
    virtual LRESULT HandleMessage(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
    virtual bool AfterCreate() { return true; }
    virtual void BeforeDestroy() {}

private:
    void ReleaseAfterDestroy();

    bool m_quitWhenClosed = false;
    HWND m_window = nullptr;
    HWND m_child = nullptr;
};

} // namespace orva::host
