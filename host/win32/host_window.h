// The main window bound to the engine: the engine's view fills it, the engine sees every
// message first, and the window shows itself only once the first frame exists.
#pragma once

#include "engine_library.h"
#include "win32_window.h"

#include <memory>

namespace orva::host {

class HostWindow : public Win32Window {
public:
    explicit HostWindow(EngineProject project);
    ~HostWindow() override;

protected:
    LRESULT HandleMessage(HWND window, UINT message, WPARAM wparam, LPARAM lparam) override;
    bool AfterCreate() override;
    void BeforeDestroy() override;

private:
    static void ShowOnFirstFrame(void* window);

    EngineProject m_project;
    std::unique_ptr<EngineLibrary> m_engine;
    std::unique_ptr<ViewController> m_controller;
};

// The app library's platform services, registered in this order.
void RegisterPlugins(const EngineLibrary& engine, OrvaView* view);

} // namespace orva::host
