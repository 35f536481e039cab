/*
 * Loads the engine library, binds its exports to typed function pointers, and makes and destroys
 * the engine's view through them. Load hands back an object only when each name in
 * ORVA_ENGINE_SYMBOLS was found and the interface version matched, so its callers use the pointers
 * without testing them. Create turns a project into the plain C description and wraps the view it
 * gets; the wrapper's destructor calls back through the same pointers. An EngineLibrary must
 * therefore outlive every ViewController made from it.
 */
#include "engine_library.h"

#include <windows.h>

#include <cstdio>

namespace orva::host {

std::unique_ptr<EngineLibrary> EngineLibrary::Load(const std::wstring& file) {
    if (file.empty()) {
        std::fputs("[host] the program's own folder is unknown; no engine to load\n", stderr);
        return nullptr;
    }
    // By absolute path, and its dependencies from its own folder and the system's, never from
    // the working directory. The module stays loaded until the process ends: the engine's
    // threads and exit handlers may outlive the view.
    HMODULE module = LoadLibraryExW(
        file.c_str(), nullptr, LOAD_LIBRARY_SEARCH_DLL_LOAD_DIR | LOAD_LIBRARY_SEARCH_DEFAULT_DIRS);
    if (module == nullptr) {
        std::fprintf(stderr, "[host] cannot load data\\app.so beside the program (error %lu)\n",
                     GetLastError());
        return nullptr;
    }
    // The constructor is private, which std::make_unique could not reach.
    std::unique_ptr<EngineLibrary> engine(new EngineLibrary);
    bool complete = true;
// A missing name clears the flag but does not stop the lookups, so one start reports all the
// missing names.
#define ORVA_HOST_ENGINE_LOOKUP(type, name)                                                        \
    engine->name = reinterpret_cast<type>(reinterpret_cast<void*>(GetProcAddress(module, #name))); \
    if (engine->name == nullptr) {                                                                 \
        std::fputs("[host] the engine library lacks " #name "\n", stderr);                         \
        complete = false;                                                                          \
    }
    ORVA_ENGINE_SYMBOLS(ORVA_HOST_ENGINE_LOOKUP)
#undef ORVA_HOST_ENGINE_LOOKUP
    if (!complete) {
        return nullptr;
    }
    // Called only after the completeness test, since this pointer could otherwise be null.
    if (engine->orva_engine_abi_version() != ORVA_ENGINE_ABI_VERSION) {
        std::fputs("[host] the engine library has another interface version\n", stderr);
        return nullptr;
    }
    return engine;
}

std::unique_ptr<ViewController> ViewController::Create(const EngineLibrary& engine,
                                                       const EngineProject& project, int width,
                                                       int height) {
    // These pointers borrow the strings of `project`, and the array itself ends with this
    // function.
    std::vector<const char*> argv;
    argv.reserve(project.arguments.size());
    for (const std::string& argument : project.arguments) {
        argv.push_back(argument.c_str());
    }
    OrvaEngineProject description{};
    description.assets_path = project.assetsPath.c_str();
    description.icu_data_path = project.icuDataPath.c_str();
    description.app_library_path = project.appLibraryPath.c_str();
    description.entrypoint = project.entrypoint.c_str();
    description.argc = static_cast<int>(argv.size());
    description.argv = argv.data();

    OrvaView* view = engine.orva_view_create(&description, width, height);
    // No controller is made around a null view, so the destructor has a real view to destroy.
    if (view == nullptr) {
        return nullptr;
    }
    return std::unique_ptr<ViewController>(new ViewController(engine, view));
}

ViewController::~ViewController() {
    m_engine.orva_view_destroy(m_view);
}

} // namespace orva::host
