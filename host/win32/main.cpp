// The Windows host: runs the application library from the "data" folder beside the program.
#include "host_window.h"

#include <fcntl.h>
#include <io.h>
#include <objbase.h>
#include <shellapi.h>
#include <windows.h>

#include <cstdio>
#include <cwchar>
#include <iostream>
#include <string>
#include <vector>

namespace {

// "الأستاذة هلفان"
constexpr const wchar_t* kWindowTitle =
    L"\u0627\u0644\u0623\u0633\u062A\u0627\u0630\u0629 \u0647\u0644\u0641\u0627\u0646";

void AttachDebugConsole() {
    if (!AllocConsole()) {
        return;
    }
    FILE* reopened = nullptr;
    if (freopen_s(&reopened, "CONOUT$", "w", stdout) != 0) {
        _dup2(_fileno(stdout), 1);
    }
    if (freopen_s(&reopened, "CONOUT$", "w", stderr) != 0) {
        _dup2(_fileno(stdout), 2);
    }
    // The engine library is loaded later and starts on these streams, so only ours need it.
    std::ios::sync_with_stdio();
}

std::string ToUtf8(const wchar_t* text) {
    if (text == nullptr) {
        return {};
    }
    const int size =
        WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, text, -1, nullptr, 0, nullptr, nullptr);
    const int length = size - 1;
    if (size == 0 || length == 0) {
        return {};
    }
    // The input without its terminator, so the output fits the string exactly.
    std::string utf8(static_cast<size_t>(length), '\0');
    if (WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, text, static_cast<int>(wcslen(text)),
                            utf8.data(), length, nullptr, nullptr) == 0) {
        return {};
    }
    return utf8;
}

std::vector<std::string> CommandLineArgumentsUtf8() {
    int count = 0;
    wchar_t** arguments = CommandLineToArgvW(GetCommandLineW(), &count);
    if (arguments == nullptr) {
        return {};
    }
    std::vector<std::string> list;
    for (int i = 1; i < count; ++i) {
        list.push_back(ToUtf8(arguments[i]));
    }
    LocalFree(arguments);
    return list;
}

// The folder of this executable, never the working directory; empty when it cannot be read.
std::wstring ExecutableFolder() {
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length =
            GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (length == 0) {
            return {};
        }
        if (length < path.size()) {
            path.resize(length);
            break;
        }
        if (path.size() >= 32768) {
            return {};
        }
        path.resize(path.size() * 2);
    }
    const size_t separator = path.find_last_of(L"\\/");
    if (separator == std::wstring::npos) {
        return {};
    }
    path.resize(separator);
    return path;
}

orva::host::EngineProject ProjectBesideExecutable() {
    orva::host::EngineProject project;
    const std::wstring folder = ExecutableFolder();
    if (folder.empty()) {
        return project;
    }
    const std::wstring data = folder + L"\\data";
    project.assetsPath = ToUtf8((data + L"\\assets").c_str());
    project.icuDataPath = ToUtf8((data + L"\\icudtl.dat").c_str());
    project.libraryFile = data + L"\\app.so";
    project.appLibraryPath = ToUtf8(project.libraryFile.c_str());
    return project;
}

} // namespace

int APIENTRY wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
    if (!AttachConsole(ATTACH_PARENT_PROCESS) && IsDebuggerPresent()) {
        AttachDebugConsole();
    }
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);

    orva::host::EngineProject project = ProjectBesideExecutable();
    project.arguments = CommandLineArgumentsUtf8();

    orva::host::HostWindow window(std::move(project));
    if (!window.Open(kWindowTitle, {10, 10}, {400, 800})) {
        return 1;
    }
    window.SetQuitWhenClosed(true);

    MSG message;
    // GetMessageW gives -1 on an error; that ends the loop too instead of spinning.
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    CoUninitialize();
    return 0;
}
