// Win32 side of the platform services: the system's own calls, which work in
// UTF-16 as the logic does.
#include "platform/platform.h"

#include "platform/moveway.h"
#include "text/utf.h"
#include "platform/win32.h"

#include <shellapi.h>
#include <shlobj.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace platform {

namespace {

using win32::lasterror;
using win32::u16;
using win32::wide;

// A mask holding all of maskall lets everything through. Any other mask, even one with some of
// those bits, drops entries marked hidden or system.
bool passes(DWORD attributes, unsigned mask) {
    if ((mask & maskall) == maskall)
        return true;
    return (attributes & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM)) == 0;
}

HANDLE handleof(std::intptr_t h) { return reinterpret_cast<HANDLE>(h); }

// The system's conversions between UTF-16 and a code page (CP_ACP, CP_UTF8),
// with its default for what has no form there.
std::string narrow(UINT cp, std::u16string_view text) {
    // The conversion call treats a length of 0 as an error, so empty text is answered before it.
    if (text.empty())
        return {};
    const auto* in = reinterpret_cast<const wchar_t*>(text.data());
    const int length = static_cast<int>(text.size());
    // The first call only measures and the second fills. With the length passed explicitly no
    // terminator is counted, so needed is exactly the size of the result, and null units inside
    // the text are converted like others.
    const int needed = WideCharToMultiByte(cp, 0, in, length, nullptr, 0, nullptr, nullptr);
    if (needed <= 0)
        return {};
    std::string out(static_cast<std::size_t>(needed), '\0');
    WideCharToMultiByte(cp, 0, in, length, out.data(), needed, nullptr, nullptr);
    return out;
}

std::u16string widen(UINT cp, std::string_view bytes) {
    if (bytes.empty())
        return {};
    const int length = static_cast<int>(bytes.size());
    const int needed = MultiByteToWideChar(cp, 0, bytes.data(), length, nullptr, 0);
    if (needed <= 0)
        return {};
    std::u16string out(static_cast<std::size_t>(needed), u'\0');
    MultiByteToWideChar(cp, 0, bytes.data(), length, reinterpret_cast<wchar_t*>(out.data()), needed);
    return out;
}

}  // namespace

// Hands the name of each entry that passes the mask to the callback, names only, without the
// folder. "." and ".." come through as well where the system reports them. An empty folder leaves
// the pattern "*.*", which lists the current directory.
errcode listfolder(std::u16string_view folder, unsigned mask,
                   const std::function<void(std::u16string&&)>& each) {
    std::wstring pattern = wide(folder);
    if (!pattern.empty() && pattern.back() != L'\\' && pattern.back() != L'/')
        pattern += L'\\';
    // "*.*" matches names without a dot too. The separator is added only where it is missing, so
    // "C:\a" and "C:\a\" both give "C:\a\*.*".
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
    // Read right after FindNextFileW has failed and before FindClose, which could overwrite it.
    // Running out of files is the normal end; another code means that the names already handed out
    // are not the whole folder.
    const DWORD err = GetLastError();
    FindClose(find);
    return err == ERROR_NO_MORE_FILES ? success : static_cast<errcode>(err);
}

errcode listfolderbytes(std::u16string_view folder, unsigned mask,
                        const std::function<void(std::string_view)>& each) {
    // The byte form: UTF-8, a lone surrogate in the three bytes of any other
    // unit of its range.
    std::string bytes;
    // One buffer serves for all names, so the view given to the callback holds only during that
    // call. A callback that keeps a name must copy it.
    return listfolder(folder, mask, [&](std::u16string&& name) {
        text::toutf8(name, bytes, text::utf8mode::lenient);
        each(bytes);
    });
}

// Reads back the form that listfolderbytes hands out, which is why both use the lenient mode: a
// name with a lone surrogate has to survive the way out and back.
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
    // The failure value must be tested first: under a full mask passes() accepts any attributes,
    // and a missing path would count as found.
    return attributes != INVALID_FILE_ATTRIBUTES && passes(attributes, mask);
}

