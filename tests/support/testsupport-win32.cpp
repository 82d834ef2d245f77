/*
 * Does the system-dependent work of the test helpers through the Win32 API. Attribute changes read
 * the present set and alter one bit of it, and a folder's time is moved as a 64-bit count. APPDATA
 * is read once at start-up, so that restoreconfigfolder can undo what useconfigfolder did.
 */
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
    // CREATE_NEW makes the check and the creation one step, and share mode 0 keeps other openers
    // out until the handle is closed.
    const HANDLE h = CreateFileW(name.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return false;
    DWORD put = 0;
    const bool written = WriteFile(h, content.data(), static_cast<DWORD>(content.size()), &put, nullptr) &&
                         put == content.size();
    // Closed before the result is looked at, so that the throw below leaves no handle open.
    CloseHandle(h);
    if (!written)
        throw std::runtime_error("cannot write " + name.string());
    return true;
}

// CreateFileW with CREATE_NEW reports ERROR_FILE_EXISTS, CreateDirectoryW reports
// ERROR_ALREADY_EXISTS, so both count.
bool isexists(int err) { return err == ERROR_ALREADY_EXISTS || err == ERROR_FILE_EXISTS; }

// Wine runs as the user who started it; root there reads any file.
bool privileged() { return true; }

void agefolder(const fs::path& folder) {
    // A folder opens only with backup semantics, which the run time's
    // last_write_time does not ask for.
    const HANDLE h = CreateFileW(folder.c_str(), FILE_WRITE_ATTRIBUTES | FILE_READ_ATTRIBUTES,
                                 FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                 FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        throw std::runtime_error("agefolder: cannot open the folder");
    FILETIME written{};
    GetFileTime(h, nullptr, nullptr, &written);
    // A day is 864,000,000,000 units, more than 32 bits hold. Joining the halves lets the
    // subtraction borrow from the high one.
    ULARGE_INTEGER t{};
    t.LowPart = written.dwLowDateTime;
    t.HighPart = written.dwHighDateTime;
    t.QuadPart -= 24ULL * 3600 * 10000000;  // a day in 100 ns
    written.dwLowDateTime = t.LowPart;
    written.dwHighDateTime = t.HighPart;
    const bool set = SetFileTime(h, nullptr, nullptr, &written);
    CloseHandle(h);
    if (!set)
        throw std::runtime_error("agefolder: cannot set the folder's time");
}

void setreadonly(const fs::path& path, bool readonly) {
    const DWORD attributes = GetFileAttributesW(path.c_str());
    SetFileAttributesW(path.c_str(), readonly ? attributes | FILE_ATTRIBUTE_READONLY
                                              : attributes & ~DWORD{FILE_ATTRIBUTE_READONLY});
}

// wchar_t has 16 bits here, so each code unit is copied unchanged, lone surrogates included.
fs::path pathof(std::u16string_view name) { return fs::path(std::wstring(name.begin(), name.end())); }

namespace {
std::wstring startappdata() {
    wchar_t buf[32768];
    const DWORD length = GetEnvironmentVariableW(L"APPDATA", buf, 32768);
    // On success the length leaves out the terminator. 0 comes back for a variable that is not
    // set, and a length of 32768 or more when the buffer is too small; both give an empty string.
    return length && length < 32768 ? std::wstring(buf, length) : std::wstring();
}
const std::wstring savedappdata = startappdata();
}  // namespace

void useconfigfolder(const fs::path& folder) { SetEnvironmentVariableW(L"APPDATA", folder.c_str()); }

void restoreconfigfolder() {
    // A null value deletes the variable, so an empty saved value ends as no APPDATA at all.
    SetEnvironmentVariableW(L"APPDATA", savedappdata.empty() ? nullptr : savedappdata.c_str());
}

}  // namespace testsupport
