// Starts orva_study.exe (beside this program, with the stub engine in data\) once per case and
// checks what the stub reported from inside it, the exit code and standard error; then reads
// the executable's resources back. Exit code 0 when every check holds.
#include "report_text.h"

#include <windows.h>

#include <cstdio>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace {

// Counted by check() and turned into the exit code at the end of wmain.
int g_failures = 0;

// A failed check is printed and counted but stops nothing, so one run shows all the failures.
void check(bool ok, const std::string& what) {
    if (!ok) {
        ++g_failures;
        std::printf("  FAIL %s\n", what.c_str());
    }
}

// Gives empty text when the file cannot be opened, so a run that wrote no report is seen as one
// with its keys missing.
std::string readFile(const std::wstring& path) {
    std::string text;
    // Sharing for writing lets the open succeed even while another handle to the file still has
    // write access.
    HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                              nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        return text;
    }
    char buffer[4096];
    DWORD got = 0;
    // At the end of the file ReadFile succeeds with zero bytes, so the count has to be tested as
    // well.
    while (ReadFile(file, buffer, sizeof(buffer), &got, nullptr) && got > 0) {
        text.append(buffer, got);
    }
    CloseHandle(file);
    return text;
}

// The stub's report: every value of each key, in order.
using Report = std::map<std::string, std::vector<std::string>>;

// Splits each line at its first '=', so a value may hold more of them: "a=b=c" gives key "a" with
// value "b=c". A line without '=' is dropped, and a repeated key adds to its list.
Report parseReport(const std::string& text) {
    Report report;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        // A last line without a line break still counts; `start` then passes the end of the text
        // and the loop stops.
        if (end == std::string::npos) {
            end = text.size();
        }
        const std::string line = text.substr(start, end - start);
        const size_t equals = line.find('=');
        if (equals != std::string::npos) {
            report[line.substr(0, equals)].push_back(line.substr(equals + 1));
        }
        start = end + 1;
    }
    return report;
}

// For a key expected exactly once. Otherwise the placeholder text comes back, which equals none of
// the literal values the cases expect and shows up in the failure message.
std::string one(const Report& report, const std::string& key) {
    const auto found = report.find(key);
    if (found == report.end() || found->second.size() != 1) {
        return "<missing or repeated>";
    }
    return found->second.front();
}

void expectValue(const Report& report, const std::string& key, const std::string& expected) {
    const std::string actual = one(report, key);
    check(actual == expected, key + ": expected '" + expected + "', got '" + actual + "'");
}

// A key that was never reported gives an empty list, which is just what the cases without
// arguments expect for "arg".
std::vector<std::string> all(const Report& report, const std::string& key) {
    const auto found = report.find(key);
    return found == report.end() ? std::vector<std::string>{} : found->second;
}

// Cuts at the last backslash: "C:\t\a.exe" gives "C:\t". A path without a backslash comes back
// whole.
std::wstring folderOf(const std::wstring& path) {
    return path.substr(0, path.find_last_of(L'\\'));
}

std::wstring ownFolder() {
    wchar_t path[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, path, MAX_PATH);
    return folderOf(path);
}

// What one launch left behind. `timedOut` is also set when the process could not be started, so
// the callers' "ended by itself" check fails then too.
struct Run {
    DWORD exitCode = 0;
    bool timedOut = false;
    Report report;
    std::string standardError;
};

