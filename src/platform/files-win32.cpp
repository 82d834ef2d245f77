// Folders and their entries on Windows: the system's own calls, which work
// in UTF-16 as the logic does.
#include "platform/files.h"

#include "platform/win32.h"
#include "text/utf.h"

#include <cstdint>
#include <string>
#include <vector>

namespace platform {

using namespace win32;

namespace {

bool passes(DWORD attributes, unsigned mask) {
    if ((mask & maskall) == maskall)
        return true;
    return (attributes & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM)) == 0;
}

}  // namespace

FileId win32::idofhandle(HANDLE h) {
    BY_HANDLE_FILE_INFORMATION info{};
    if (!GetFileInformationByHandle(h, &info))
        return {};
    return {info.dwVolumeSerialNumber, (static_cast<std::uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow,
            (static_cast<std::uint64_t>(info.ftCreationTime.dwHighDateTime) << 32) | info.ftCreationTime.dwLowDateTime,
            true};
}

FileId win32::idofpath(const std::wstring& path, bool follow) {
    const HANDLE h = CreateFileW(path.c_str(), FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                 nullptr, OPEN_EXISTING,
                                 FILE_FLAG_BACKUP_SEMANTICS | (follow ? 0 : FILE_FLAG_OPEN_REPARSE_POINT), nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return {};
    const FileId id = idofhandle(h);
    CloseHandle(h);
    return id;
}

errcode listfolder(std::u16string_view folder, unsigned mask,
                   const std::function<void(std::u16string&&)>& each) {
    std::wstring pattern = wide(folder);
    if (!pattern.empty() && pattern.back() != L'\\' && pattern.back() != L'/')
        pattern += L'\\';
    pattern += L"*.*";
    WIN32_FIND_DATAW data;
    const HANDLE find = FindFirstFileExW(pattern.c_str(), FindExInfoBasic, &data, FindExSearchNameMatch,
                                         nullptr, FIND_FIRST_EX_LARGE_FETCH);
    if (find == INVALID_HANDLE_VALUE)
        return lasterror();
    do {
        if (passes(data.dwFileAttributes, mask))
            each(u16(data.cFileName, wcslen(data.cFileName)));
    } while (FindNextFileW(find, &data));
    const DWORD err = GetLastError();
    FindClose(find);
    return err == ERROR_NO_MORE_FILES ? success : static_cast<errcode>(err);
}

errcode listfolderbytes(std::u16string_view folder, unsigned mask,
                        const std::function<void(std::string_view)>& each) {
    // The byte form: UTF-8, a lone surrogate in the three bytes of any other
    // unit of its range.
    std::string bytes;
    return listfolder(folder, mask, [&](std::u16string&& name) {
        text::toutf8(name, bytes, text::utf8mode::lenient);
        each(bytes);
    });
}

std::u16string namefrombytes(std::string_view bytes) { return text::fromutf8(bytes, text::utf8mode::lenient); }

void namefrombytes(std::string_view bytes, std::u16string& out) {
    text::fromutf8(bytes, out, text::utf8mode::lenient);
}

bool findpath(std::u16string_view path, unsigned mask) {
    if (path.empty())
        return false;
    // The attributes of exactly this path: unlike a find-first lookup, no
    // "*" or "?" in a stored path can turn it into a pattern.
    const DWORD attributes = GetFileAttributesW(wide(path).c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && passes(attributes, mask);
}

std::u16string storedname(std::u16string_view name) {
    // No pattern: a Windows name holds no "*" or "?".
    if (name.empty() || name.find_first_of(u"*?") != std::u16string_view::npos)
        return {};
    WIN32_FIND_DATAW data;
    const HANDLE find = FindFirstFileExW(wide(name).c_str(), FindExInfoBasic, &data, FindExSearchNameMatch, nullptr, 0);
    if (find == INVALID_HANDLE_VALUE)
        return {};
    FindClose(find);
    // The folder as given: the system names only the file.
    const std::size_t cut = name.find_last_of(u"/\\");
    const std::u16string_view folder = cut == std::u16string_view::npos ? std::u16string_view{} : name.substr(0, cut + 1);
    return std::u16string(folder) + u16(data.cFileName, wcslen(data.cFileName));
}

errcode setcurdir(std::u16string_view path) {
    if (path.empty())
        return ERROR_PATH_NOT_FOUND;
    return SetCurrentDirectoryW(wide(path).c_str()) ? success : lasterror();
}

std::u16string getcurdir() {
    const DWORD needed = GetCurrentDirectoryW(0, nullptr);
    std::wstring buf(needed, L'\0');
    const DWORD length = GetCurrentDirectoryW(needed, buf.data());
    return length == 0 || length >= needed ? std::u16string() : u16(buf.data(), length);
}

char16_t pathseparator() { return u'\\'; }

FileId fileid(std::u16string_view path, bool follow) {
    if (path.empty())
        return {};
    return idofpath(wide(path), follow);
}

namespace {

// The device names Windows keeps in every folder, whatever follows their
// first dot and in any case: "con", "NUL.srt", "Com1.tar.gz". Some file
// systems would take such a name and the file could then not be opened.
bool devicename(std::u16string_view name) {
    std::u16string_view stem = name.substr(0, name.find(u'.'));
    while (!stem.empty() && stem.back() == u' ')  // "CON .srt" too
        stem.remove_suffix(1);
    if (stem.size() != 3 && stem.size() != 4)
        return false;
    std::u16string up(stem);
    for (auto& c : up)
        if (c >= u'a' && c <= u'z')
            c = static_cast<char16_t>(c - 32);
    if (up == u"CON" || up == u"PRN" || up == u"AUX" || up == u"NUL")
        return true;
    // COM1 to COM9, LPT1 to LPT9, and their superscript digits.
    if (up.size() != 4 || (up.substr(0, 3) != u"COM" && up.substr(0, 3) != u"LPT"))
        return false;
    const char16_t d = up[3];
    return (d >= u'1' && d <= u'9') || d == u'\u00b9' || d == u'\u00b2' || d == u'\u00b3';
}

}  // namespace

errcode checkname(std::u16string_view name) {
    if (name.empty())
        return ERROR_INVALID_NAME;
    if (name.size() > 255)
        return ERROR_FILENAME_EXCED_RANGE;
    for (const char16_t c : name)
        if (c < 0x20 || std::u16string_view(u"<>:\"/\\|?*").find(c) != std::u16string_view::npos)
            return ERROR_INVALID_NAME;
    // Explorer and most programs drop a trailing dot or space, so such a file
    // could be neither opened nor renamed back by its name.
    if (devicename(name) || name.back() == u'.' || name.back() == u' ')
        return reservednameerror;
    return success;
}

bool folderwritable(std::u16string_view folder) {
    std::wstring path = wide(folder);
    const DWORD attributes = path.empty() ? INVALID_FILE_ATTRIBUTES : GetFileAttributesW(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_DIRECTORY))
        return false;
    if (path.back() != L'\\' && path.back() != L'/')
        path += L'\\';
    // A read-only volume (a disc, a write-protected stick) takes no file
    // whatever the access list says.
    wchar_t volume[MAX_PATH] = {};
    DWORD flags = 0;
    if (GetVolumePathNameW(path.c_str(), volume, MAX_PATH) &&
        GetVolumeInformationW(volume, nullptr, 0, nullptr, nullptr, &flags, nullptr, 0) &&
        (flags & FILE_READ_ONLY_VOLUME))
        return false;
    // The folder's access list asked whether this user may add a file to it:
    // the system answers without anything written.
    const SECURITY_INFORMATION parts =
        OWNER_SECURITY_INFORMATION | GROUP_SECURITY_INFORMATION | DACL_SECURITY_INFORMATION;
    DWORD needed = 0;
    GetFileSecurityW(path.c_str(), parts, nullptr, 0, &needed);
    if (needed == 0)
        return false;
    std::vector<BYTE> descriptor(needed);
    if (!GetFileSecurityW(path.c_str(), parts, descriptor.data(), needed, &needed))
        return false;
    HANDLE token = nullptr;
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY | TOKEN_DUPLICATE, &token))
        return false;
    HANDLE impersonation = nullptr;
    const bool duplicated = DuplicateToken(token, SecurityImpersonation, &impersonation);
    CloseHandle(token);
    if (!duplicated)
        return false;
    GENERIC_MAPPING mapping = {FILE_GENERIC_READ, FILE_GENERIC_WRITE, FILE_GENERIC_EXECUTE, FILE_ALL_ACCESS};
    DWORD wanted = FILE_ADD_FILE;
    MapGenericMask(&wanted, &mapping);
    PRIVILEGE_SET privileges{};
    DWORD privilegessize = sizeof privileges;
    DWORD granted = 0;
    BOOL allowed = FALSE;
    const bool asked = AccessCheck(descriptor.data(), impersonation, wanted, &mapping, &privileges,
                                   &privilegessize, &granted, &allowed);
    CloseHandle(impersonation);
    return asked && allowed;
}

errcode makefolders(std::u16string_view folder) {
    const std::wstring path = wide(folder);
    if (path.empty())
        return ERROR_PATH_NOT_FOUND;
    // Each level from the top; a drive or a share that cannot be made, or a
    // level that is there already, is passed over, and the last one decides.
    for (std::size_t i = 1; i < path.size(); ++i) {
        if ((path[i] == L'\\' || path[i] == L'/') && path[i - 1] != L':' && path[i - 1] != L'\\' &&
            path[i - 1] != L'/')
            CreateDirectoryW(path.substr(0, i).c_str(), nullptr);
    }
    errcode err = success;
    if (!CreateDirectoryW(path.c_str(), nullptr))
        err = lasterror();
    const DWORD attributes = GetFileAttributesW(path.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY))
        return success;
    return err == success ? ERROR_PATH_NOT_FOUND : err;
}

}  // namespace platform
