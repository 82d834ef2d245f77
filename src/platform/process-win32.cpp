// The running program on Windows: its command line, its executable, the
// environment, and the console's requests to stop.
#include "platform/process.h"

#include "platform/win32.h"

#include <shellapi.h>
#include <shlobj.h>

#include <string>
#include <vector>

namespace platform {

using namespace win32;

namespace {

volatile LONG g_stop = 0;

// Runs on a thread of its own. Ctrl+C and Ctrl+Break only ask; a closed
// console, a logoff or a shutdown end the process as soon as this returns,
// so it waits (the system allows a few seconds) for the rename in hand to
// be finished and written down, and for the program to end by itself.
BOOL WINAPI onstop(DWORD event) {
    const LONG sig = event == CTRL_C_EVENT ? 2 : event == CTRL_BREAK_EVENT ? 15 : 1;
    InterlockedCompareExchange(&g_stop, sig, 0);
    if (event == CTRL_C_EVENT || event == CTRL_BREAK_EVENT)
        return TRUE;
    Sleep(10000);
    return TRUE;
}

}  // namespace

void initargs(int, char**) {}  // the wide command line is the system's own

std::u16string exepath() {
    std::wstring buf(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = GetModuleFileNameW(nullptr, buf.data(), static_cast<DWORD>(buf.size()));
        if (length == 0)
            return {};
        if (length < buf.size())
            return u16(buf.data(), length);
        buf.resize(buf.size() * 2);
    }
}

std::vector<std::u16string> splitcommandline(std::u16string_view line) {
    std::vector<std::u16string> words;
    std::size_t i = 0;
    for (;;) {
        while (i < line.size() && (line[i] == u' ' || line[i] == u'\t'))
            ++i;
        if (i == line.size())
            return words;
        std::u16string word;
        bool quoted = false;
        for (; i < line.size(); ++i) {
            const char16_t c = line[i];
            if (c == u'"')
                quoted = !quoted;
            else if (!quoted && (c == u' ' || c == u'\t'))
                break;
            else
                word.push_back(c);
        }
        words.push_back(std::move(word));
    }
}

// The usual C run-time splitting, for the command-line program: its users
// quote for it as for any console program.
std::vector<std::u16string> arguments() {
    int count = 0;
    wchar_t** args = CommandLineToArgvW(GetCommandLineW(), &count);
    if (!args)
        return {};
    std::vector<std::u16string> out;
    for (int i = 1; i < count; ++i)
        out.push_back(u16(args[i], wcslen(args[i])));
    LocalFree(args);
    return out;
}

// The window's folder argument: "C:\Films\" stays C:\Films\.
std::u16string firstarg() {
    const wchar_t* line = GetCommandLineW();
    const auto words = splitcommandline(u16(line, wcslen(line)));
    return words.size() < 2 ? std::u16string() : words[1];
}

std::vector<std::u16string> windowarguments() {
    const wchar_t* line = GetCommandLineW();
    auto words = splitcommandline(u16(line, wcslen(line)));
    if (!words.empty())
        words.erase(words.begin());
    return words;
}

bool hasdisplay() { return true; }

std::u16string configfolder() {
    auto trimmed = [](std::wstring path) {
        while (path.size() > 3 && (path.back() == L'\\' || path.back() == L'/'))
            path.pop_back();
        return u16(path.data(), path.size());
    };
    const DWORD needed = GetEnvironmentVariableW(L"APPDATA", nullptr, 0);
    if (needed > 1) {
        std::wstring value(needed, L'\0');
        const DWORD length = GetEnvironmentVariableW(L"APPDATA", value.data(), needed);
        value.resize(length < needed ? length : 0);
        const bool absolute = (value.size() > 2 && value[1] == L':' && (value[2] == L'\\' || value[2] == L'/')) ||
                              (value.size() > 2 && value[0] == L'\\' && value[1] == L'\\');
        if (absolute)
            return trimmed(value);
    }
    wchar_t buf[MAX_PATH] = {};
    if (SHGetFolderPathW(nullptr, CSIDL_APPDATA, nullptr, SHGFP_TYPE_CURRENT, buf) == S_OK && buf[0])
        return trimmed(buf);
    return {};
}

void catchstops() { SetConsoleCtrlHandler(onstop, TRUE); }

int stopsignal() { return static_cast<int>(InterlockedCompareExchange(&g_stop, 0, 0)); }

}  // namespace platform