// Runs the program to its end and collects its report, error text and exit code. The stub's report
// path and mode are set in this process's environment, which the child inherits because
// CreateProcessW is given no environment of its own.
Run launch(const std::wstring& program, const std::wstring& commandTail,
           const std::wstring& workingFolder, const std::wstring& scratch,
           const wchar_t* stubMode) {
    const std::wstring reportFile = scratch + L"\\report.txt";
    const std::wstring errorFile = scratch + L"\\stderr.txt";
    // The report path is the same for every run, so an old report must go first or a run that
    // writes none would be judged by the previous one's values.
    DeleteFileW(reportFile.c_str());
    SetEnvironmentVariableW(L"ORVA_STUB_REPORT", reportFile.c_str());
    // Set on every launch, so the mode of an earlier case does not carry over.
    SetEnvironmentVariableW(L"ORVA_STUB_MODE", stubMode);

    // The child can use the error file only if the handle is inheritable and CreateProcessW is
    // told to pass handles on; both are done here.
    SECURITY_ATTRIBUTES inherit{sizeof(inherit), nullptr, TRUE};
    HANDLE error = CreateFileW(errorFile.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                               &inherit, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdOutput = error;
    startup.hStdError = error;
    // The quotes keep a program path with blanks in one piece. CreateProcessW may write into the
    // command line, so it gets a modifiable string.
    std::wstring commandLine = L"\"" + program + L"\"" + commandTail;
    PROCESS_INFORMATION process{};
    Run run;
    if (!CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr,
                        workingFolder.c_str(), &startup, &process)) {
        CloseHandle(error);
        run.timedOut = true;
        check(false, "CreateProcessW failed with " + std::to_string(GetLastError()));
        return run;
    }
    // The child holds its own copy of the handle by now, so this one is no longer needed.
    CloseHandle(error);
    if (WaitForSingleObject(process.hProcess, 30000) != WAIT_OBJECT_0) {
        run.timedOut = true;
        // Termination is asynchronous, hence the second wait, which gives the process time to end
        // before its exit code and files are read. A run ended this way reports 99.
        TerminateProcess(process.hProcess, 99);
        WaitForSingleObject(process.hProcess, 5000);
    }
    GetExitCodeProcess(process.hProcess, &run.exitCode);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    // Both files are read after the process has ended, when nothing more is added to them.
    run.report = parseReport(readFile(reportFile));
    run.standardError = readFile(errorFile);
    return run;
}

// This is a setting of the user, not of the process, and it outlasts the test; wmain saves the old
// value first and puts it back after the last launch.
void setSystemDpi(DWORD dpi) {
    RegSetKeyValueW(HKEY_CURRENT_USER, L"Control Panel\\Desktop", L"LogPixels", REG_DWORD, &dpi,
                    sizeof(dpi));
}

struct Layout {
    std::wstring bin;     // orva_study.exe with the stub in data\ beside it
    std::wstring alone;   // a copy of orva_study.exe with no data\ folder
    std::wstring planted; // a working folder holding data\app.so
    // Receives report.txt and stderr.txt, which each run replaces.
    std::wstring scratch;
};

struct RunCase {
    const char* name;
    // Joined directly to the quoted program name, so it is empty or begins with a blank.
    std::wstring commandTail;
    DWORD dpi;
    std::vector<std::string> argumentsHex; // expected, UTF-8 bytes in hex
    const char* windowRect;                // expected outer rectangle
};

// A high surrogate followed by "y" has no partner and is invalid UTF-16. The host's strict
// conversion turns that whole argument into an empty string, while the separate "after" comes
// through, so the case expects two arguments.
std::wstring withUnpairedSurrogate() {
    std::wstring tail = L" x";
    tail += static_cast<wchar_t>(0xD800);
    tail += L"y after";
    return tail;
}

