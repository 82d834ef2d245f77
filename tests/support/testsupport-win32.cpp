#include "testsupport.h"

#include <windows.h>

namespace testsupport {

// The code page is the one Wine or Windows started the process with.
bool usecodepage(unsigned cp) { return GetACP() == cp; }

void restorecodepage() {}

const SystemRules rules = {false, false, true, false};

void makehidden(const fs::path& path) {
    SetFileAttributesW(path.c_str(), GetFileAttributesW(path.c_str()) | FILE_ATTRIBUTE_HIDDEN);
}

void makesystem(const fs::path& path) {
    SetFileAttributesW(path.c_str(), GetFileAttributesW(path.c_str()) | FILE_ATTRIBUTE_SYSTEM);
}

// Wine runs as the user who started it; root there reads any file.
bool privileged() { return true; }

void setreadonly(const fs::path& path, bool readonly) {
    const DWORD attributes = GetFileAttributesW(path.c_str());
    SetFileAttributesW(path.c_str(), readonly ? attributes | FILE_ATTRIBUTE_READONLY
                                              : attributes & ~DWORD{FILE_ATTRIBUTE_READONLY});
}

fs::path pathof(std::u16string_view name) { return fs::path(std::wstring(name.begin(), name.end())); }

namespace {
std::wstring startappdata() {
    wchar_t buf[32768];
    const DWORD length = GetEnvironmentVariableW(L"APPDATA", buf, 32768);
    return length && length < 32768 ? std::wstring(buf, length) : std::wstring();
}
const std::wstring savedappdata = startappdata();
}  // namespace

void useconfigfolder(const fs::path& folder) { SetEnvironmentVariableW(L"APPDATA", folder.c_str()); }

void restoreconfigfolder() {
    SetEnvironmentVariableW(L"APPDATA", savedappdata.empty() ? nullptr : savedappdata.c_str());
}

}  // namespace testsupport
