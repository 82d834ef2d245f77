// Renames on Windows, which never replace an existing file, and the folder
// they work in held by its \\?\ form.
#include "platform/files.h"

#include "platform/moveway.h"
#include "platform/win32.h"

#include <string>

namespace platform {

using namespace win32;

namespace {

// The \\?\ form of a full path, which no length limit or name rule of the
// path parser touches: "C:\x" is "\\?\C:\x", "\\server\share" is
// "\\?\UNC\server\share".
std::wstring longform(std::u16string_view folder) {
    std::wstring path = wide(folder);
    for (auto& c : path)
        if (c == L'/')
            c = L'\\';
    if (path.rfind(L"\\\\?\\", 0) == 0)
        return path;
    if (path.rfind(L"\\\\", 0) == 0)
        return L"\\\\?\\UNC\\" + path.substr(2);
    return L"\\\\?\\" + path;
}

}  // namespace

namespace {
std::function<void(movestep)> g_hook;

// A new name Windows does not allow is refused before the system is asked,
// which would take some of them (a device name with an extension, on some
// file systems) and leave a file no program can open.
errcode reserved(std::u16string_view to) {
    const std::size_t cut = to.find_last_of(u"\\/");
    const std::u16string_view name = cut == std::u16string_view::npos ? to : to.substr(cut + 1);
    return checkname(name) == reservednameerror ? reservednameerror : success;
}

}  // namespace

errcode movefile(std::u16string_view from, std::u16string_view to) {
    if (const errcode code = reserved(to); code != success)
        return code;
    if (g_hook)
        g_hook(movestep::deciding);
    // Without flags MoveFileW never replaces an existing file, atomically.
    return MoveFileW(wide(from).c_str(), wide(to).c_str()) ? success : lasterror();
}

// MoveFileW is the one way here.
bool forcemoveway(moveway way) { return way == moveway::automatic; }

void setmovehook(std::function<void(movestep)> hook) { g_hook = std::move(hook); }

FolderHandle::~FolderHandle() = default;

errcode FolderHandle::open(std::u16string_view folder) {
    path_.clear();
    if (folder.empty())
        return ERROR_PATH_NOT_FOUND;
    std::wstring path = longform(folder);
    if (path.back() != L'\\')
        path.push_back(L'\\');
    const DWORD attributes = GetFileAttributesW(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES)
        return lasterror();
    if (!(attributes & FILE_ATTRIBUTE_DIRECTORY))
        return ERROR_DIRECTORY;
    path_ = u16(path.c_str(), path.size());
    return success;
}

namespace {

// A name in the folder, a subfolder's "/" included, joined to the folder's
// long form, in which only a backslash separates.
std::wstring under(const std::u16string& folder, std::u16string_view name) {
    std::wstring path = wide(folder + std::u16string(name));
    for (std::size_t k = folder.size(); k < path.size(); ++k)
        if (path[k] == L'/')
            path[k] = L'\\';
    return path;
}

}  // namespace

errcode FolderHandle::move(std::u16string_view from, std::u16string_view to) {
    if (path_.empty())
        return ERROR_INVALID_HANDLE;
    if (const errcode code = reserved(to); code != success)
        return code;
    return MoveFileW(under(path_, from).c_str(), under(path_, to).c_str()) ? success : lasterror();
}

FileId FolderHandle::id(std::u16string_view name) {
    if (path_.empty() || name.empty())
        return {};
    return idofpath(under(path_, name), false);
}

bool FolderHandle::has(std::u16string_view name) {
    return !path_.empty() && !name.empty() &&
           GetFileAttributesW(under(path_, name).c_str()) != INVALID_FILE_ATTRIBUTES;
}

std::u16string FolderHandle::storedname(std::u16string_view name) {
    // No pattern: a Windows name holds no "*" or "?".
    if (path_.empty() || name.empty() || name.find_first_of(u"*?") != std::u16string_view::npos)
        return {};
    WIN32_FIND_DATAW data;
    const HANDLE find =
        FindFirstFileExW(under(path_, name).c_str(), FindExInfoBasic, &data, FindExSearchNameMatch, nullptr, 0);
    if (find == INVALID_HANDLE_VALUE)
        return {};
    FindClose(find);
    return u16(data.cFileName, wcslen(data.cFileName));
}

}  // namespace platform