// Launches with the planted folder as working directory, so a lookup that used the working
// directory would load the wrong library and show in the "loaded" list.
void checkShownRun(const Layout& layout, const RunCase& c) {
    std::printf("case: %s\n", c.name);
    setSystemDpi(c.dpi);
    const Run run = launch(layout.bin + L"\\orva_study.exe", c.commandTail, layout.planted,
                           layout.scratch, L"");
    check(!run.timedOut, "the program ended by itself");
    check(run.exitCode == 0, "exit code 0 after the window closed, got " +
                                 std::to_string(run.exitCode) + "; stderr: " + run.standardError);
    const Report& r = run.report;

    // Only the library beside the program, never the one in the working folder.
    const std::string library = utf8(layout.bin + L"\\data\\app.so");
    const std::vector<std::string> loaded = all(r, "loaded");
    // Comparing the whole list also catches a second load of the right library.
    check(loaded == std::vector<std::string>{library},
          "only " + library + " loaded, got " + std::to_string(loaded.size()) + " loads");
    const std::string data = utf8(layout.bin + L"\\data");
    expectValue(r, "library", library);
    expectValue(r, "assets", data + "\\assets");
    expectValue(r, "icu", data + "\\icudtl.dat");
    expectValue(r, "entrypoint", "");

    // The count leaves out the program name, as the host passes on the arguments from index 1.
    expectValue(r, "argc", std::to_string(c.argumentsHex.size()));
    check(all(r, "arg") == c.argumentsHex, "arguments as expected");

    expectValue(r, "visible_before_frame", "0");
    expectValue(r, "visible_after_frame", "1");
    expectValue(r, "window", c.windowRect);
    const std::string client = one(r, "client");
    const std::string viewSize = one(r, "view_size");
    // Rewrites the size as a rectangle at the origin: "384x761" becomes "0,0,384,761", which has
    // to equal the reported client area. The placeholder for a missing size has no 'x'; the text
    // is then used whole and the check fails.
    check("0,0," + viewSize.substr(0, viewSize.find('x')) + "," +
                  viewSize.substr(viewSize.find('x') + 1) ==
              client,
          "view made at the client size " + client + ", got " + viewSize);
    expectValue(r, "child", client);
    expectValue(r, "parent_is_root", "1");
    // Compared as hex of the UTF-8 bytes, so the Arabic title is matched byte by byte and a
    // failure prints plain ASCII.
    expectValue(r, "title",
                hex(utf8(L"\u0627\u0644\u0623\u0633\u062A\u0627\u0630\u0629 "
                         L"\u0647\u0644\u0641\u0627\u0646")));
    expectValue(r, "class_icon", "1");
    expectValue(r, "focus_on_view", "1");
    // Vector equality makes the order count too, so a change to the host's plug-in list must be
    // repeated here.
    check(all(r, "plugin") == std::vector<std::string>{"web_view", "secure_storage", "share",
                                                       "url_launcher", "volume"},
          "the five plug-ins, in order");
    // Compared as decimal text: 0x5151 has to be reported as 20817.
    expectValue(r, "hook_result", std::to_string(0x5151));
    expectValue(r, "font_reloads", "1");
    expectValue(r, "resized_child", one(r, "resized_client"));
    // The same rectangle is expected whatever dpi the case started with.
    expectValue(r, "dpi_changed_window", "40,50,400,750");
    expectValue(r, "destroyed", "1");
}

// A run in which the window never appears: either start-up fails, or it succeeds but no frame
// comes.
struct FailCase {
    const char* name;
    std::wstring program;
    std::wstring workingFolder;
    const wchar_t* stubMode;
    const char* standardErrorHas; // empty: not checked
    bool hiddenWithoutFrame;      // the run ends normally and the window was never shown
};

void checkOtherRun(const Layout& layout, const FailCase& c) {
    std::printf("case: %s\n", c.name);
    // Set explicitly because an earlier case may have left another value; the last of the shown
    // cases uses 120.
    setSystemDpi(96);
    const Run run = launch(c.program, L"", c.workingFolder, layout.scratch, c.stubMode);
    check(!run.timedOut, "the program ended by itself");
    // The host returns 1 when its window cannot be opened. A window that opened but stayed hidden
    // still closes normally, with 0.
    const DWORD expected = c.hiddenWithoutFrame ? 0 : 1;
    check(run.exitCode == expected,
          "exit code " + std::to_string(expected) + ", got " + std::to_string(run.exitCode));
    if (*c.standardErrorHas != '\0') {
        check(run.standardError.find(c.standardErrorHas) != std::string::npos,
              std::string("stderr holds '") + c.standardErrorHas + "', got '" + run.standardError +
                  "'");
    }
    const std::string planted = utf8(layout.planted + L"\\data\\app.so");
    // An empty list passes: a program that found no library may have loaded nothing that could
    // write a report.
    for (const std::string& path : all(run.report, "loaded")) {
        check(path != planted, "the planted library was not loaded");
    }
    if (c.hiddenWithoutFrame) {
        expectValue(run.report, "visible_without_frame", "0");
        expectValue(run.report, "destroyed", "1");
    }
}

// Looks a name up in the string table for language 0409 and code page 04e4, for example
// "\StringFileInfo\040904e4\ProductName". The found text lies inside `block`, so it is copied out.
// An absent or empty entry gives no value.
std::optional<std::wstring> versionString(const std::vector<char>& block, const wchar_t* name) {
    void* value = nullptr;
    UINT length = 0;
    const std::wstring query = std::wstring(L"\\StringFileInfo\\040904e4\\") + name;
    if (!VerQueryValueW(block.data(), query.c_str(), &value, &length) || length == 0) {
        return std::nullopt;
    }
    return std::wstring(static_cast<const wchar_t*>(value));
}

