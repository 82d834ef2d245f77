// The history's file on Windows: the lock that keeps other copies of the
// program out while it is read and rewritten, and its records.
#include "platform/datafiles.h"

#include "platform/win32.h"

#include <algorithm>
#include <cstdint>
#include <string>

namespace platform {

using namespace win32;

namespace {

// The whole new content over the old, the space for it taken first so that
// a full disk leaves the old content as it was.
errcode writeover(HANDLE h, const std::string& bytes) {
    LARGE_INTEGER size;
    size.QuadPart = static_cast<LONGLONG>(bytes.size());
    LARGE_INTEGER old;
    if (!GetFileSizeEx(h, &old))
        return lasterror();
    if (size.QuadPart > old.QuadPart &&
        (!SetFilePointerEx(h, size, nullptr, FILE_BEGIN) || !SetEndOfFile(h)))
        return lasterror();
    LARGE_INTEGER start{};
    if (!SetFilePointerEx(h, start, nullptr, FILE_BEGIN))
        return lasterror();
    std::size_t done = 0;
    while (done < bytes.size()) {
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

// A named mutex of the file's full path, not a lock on the file itself: a
// handle kept open on the history would make the rename that replaces it fail.
errcode FileLock::acquire(std::u16string_view path, unsigned waitms) {
    if (handle_ != -1)
        return ERROR_BUSY;
    if (path.empty())
        return ERROR_FILE_NOT_FOUND;
    const std::wstring given = wide(path);
    const DWORD needed = GetFullPathNameW(given.c_str(), 0, nullptr, nullptr);
    if (needed == 0)
        return lasterror();
    std::wstring full(needed, L'\0');
    const DWORD length = GetFullPathNameW(given.c_str(), needed, full.data(), nullptr);
    if (length == 0 || length >= needed)
        return lasterror();
    full.resize(length);
    CharUpperBuffW(full.data(), length);  // names that differ in case only are one file
    std::uint64_t hash = 14695981039346656037ull;
    for (const wchar_t c : full)
        hash = (hash ^ static_cast<std::uint16_t>(c)) * 1099511628211ull;
    wchar_t name[64];
    wsprintfW(name, L"Local\\velmora-%08lx%08lx", static_cast<unsigned long>(hash >> 32),
              static_cast<unsigned long>(hash & 0xFFFFFFFFu));
    const HANDLE mutex = CreateMutexW(nullptr, FALSE, name);
    if (!mutex)
        return lasterror();
    WIN32_FILE_ATTRIBUTE_DATA data{};
    const std::uint64_t bytes =
        GetFileAttributesExW(given.c_str(), GetFileExInfoStandard, &data)
            ? (static_cast<std::uint64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow
            : 0;
    const std::uint64_t wait = waitfor(waitms, bytes);
    const DWORD waited = WaitForSingleObject(mutex, wait >= INFINITE ? INFINITE - 1 : static_cast<DWORD>(wait));
    if (waited != WAIT_OBJECT_0 && waited != WAIT_ABANDONED) {  // abandoned: its holder died
        CloseHandle(mutex);
        return waited == WAIT_TIMEOUT ? ERROR_TIMEOUT : lasterror();
    }
    handle_ = reinterpret_cast<std::intptr_t>(mutex);
    return success;
}

void FileLock::release() {
    if (handle_ == -1)
        return;
    ReleaseMutex(handleof(handle_));
    CloseHandle(handleof(handle_));
    handle_ = -1;
}

RecordFile::~RecordFile() {
    if (handle_ != -1) {
        failed_ = true;  // never publish a file that was not closed on purpose
        close();
    }
}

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
        CloseHandle(probe);
    }
    target_ = u16(path.data(), path.size());
    for (unsigned attempt = 0; attempt < 100; ++attempt) {
        const std::wstring temp = path + L"." + std::to_wstring(GetCurrentProcessId()) + L"-" +
                                  std::to_wstring(attempt) + L".new";
        const HANDLE h = CreateFileW(temp.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                     FILE_ATTRIBUTE_NORMAL, nullptr);
        if (h == INVALID_HANDLE_VALUE) {
            const DWORD err = GetLastError();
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
    if (inplace_) {
        pending_.append(static_cast<const char*>(record), size);
        pos_ += size;
        if (pos_ > size_)
            size_ = pos_;
        return success;
    }
    DWORD put = 0;
    if (!WriteFile(handleof(handle_), record, static_cast<DWORD>(size), &put, nullptr) || put != size) {
        failed_ = true;
        return put != size && GetLastError() == 0 ? ERROR_DISK_FULL : lasterror();
    }
    pos_ += size;
    if (pos_ > size_)
        size_ = pos_;
    return success;
}

errcode RecordFile::close() {
    if (handle_ == -1)
        return ERROR_INVALID_HANDLE;
    const HANDLE h = handleof(handle_);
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
    if (!temp_.empty() && !failed_ && !FlushFileBuffers(h))
        err = lasterror();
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
    if (err != success)
        DeleteFileW(temp.c_str());
    return err;
}

}  // namespace platform
