// The application library ("data\app.so") and the engine functions it exports.
#pragma once

#include "../orva_engine.h"

#include <memory>
#include <string>
#include <vector>

namespace orva::host {

// The engine project with every path absolute (UTF-8 for the engine, wide for loading).
struct EngineProject {
    std::string assetsPath;
    std::string icuDataPath;
    std::string appLibraryPath;
    std::string entrypoint;
    std::vector<std::string> arguments;
    std::wstring libraryFile;
};

class EngineLibrary {
public:
    // Null when the file cannot be loaded, a symbol is missing or the version differs; the
    // reason goes to standard error.
    static std::unique_ptr<EngineLibrary> Load(const std::wstring& file);

#define ORVA_HOST_ENGINE_MEMBER(type, name) type name = nullptr;
    ORVA_ENGINE_SYMBOLS(ORVA_HOST_ENGINE_MEMBER)
#undef ORVA_HOST_ENGINE_MEMBER

private:
    EngineLibrary() = default;
};

// Owns one engine view; destroying it shuts the view and the engine down.
class ViewController {
public:
    // Null when the engine could not make its view (it has said so on standard error).
    static std::unique_ptr<ViewController>
    Create(const EngineLibrary& engine, const EngineProject& project, int width, int height);
    ~ViewController();
    ViewController(const ViewController&) = delete;
    ViewController& operator=(const ViewController&) = delete;

    const EngineLibrary& engine() const { return m_engine; }
    OrvaView* view() const { return m_view; }

private:
    ViewController(const EngineLibrary& engine, OrvaView* view)
        : m_engine(engine)
        , m_view(view) {}

    const EngineLibrary& m_engine;
    OrvaView* m_view;
};

} // namespace orva::host