#pragma pack(push, 2)
// Mirrors an icon group entry as stored in the resource, 14 bytes long. Without the 2-byte packing
// the compiler would pad it to 16 and start the first entry at offset 8 instead of 6, so the
// fields would be read from the wrong places.
struct IconDirEntry {
    BYTE width, height, colours, reserved;
    WORD planes, bitCount;
    DWORD bytes;
    WORD id;
};
struct IconDir {
    WORD reserved, type, count;
    // Declared with one element but indexed up to `count`; the further entries follow directly in
    // the resource data, the second at 6 + 14 = 20 bytes.
    IconDirEntry entries[1];
};
#pragma pack(pop)

void checkResources(const std::wstring& program) {
    std::printf("case: resources\n");
    DWORD ignored = 0;
    // The size is 0 when the file has no version block; the vector is then empty, the check below
    // fails and the string checks are skipped.
    std::vector<char> block(GetFileVersionInfoSizeW(program.c_str(), &ignored));
    check(!block.empty() && GetFileVersionInfoW(program.c_str(), 0,
                                                static_cast<DWORD>(block.size()), block.data()),
          "a version block");
    if (!block.empty()) {
        const std::pair<const wchar_t*, const wchar_t*> strings[] = {
            {L"CompanyName", L"zq.orvastudy"},
            {L"FileDescription", L"Halvane"},
            {L"FileVersion", L"1.0.3+4"},
            {L"InternalName", L"orva_study"},
            {L"OriginalFilename", L"orva_study.exe"},
            {L"ProductName", L"Halvane"},
            {L"ProductVersion", L"1.0.3+4"}};
        for (const auto& [name, expected] : strings) {
            const auto actual = versionString(block, name);
            check(actual && *actual == expected,
                  "version " + utf8(name) + " = " + utf8(expected) + ", got " +
                      (actual ? utf8(*actual) : std::string("nothing")));
        }
        void* translation = nullptr;
        UINT length = 0;
        // The value is a list of word pairs, language then code page. Its length is in bytes, so
        // one pair needs at least 4.
        check(VerQueryValueW(block.data(), L"\\VarFileInfo\\Translation", &translation, &length) &&
                  length >= 4 && static_cast<WORD*>(translation)[0] == 0x0409 &&
                  static_cast<WORD*>(translation)[1] == 0x04e4,
              "translation 0409/04e4");
    }

    // Opened as data, so the program's resources can be read without running any of its code.
    HMODULE image = LoadLibraryExW(program.c_str(), nullptr,
                                   LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
    check(image != nullptr, "the executable opens as an image");
    if (image == nullptr) {
        return;
    }
    std::string manifest;
    // Type 24 is RT_MANIFEST. The resource has no terminator, so its size is passed along; if it
    // is missing, the text stays empty and each check below fails.
    if (HRSRC found = FindResourceW(image, MAKEINTRESOURCEW(1), MAKEINTRESOURCEW(24))) {
        manifest.assign(static_cast<const char*>(LockResource(LoadResource(image, found))),
                        SizeofResource(image, found));
    }
    for (const char* part : {"level=\"asInvoker\"", "uiAccess=\"false\"", ">PerMonitorV2<",
                             "<supportedOS Id=\"{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}\"/>"}) {
        check(manifest.find(part) != std::string::npos, std::string("manifest holds ") + part);
    }

    std::set<int> sizes;
    // When the group is missing, `sizes` stays empty and the comparison after the loop reports it.
    if (HRSRC found = FindResourceW(image, MAKEINTRESOURCEW(101), RT_GROUP_ICON)) {
        const auto* group = static_cast<const IconDir*>(LockResource(LoadResource(image, found)));
        for (WORD i = 0; i < group->count; ++i) {
            const IconDirEntry& entry = group->entries[i];
            // The width is a single byte, which cannot hold 256; an icon of that size stores 0.
            const int side = entry.width == 0 ? 256 : entry.width;
            check(entry.bitCount == 32, "icon " + std::to_string(side) + " has 32 bits");
            // The group entry only describes the picture; the pixels are in a separate RT_ICON
            // resource with the entry's id.
            HRSRC icon = FindResourceW(image, MAKEINTRESOURCEW(entry.id), RT_ICON);
            // Building a real icon proves that the data can be decoded, not merely that it is
            // present. 0x00030000 is the format version the function requires.
            HICON handle = icon == nullptr
                               ? nullptr
                               : CreateIconFromResourceEx(
                                     static_cast<BYTE*>(LockResource(LoadResource(image, icon))),
                                     SizeofResource(image, icon), TRUE, 0x00030000, side, side, 0);
            check(handle != nullptr, "icon " + std::to_string(side) + " loads");
            if (handle != nullptr) {
                DestroyIcon(handle);
            }
            sizes.insert(side);
        }
    }
    // Set equality fails on an extra size as well as on a missing one.
    check(sizes == std::set<int>{16, 24, 32, 48, 64, 128, 256},
          "icon group 101 holds 16, 24, 32, 48, 64, 128 and 256 px");
    // Released last, because the resource pointers used above lead into this mapping.
    FreeLibrary(image);
}

} // namespace

