/*
 * Ties the life of the engine and its view to one Win32 window. Once the window exists, the
 * library is loaded, a view is made at the client size and its native window becomes the content
 * child; the callback for the next frame then shows the window. While a controller is held,
 * messages go to the engine first and reach the base class when the engine leaves them. The
 * controller calls through the engine's function pointers, so it is released before the engine
 * object.
 */
#include "host_window.h"

#include <cstdio>
#include <utility>

namespace orva::host {

HostWindow::HostWindow(EngineProject project)
    : m_project(std::move(project)) {}

HostWindow::~HostWindow() {
    m_controller.reset();
}

bool HostWindow::AfterCreate() {
    if (!Win32Window::AfterCreate()) {
        return false;
    }
    const RECT bounds = ClientBounds();
    const int width = bounds.right - bounds.left;
    const int height = bounds.bottom - bounds.top;

    // The library is loaded once and kept if the window is created again, whereas the view below
    // is made anew each time.
    if (m_engine == nullptr) {
        m_engine = EngineLibrary::Load(m_project.libraryFile);
    }
    m_controller.reset();
    if (m_engine == nullptr) {
        return false;
    }
    m_controller = ViewController::Create(*m_engine, m_project, width, height);
    if (m_controller == nullptr) {
        return false;
    }
    RegisterPlugins(*m_engine, m_controller->view());
    SetContentChild(static_cast<HWND>(m_engine->orva_view_native_window(m_controller->view())));
    // `this` travels as the callback's user data, so this object must still exist when the frame
    // arrives.
    m_engine->orva_view_on_next_frame(m_controller->view(), &HostWindow::ShowOnFirstFrame, this);
    // A frame may already have been made before the callback was registered.
    m_engine->orva_view_force_redraw(m_controller->view());
    return true;
}

void HostWindow::ShowOnFirstFrame(void* window) {
    static_cast<HostWindow*>(window)->ShowNormal();
}

void HostWindow::BeforeDestroy() {
    if (m_controller != nullptr) {
        // Cleared before the engine shuts down, so messages sent meanwhile skip the engine.
        std::unique_ptr<ViewController> controller = std::move(m_controller);
        controller.reset();
    }
    Win32Window::BeforeDestroy();
}

LRESULT HostWindow::HandleMessage(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    if (m_controller != nullptr) {
        intptr_t result = 0;
        if (m_engine->orva_view_handle_top_level_message(m_controller->view(), window, message,
                                                         wparam, lparam, &result) != 0) {
            return result;
        }
        // Reached when the engine did not handle the message itself; the base class still gets it
        // afterwards.
        if (message == WM_FONTCHANGE) {
            m_engine->orva_view_reload_system_fonts(m_controller->view());
        }
    }
    return Win32Window::HandleMessage(window, message, wparam, lparam);
}

void RegisterPlugins(const EngineLibrary& engine, OrvaView* view) {
    static constexpr const char* kPlugins[] = {"web_view", "secure_storage", "share",
                                               "url_launcher", "volume"};
    for (const char* name : kPlugins) {
        // An unknown name is reported and skipped, and start-up goes on.
        if (engine.orva_view_register_plugin(view, name) == 0) {
            std::fprintf(stderr, "[host] the engine does not know the plug-in %s\n", name);
        }
    }
}

} // namespace orva::host