errcode setcurdir(std::u16string_view path) {
    if (path.empty())
        return ERROR_PATH_NOT_FOUND;
    return SetCurrentDirectoryW(wide(path).c_str()) ? success : lasterror();
}

std::u16string getcurdir() {
    // Called without a buffer, the system returns the size with the terminator; the second call
    // returns the length without it. So length >= needed means that the directory changed to a
    // longer one between the calls, and the result is empty.
    const DWORD needed = GetCurrentDirectoryW(0, nullptr);
    std::wstring buf(needed, L'\0');
    const DWORD length = GetCurrentDirectoryW(needed, buf.data());
    return length == 0 || length >= needed ? std::u16string() : u16(buf.data(), length);
}

errcode movefile(std::u16string_view from, std::u16string_view to) {
    // Without flags MoveFileW never replaces an existing file, atomically.
    return MoveFileW(wide(from).c_str(), wide(to).c_str()) ? success : lasterror();
}

// MoveFileW is the one way here.
bool forcemoveway(moveway way) { return way == moveway::automatic; }

namespace {

// The volume serial number and the 64-bit file index tell which file it is; high 1 and low 2 join
// to 0x100000002. The creation time stands beside them because a file system may give the index of
// a deleted file to a new one. The last field is set to true only when the system answered.
FileId idofhandle(HANDLE h) {
    BY_HANDLE_FILE_INFORMATION info{};
    if (!GetFileInformationByHandle(h, &info))
        return {};
    return {info.dwVolumeSerialNumber, (static_cast<std::uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow,
            (static_cast<std::uint64_t>(info.ftCreationTime.dwHighDateTime) << 32) | info.ftCreationTime.dwLowDateTime,
            true};
}

FileId idofpath(const std::wstring& path, bool follow) {
    // Asks for attributes only and shares everything, so looking up an identity does not get in
    // the way of other users of the file. FILE_FLAG_BACKUP_SEMANTICS is needed to open a folder at
    // all, and FILE_FLAG_OPEN_REPARSE_POINT opens a link itself instead of what it leads to.
    const HANDLE h = CreateFileW(path.c_str(), FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                 nullptr, OPEN_EXISTING,
                                 FILE_FLAG_BACKUP_SEMANTICS | (follow ? 0 : FILE_FLAG_OPEN_REPARSE_POINT), nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return {};
    const FileId id = idofhandle(h);
    CloseHandle(h);
    return id;
}

// The \\?\ form of a full path, which no length limit or name rule of the
// path parser touches: "C:\x" is "\\?\C:\x", "\\server\share" is
// "\\?\UNC\server\share".
std::wstring longform(std::u16string_view folder) {
    std::wstring path = wide(folder);
    for (auto& c : path)
        if (c == L'/')
            c = L'\\';
    // This test must come before the one for shares: "\\?\C:\x" also starts with two backslashes
    // and would otherwise become a UNC path.
    if (path.rfind(L"\\\\?\\", 0) == 0)
        return path;
    if (path.rfind(L"\\\\", 0) == 0)
        return L"\\\\?\\UNC\\" + path.substr(2);
    return L"\\\\?\\" + path;
}

}  // namespace

FileId fileid(std::u16string_view path, bool follow) {
    if (path.empty())
        return {};
    return idofpath(wide(path), follow);
}

FolderHandle::~FolderHandle() = default;

// Keeps the folder's path as a prefix for the other methods, not a system handle. path_ is cleared
// first and set last, so it is non-empty only after a successful open, and the other methods use
// that as their test. The folder must be a full path, since longform() only puts a prefix before
// it.
errcode FolderHandle::open(std::u16string_view folder) {
    path_.clear();
    if (folder.empty())
        return ERROR_PATH_NOT_FOUND;
    std::wstring path = longform(folder);
    // The stored path ends in a backslash, so that the other methods can append a bare name to it.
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

// Both names are taken relative to the opened folder. An existing target makes the move fail, as
// in movefile().
errcode FolderHandle::move(std::u16string_view from, std::u16string_view to) {
    if (path_.empty())
        return ERROR_INVALID_HANDLE;
    return MoveFileW(wide(path_ + std::u16string(from)).c_str(), wide(path_ + std::u16string(to)).c_str()) ? success
                                                                                                         : lasterror();
}

FileId FolderHandle::id(std::u16string_view name) {
    if (path_.empty() || name.empty())
        return {};
    // Links are not followed: the identity is that of the entry in this folder, not of what it
    // points to.
    return idofpath(wide(path_ + std::u16string(name)), false);
}

// Asks for the entry itself, so a link whose target is gone still counts as present. If the
// attributes cannot be read for whatever reason, the answer is false.
bool FolderHandle::has(std::u16string_view name) {
    return !path_.empty() && !name.empty() &&
           GetFileAttributesW(wide(path_ + std::u16string(name)).c_str()) != INVALID_FILE_ATTRIBUTES;
}

// A named mutex of the file's full path, not a lock on the file itself: a
// handle kept open on the history would make the rename that replaces it fail.
errcode FileLock::acquire(std::u16string_view path, unsigned waitms) {
    if (handle_ != -1)
        return ERROR_BUSY;
    if (path.empty())
        return ERROR_FILE_NOT_FOUND;
    const std::wstring given = wide(path);
    // The full path makes a relative and an absolute spelling of one file meet in the same mutex.
    // The first call returns the size with the terminator, the second the length without it, hence
    // the resize below.
    const DWORD needed = GetFullPathNameW(given.c_str(), 0, nullptr, nullptr);
    if (needed == 0)
        return lasterror();
    std::wstring full(needed, L'\0');
    const DWORD length = GetFullPathNameW(given.c_str(), needed, full.data(), nullptr);
    if (length == 0 || length >= needed)
        return lasterror();
    full.resize(length);
    CharUpperBuffW(full.data(), length);  // names that differ in case only are one file
    // The path is reduced to a 64-bit number because a mutex name may not hold further backslashes
    // and is limited in length. Every process must compute it in the same way, or two of them
    // would lock different mutexes for one file.
    std::uint64_t hash = 14695981039346656037ull;
    for (const wchar_t c : full)
        hash = (hash ^ static_cast<std::uint16_t>(c)) * 1099511628211ull;
    wchar_t name[64];
    // The result is 30 characters and a terminator, well within the buffer. "Local\" confines the
    // mutex to the logon session, so programs in different sessions do not exclude each other.
    wsprintfW(name, L"Local\\velmora-%08lx%08lx", static_cast<unsigned long>(hash >> 32),
              static_cast<unsigned long>(hash & 0xFFFFFFFFu));
    // Created without an owner: whether the mutex is new or was there already, ownership comes
    // only from the wait below.
    const HANDLE mutex = CreateMutexW(nullptr, FALSE, name);
    if (!mutex)
        return lasterror();
    const DWORD waited = WaitForSingleObject(mutex, waitms);
    // An abandoned mutex is granted to the waiter just like a free one, so it counts as acquired
    // and has to be released.
    if (waited != WAIT_OBJECT_0 && waited != WAIT_ABANDONED) {  // abandoned: its holder died
        CloseHandle(mutex);
        return waited == WAIT_TIMEOUT ? ERROR_TIMEOUT : lasterror();
    }
    handle_ = reinterpret_cast<std::intptr_t>(mutex);
    return success;
}

// Does nothing when no lock is held, so it may be called twice. The mutex is released before its
// handle is closed, because closing alone does not give up ownership.
void FileLock::release() {
    if (handle_ == -1)
        return;
    ReleaseMutex(handleof(handle_));
    CloseHandle(handleof(handle_));
    handle_ = -1;
}

// With failed_ set, close() deletes the temporary file or drops the waiting records, and the old
// content stays. For a file from openexisting() the records were written directly, and only the
// handle is closed.
RecordFile::~RecordFile() {
    if (handle_ != -1) {
        failed_ = true;  // never publish a file that was not closed on purpose
        close();
    }
}

// Opens the file for reading and writing in place. temp_ and inplace_ are left unset, and that is
// how close() knows that there is nothing to publish.
errcode RecordFile::openexisting() {
    if (handle_ != -1)
        return ERROR_BUSY;
    if (path_.empty())
        return ERROR_FILE_NOT_FOUND;
    // The read-only attribute refuses writing even to an administrator, and
    // under Wine even to root.
    const DWORD attributes = GetFileAttributesW(wide(path_).c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY))
        return ERROR_ACCESS_DENIED;
    // Others may read and write meanwhile, but deleting is not shared: as long as this handle is
    // open, a rename over the file fails.
    const HANDLE h = CreateFileW(wide(path_).c_str(), GENERIC_READ | GENERIC_WRITE,
                                 FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                                 FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return lasterror();
    LARGE_INTEGER size;
    if (!GetFileSizeEx(h, &size)) {
        const errcode err = lasterror();
        CloseHandle(h);
        return err;
    }
    handle_ = reinterpret_cast<std::intptr_t>(h);
    pos_ = 0;
    size_ = static_cast<std::uint64_t>(size.QuadPart);
    failed_ = false;
    return success;
}

// Starts new content without touching the old. Records go to a temporary file beside the target,
// which close() renames over it; where the folder refuses a new file, they gather in memory and
// close() writes them over the existing one. Until close() succeeds, nothing has been published.
errcode RecordFile::create() {
    if (handle_ != -1)
        return ERROR_BUSY;
    if (path_.empty())
        return ERROR_FILE_NOT_FOUND;  // not bound: never a file in the current folder
    std::wstring path = wide(path_);
    const DWORD attributes = GetFileAttributesW(path.c_str());
    const bool exists = attributes != INVALID_FILE_ATTRIBUTES;
    if (exists) {
        // Only a file that could be written in place may be replaced.
        if (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_READONLY))
            return ERROR_ACCESS_DENIED;
        const HANDLE probe = CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                         nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (probe == INVALID_HANDLE_VALUE)
            return lasterror();
        // A symbolic link stays: what replaces the file is the file it leads
        // to, the one the probe opened.
        {
            std::wstring final(MAX_PATH, L'\0');
            // When the buffer is too small, the call returns the size needed with the terminator;
            // otherwise it returns the length without it. So the first try may enlarge the buffer
            // and the second fill it. If neither succeeds, path stays as given.
            for (int tries = 0; tries < 2; ++tries) {
                const DWORD n = GetFinalPathNameByHandleW(probe, final.data(), static_cast<DWORD>(final.size()),
                                                          FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
                if (n == 0)
                    break;
                if (n < final.size()) {
                    final.resize(n);
                    path = final;
                    break;
                }
                final.assign(n, L'\0');
            }
        }
        // The probe does not share deletion, so left open it would make the rename in close()
        // fail.
        CloseHandle(probe);
    }
    target_ = u16(path.data(), path.size());
    for (unsigned attempt = 0; attempt < 100; ++attempt) {
        // The name lies in the target's own folder, so the later rename stays on one volume. For
        // process 1234 the first try on "C:\a\h.dat" is "C:\a\h.dat.1234-0.new".
        const std::wstring temp = path + L"." + std::to_wstring(GetCurrentProcessId()) + L"-" +
                                  std::to_wstring(attempt) + L".new";
        // CREATE_NEW never opens a file that is already there, and sharing nothing keeps others
        // out until close().
        const HANDLE h = CreateFileW(temp.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                     FILE_ATTRIBUTE_NORMAL, nullptr);
        if (h == INVALID_HANDLE_VALUE) {
            const DWORD err = GetLastError();
            // Only a name already taken leads to the next attempt, up to 100 of them. Any other
            // error would come back with the next name too.
            if (err == ERROR_FILE_EXISTS)
                continue;
            if (err != ERROR_ACCESS_DENIED || !exists)
                return lasterror();
            // The folder takes no new file, but the file may be written: the
            // records wait until close() and then go over it in one piece.
            const HANDLE over = CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                            nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
            if (over == INVALID_HANDLE_VALUE)
                return lasterror();
            handle_ = reinterpret_cast<std::intptr_t>(over);
            // temp_ stays empty in this mode; write() and close() go by inplace_ instead.
            inplace_ = true;
            pending_.clear();
            pos_ = size_ = 0;
            failed_ = false;
            return success;
        }
        handle_ = reinterpret_cast<std::intptr_t>(h);
        temp_ = u16(temp.data(), temp.size());
        pos_ = size_ = 0;
        failed_ = false;
        return success;
    }
    return ERROR_FILE_EXISTS;
}

// Reads exactly one record of the given size. A short read, also one cut off in the middle of a
// record, is reported as the end of the file, and pos_ then does not advance.
errcode RecordFile::read(void* record, std::size_t size) {
    if (handle_ == -1)
        return ERROR_INVALID_HANDLE;
    DWORD got = 0;
    if (!ReadFile(handleof(handle_), record, static_cast<DWORD>(size), &got, nullptr))
        return lasterror();
    if (got != size)
        return ERROR_HANDLE_EOF;
    pos_ += size;
    return success;
}

errcode RecordFile::write(const void* record, std::size_t size) {
    if (handle_ == -1)
        return ERROR_INVALID_HANDLE;
    // Nothing reaches the disk here. The records are strung together in the order of the calls and
    // become the whole new content in close().
    if (inplace_) {
        pending_.append(static_cast<const char*>(record), size);
        pos_ += size;
        if (pos_ > size_)
            size_ = pos_;
        return success;
    }
    DWORD put = 0;
    if (!WriteFile(handleof(handle_), record, static_cast<DWORD>(size), &put, nullptr) || put != size) {
        // This stays set until the next open or create: one failed write keeps close() from
        // publishing the file, even if later writes succeed.
        failed_ = true;
        return put != size && GetLastError() == 0 ? ERROR_DISK_FULL : lasterror();
    }
    pos_ += size;
    if (pos_ > size_)
        size_ = pos_;
    return success;
}

namespace {

// The whole new content over the old, the space for it taken first so that
// a full disk leaves the old content as it was.
errcode writeover(HANDLE h, const std::string& bytes) {
    LARGE_INTEGER size;
    size.QuadPart = static_cast<LONGLONG>(bytes.size());
    LARGE_INTEGER old;
    if (!GetFileSizeEx(h, &old))
        return lasterror();
    // Only growth needs space in advance. From 100 to 300 bytes, the end is moved to 300 before
    // the first byte is written; from 300 to 100 this step is skipped and the last SetEndOfFile
    // cuts off the rest.
    if (size.QuadPart > old.QuadPart &&
        (!SetFilePointerEx(h, size, nullptr, FILE_BEGIN) || !SetEndOfFile(h)))
        return lasterror();
    LARGE_INTEGER start{};
    if (!SetFilePointerEx(h, start, nullptr, FILE_BEGIN))
        return lasterror();
    std::size_t done = 0;
    while (done < bytes.size()) {
        // At most 1 MiB goes into one call, which keeps the size within a DWORD: 2.5 MiB take at
        // least three writes. The loop advances by what was really written, so a partial write
        // simply continues.
        const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size() - done, 1u << 20));
        DWORD put = 0;
        if (!WriteFile(h, bytes.data() + done, chunk, &put, nullptr) || put == 0)
            return put == 0 && GetLastError() == 0 ? ERROR_DISK_FULL : lasterror();
        done += put;
    }
    if (!SetFilePointerEx(h, size, nullptr, FILE_BEGIN) || !SetEndOfFile(h) || !FlushFileBuffers(h))
        return lasterror();
    return success;
}

}  // namespace

// Ends the work in one of three ways: waiting records are written over the file, a temporary file
// is renamed over its target, or a file from openexisting() is just closed. The first error is the
// one returned.
errcode RecordFile::close() {
    if (handle_ == -1)
        return ERROR_INVALID_HANDLE;
    const HANDLE h = handleof(handle_);
    // Cleared before anything can fail: whatever the outcome, the object is closed and can be
    // opened again, and a second close() returns ERROR_INVALID_HANDLE.
    handle_ = -1;
    errcode err = success;
    if (inplace_) {
        inplace_ = false;
        if (failed_)
            err = ERROR_WRITE_FAULT;
        else
            err = writeover(h, pending_);
        pending_.clear();
        pending_.shrink_to_fit();
        if (!CloseHandle(h) && err == success)
            err = lasterror();
        return err;
    }
    // The data must be on the disk before the rename, or a power loss could leave the target's
    // name on a file with incomplete content.
    if (!temp_.empty() && !failed_ && !FlushFileBuffers(h))
        err = lasterror();
    // The handle shares nothing, so it has to be closed before the file can be renamed or deleted
    // below.
    if (!CloseHandle(h) && err == success)
        err = lasterror();
    if (temp_.empty())
        return err;
    const std::wstring temp = wide(temp_);
    temp_.clear();
    if (failed_ && err == success)
        err = ERROR_WRITE_FAULT;
    const std::wstring target = wide(target_.empty() ? path_ : target_);
    if (err == success &&
        !MoveFileExW(temp.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        err = lasterror();
    // After any failure the temporary file is removed and the target keeps its old content.
    if (err != success)
        DeleteFileW(temp.c_str());
    return err;
}

std::u16string upperfull(std::u16string_view text) {
    std::u16string out(text);
    upperfullinplace(out);
    return out;
}

void upperfullinplace(std::u16string& text) {
    // The system maps unit for unit in the same buffer, so the length never changes; a letter
    // whose capital form would take two, such as "ß", stays as it is.
    if (!text.empty())
        CharUpperBuffW(reinterpret_cast<wchar_t*>(text.data()), static_cast<DWORD>(text.size()));
}

unsigned ansicodepage() { return GetACP(); }

// Converts to the system's code page in at most maxbytes bytes, never ending in half a character.
// With a double-byte code page and a limit of 3, three two-byte characters need 6 bytes; the loop
// takes the first, stops as the second would make 4, and the result has 2 bytes.
std::string toansi(std::u16string_view text, std::size_t maxbytes) {
    std::string out = narrow(CP_ACP, text);
    if (out.size() <= maxbytes)
        return out;
    const auto* in = reinterpret_cast<const wchar_t*>(text.data());
    const int length = static_cast<int>(text.size());
    // Too long: the longest run of whole characters that fits.
    std::size_t bytes = 0;
    int units = 0;
    while (units < length) {
        // A surrogate pair is measured as one step of two units, so the cut cannot fall between
        // its halves.
        const int step = IS_HIGH_SURROGATE(in[units]) && units + 1 < length ? 2 : 1;
        const int size = WideCharToMultiByte(CP_ACP, 0, in + units, step, nullptr, 0, nullptr, nullptr);
        if (bytes + static_cast<std::size_t>(size) > maxbytes)
            break;
        bytes += static_cast<std::size_t>(size);
        units += step;
    }
    out.assign(bytes, '\0');
    if (bytes > 0)
        WideCharToMultiByte(CP_ACP, 0, in, units, out.data(), static_cast<int>(bytes), nullptr, nullptr);
    return out;
}

std::u16string fromansi(std::string_view bytes) { return widen(CP_ACP, bytes); }

void initargs(int, char**) {}  // the wide command line is the system's own

std::u16string exepath() {
    std::wstring buf(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = GetModuleFileNameW(nullptr, buf.data(), static_cast<DWORD>(buf.size()));
        if (length == 0)
            return {};
        // A full buffer means that the path was cut off, so only a smaller length is accepted. The
        // buffer doubles from 260 to 520 and so on until the path fits.
        if (length < buf.size())
            return u16(buf.data(), length);
        buf.resize(buf.size() * 2);
    }
}

// Splits at spaces and tabs outside quotes. A quote only switches the quoted state and is left out
// of the word; a backslash has no special meaning before it, so "C:\Films\" in quotes keeps its
// last backslash. A pair of quotes alone gives an empty word, and an unclosed quote runs to the
// end of the line.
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
    // Starts at 1 because the first word is the program itself.
    for (int i = 1; i < count; ++i)
        out.push_back(u16(args[i], wcslen(args[i])));
    LocalFree(args);
    return out;
}

// The window's folder argument: "C:\Films\" stays C:\Films\.
std::u16string firstarg() {
    const wchar_t* line = GetCommandLineW();
    const auto words = splitcommandline(u16(line, wcslen(line)));
    // The first word is the program, the second the argument; without one the result is empty.
    return words.size() < 2 ? std::u16string() : words[1];
}

// A lone surrogate comes out as the system's replacement character here, unlike in
// listfolderbytes, so this form is for showing text and not for finding a file again.
std::string tooutput(std::u16string_view text) { return narrow(CP_UTF8, text); }

std::u16string fromoutput(std::string_view bytes) { return widen(CP_UTF8, bytes); }

char16_t pathseparator() { return u'\\'; }

bool hasdisplay() { return true; }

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
    // Only a volume that reports itself read-only decides here. If either query fails, the access
    // list below gives the answer.
    if (GetVolumePathNameW(path.c_str(), volume, MAX_PATH) &&
        GetVolumeInformationW(volume, nullptr, 0, nullptr, nullptr, &flags, nullptr, 0) &&
        (flags & FILE_READ_ONLY_VOLUME))
        return false;
    // The folder's access list asked whether this user may add a file to it:
    // the system answers without anything written.
    const SECURITY_INFORMATION parts =
        OWNER_SECURITY_INFORMATION | GROUP_SECURITY_INFORMATION | DACL_SECURITY_INFORMATION;
    DWORD needed = 0;
    // Called without a buffer just to learn the size, so it is expected to fail; only a size of 0
    // means that the descriptor cannot be had.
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
    // AccessCheck takes only an impersonation token, while a process has a primary one, hence the
    // duplicate and the TOKEN_DUPLICATE right asked for above.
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
    // asked tells that the check itself ran, allowed what it found; both are needed.
    return asked && allowed;
}

std::u16string configfolder() {
    auto trimmed = [](std::wstring path) {
        // Stops at three characters so that a root such as "C:\" keeps its backslash, while
        // "C:\Users\x\" loses it.
        while (path.size() > 3 && (path.back() == L'\\' || path.back() == L'/'))
            path.pop_back();
        return u16(path.data(), path.size());
    };
    const DWORD needed = GetEnvironmentVariableW(L"APPDATA", nullptr, 0);
    // The size counts the terminator, so 1 stands for a variable that is set but empty.
    if (needed > 1) {
        std::wstring value(needed, L'\0');
        const DWORD length = GetEnvironmentVariableW(L"APPDATA", value.data(), needed);
        value.resize(length < needed ? length : 0);
        // Accepts a drive path such as "C:\x" or a share. "C:x" and "\x" depend on the current
        // directory or drive, so they are passed over for the shell's folder.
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

errcode makefolders(std::u16string_view folder) {
    const std::wstring path = wide(folder);
    if (path.empty())
        return ERROR_PATH_NOT_FOUND;
    // Each level from the top; a drive or a share that cannot be made, or a
    // level that is there already, is passed over, and the last one decides.
    for (std::size_t i = 1; i < path.size(); ++i) {
        // A level ends at a separator that does not follow a colon or another separator. For
        // "C:\a\b" the loop skips "C:" and makes "C:\a", and the call after it makes the last
        // level.
        if ((path[i] == L'\\' || path[i] == L'/') && path[i - 1] != L':' && path[i - 1] != L'\\' &&
            path[i - 1] != L'/')
            CreateDirectoryW(path.substr(0, i).c_str(), nullptr);
    }
    errcode err = success;
    // The error is saved at once because the attribute query below may replace it. If a file
    // stands where the folder should be, that saved error is what the caller gets.
    if (!CreateDirectoryW(path.c_str(), nullptr))
        err = lasterror();
    const DWORD attributes = GetFileAttributesW(path.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY))
        return success;
    return err == success ? ERROR_PATH_NOT_FOUND : err;
}

}  // namespace platform

namespace platform {

// Codes the cross-compiler's headers do not name.
constexpr errcode errordirectorynotsupported = 336;
constexpr errcode errordiskquotaexceeded = 1295;

// Reduces system codes to the kinds the rest of the program tells apart. Codes not listed become
// other, among them ERROR_INVALID_HANDLE, ERROR_TIMEOUT and ERROR_WRITE_FAULT, which the methods
// above return themselves.
errorkind kindoferror(errcode code) {
    switch (code) {
    case ERROR_ALREADY_EXISTS:
    case ERROR_FILE_EXISTS:
        return errorkind::exists;
    case ERROR_ACCESS_DENIED:
    case ERROR_PRIVILEGE_NOT_HELD:
        return errorkind::denied;
    case ERROR_WRITE_PROTECT:
        return errorkind::readonly;
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
    case ERROR_BUSY:
    case ERROR_USER_MAPPED_FILE:
        return errorkind::inuse;
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_DRIVE:
    case ERROR_BAD_NETPATH:
        return errorkind::missing;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
    case ERROR_NOT_ENOUGH_QUOTA:
    case errordiskquotaexceeded:
        return errorkind::nospace;
    case ERROR_BAD_FILE_TYPE:
        return errorkind::notfile;
    case ERROR_FILENAME_EXCED_RANGE:
    case ERROR_BUFFER_OVERFLOW:
        return errorkind::toolong;
    case ERROR_CRC:
    case ERROR_IO_DEVICE:
    case ERROR_UNEXP_NET_ERR:
    case ERROR_NETNAME_DELETED:
        return errorkind::ioerror;
    case errordirectorynotsupported:
        return errorkind::isfolder;
    case ERROR_INVALID_NAME:
    case ERROR_BAD_PATHNAME:
    // FolderHandle::open returns this code when the path names something that is not a folder.
    case ERROR_DIRECTORY:
        return errorkind::badname;
    default:
        return errorkind::other;
    }
}

// Must stay the code that kindoferror() maps to errorkind::notfile.
errcode notfileerror() { return ERROR_BAD_FILE_TYPE; }

}  // namespace platform

namespace platform {

// Checks a single name, not a path: both separators are among the refused characters. The length
// counts UTF-16 units, so 255 pass and 256 give ERROR_FILENAME_EXCED_RANGE, which kindoferror()
// reports as toolong.
errcode checkname(std::u16string_view name) {
    if (name.empty())
        return ERROR_INVALID_NAME;
    if (name.size() > 255)
        return ERROR_FILENAME_EXCED_RANGE;
    // Control characters and those with a meaning in paths or patterns are refused. The colon is
    // one of them because "a:b" would address a stream of the file "a".
    for (const char16_t c : name)
        if (c < 0x20 || std::u16string_view(u"<>:\"/\\|?*").find(c) != std::u16string_view::npos)
            return ERROR_INVALID_NAME;
    return success;
}

}  // namespace platform