// Prepares the folders, runs the cases under changed dpi settings, restores the setting and then
// reads the resources, which need no launch.
int wmain() {
    Layout layout;
    layout.bin = ownFolder();
    const std::wstring work = layout.bin + L"\\host_test_run";
    layout.alone = work + L"\\alone";
    layout.planted = work + L"\\planted";
    layout.scratch = work;
    for (const std::wstring& folder :
         {work, layout.alone, layout.planted, layout.planted + L"\\data"}) {
        // The result is ignored because the folders remain from an earlier run; the copies below
        // overwrite old files for the same reason.
        CreateDirectoryW(folder.c_str(), nullptr);
    }
    const std::wstring program = layout.bin + L"\\orva_study.exe";
    const std::wstring stub = layout.bin + L"\\data\\app.so";
    // One folder gets the program without a library, the other a library without the program.
    check(CopyFileW(program.c_str(), (layout.alone + L"\\orva_study.exe").c_str(), FALSE) &&
              CopyFileW(stub.c_str(), (layout.planted + L"\\data\\app.so").c_str(), FALSE),
          "the test folders are set up");

    DWORD savedDpi = 0;
    DWORD size = sizeof(savedDpi);
    // Whether the value existed is remembered apart from its number, so that a setting which was
    // absent is deleted afterwards and not written back as 0.
    const bool hadDpi = RegGetValueW(HKEY_CURRENT_USER, L"Control Panel\\Desktop", L"LogPixels",
                                     RRF_RT_REG_DWORD, nullptr, &savedDpi, &size) == ERROR_SUCCESS;

    // The host asks for origin 10,10 and size 400 x 800. At 96 dpi that ends at 410,810. At 120
    // dpi the factor is 1.25: 10 becomes 12.5, cut to 12, and the size 500 x 1000, so the window
    // ends at 512,1012.
    const RunCase shown[] = {
        {"96 dpi, no arguments", L"", 96, {}, "10,10,410,810"},
        {"a quoted argument with a blank", L" \"a b\"", 96, {hex("a b")}, "10,10,410,810"},
        {"an empty quoted argument", L" \"\"", 96, {""}, "10,10,410,810"},
        {"an unpaired surrogate", withUnpairedSurrogate(), 96, {"", hex("after")}, "10,10,410,810"},
        {"Arabic text as UTF-8",
         L" \u0641\u064A\u0632\u064A\u0627\u0621 2",
         96,
         {hex("\xD9\x81\xD9\x8A\xD8\xB2\xD9\x8A\xD8\xA7\xD8\xA1"), hex("2")},
         "10,10,410,810"},
        {"120 dpi", L"", 120, {}, "12,12,512,1012"},
    };
    for (const RunCase& c : shown) {
        checkShownRun(layout, c);
    }

    // The first case fails inside the stub, the second uses the copy without a library, and the
    // third withholds the frame that would show the window.
    const FailCase others[] = {
        {"no view: exit 1", program, layout.planted, L"fail", "Failed to create view controller.",
         false},
        {"no library beside the program, one planted in the working folder",
         layout.alone + L"\\orva_study.exe", layout.planted, L"", "", false},
        {"no frame: the window stays hidden", program, layout.bin, L"noframe", "", true},
    };
    for (const FailCase& c : others) {
        checkOtherRun(layout, c);
    }

    // Done after the last launch, since each case sets its own dpi.
    if (hadDpi) {
        setSystemDpi(savedDpi);
    } else {
        RegDeleteKeyValueW(HKEY_CURRENT_USER, L"Control Panel\\Desktop", L"LogPixels");
    }

    checkResources(program);

    std::printf(g_failures == 0 ? "host tests: all checks passed\n"
                                : "host tests: %d checks failed\n",
                g_failures);
    return g_failures == 0 ? 0 : 1;
}
