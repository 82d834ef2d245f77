#include "testsupport.h"

#include <stdexcept>

#include <windows.h>

namespace testsupport {

// The code page is the one Wine or Windows started the process with.
bool usecodepage(unsigned cp) { return GetACP() == cp; }

void restorecodepage() {}

const SystemRules rules = {false, true, false};

void makehidden(const fs::path& path) {
    SetFileAttributesW(path.c_str(), GetFileAttributesW(path.c_str()) | FILE_ATTRIBUTE_HIDDEN);
}

void makesystem(const fs::path& path) {
    SetFileAttributesW(path.c_str(), GetFileAttributesW(path.c_str()) | FILE_ATTRIBUTE_SYSTEM);
}

bool createexclusive(const fs::path& name, std::string_view content) {
    const HANDLE h = CreateFileW(name.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return false;
    DWORD put = 0;
    const bool written = WriteFile(h, content.data(), static_cast<DWORD>(content.size()), &put, nullptr) &&
                         put == content.size();
    CloseHandle(h);
    if (!written)
        throw std::runtime_error("cannot write " + name.string());
    return true;
}

bool isexists(int err) { return err == ERROR_ALREADY_EXISTS || err == ERROR_FILE_EXISTS; }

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
