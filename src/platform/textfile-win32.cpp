// Windows side of the append-only text file and of reading a file whole.
#include "platform/datafiles.h"

#include "platform/win32.h"

namespace platform {

using namespace win32;

namespace {

// Only a file on a disk: a pipe, a console or a device is refused.
bool isregular(HANDLE h) {
    BY_HANDLE_FILE_INFORMATION info{};
    return GetFileType(h) == FILE_TYPE_DISK && GetFileInformationByHandle(h, &info) &&
           !(info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY);
}

}  // namespace

struct AppendFile::Pending {
    errcode result = success;
};

AppendFile::AppendFile() = default;

AppendFile::~AppendFile() { close(); }

void AppendFile::appendsync(std::string_view bytes) {
    // At once: the Windows build starts no thread of its own. One that
    // failed unasked stands for this one too, which does nothing.
    const errcode failed = settle();
    pending_ = std::make_unique<Pending>();
    if (failed != success) {
        pending_->result = failed;
        return;
    }
    pending_->result = appendnow(bytes);
    if (pending_->result == success)
        pending_->result = syncnow();
}

errcode AppendFile::settle() {
    if (!pending_)
        return success;
    const errcode result = pending_->result;
    pending_.reset();
    return result;
}

errcode AppendFile::open(std::u16string_view path) {
    close();
    if (path.empty())
        return ERROR_FILE_NOT_FOUND;
    // Append access: every write lands at the end, whoever else writes; read
    // access for the last byte only.
    const HANDLE h = CreateFileW(wide(path).c_str(), FILE_APPEND_DATA | FILE_READ_DATA | FILE_READ_ATTRIBUTES,
                                 FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL,
                                 nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return lasterror();
    if (!isregular(h)) {
        CloseHandle(h);
        return ERROR_BAD_FILE_TYPE;
    }
    handle_ = reinterpret_cast<std::intptr_t>(h);
    LARGE_INTEGER size{};
    newline_ = false;
    if (GetFileSizeEx(h, &size) && size.QuadPart > 0) {
        OVERLAPPED at{};
        at.Offset = static_cast<DWORD>((size.QuadPart - 1) & 0xFFFFFFFF);
        at.OffsetHigh = static_cast<DWORD>((size.QuadPart - 1) >> 32);
        char last = '\n';
        DWORD got = 0;
        newline_ = ReadFile(h, &last, 1, &got, &at) && got == 1 && last != '\n';
    }
    return success;
}

errcode AppendFile::append(std::string_view text) {
    if (const errcode ahead = settle(); ahead != success)
        return ahead;
    return appendnow(text);
}

errcode AppendFile::appendnow(std::string_view text) {
    if (handle_ == -1)
        return ERROR_INVALID_HANDLE;
    const HANDLE h = handleof(handle_);
    std::string joined;
    if (newline_) {
        joined = "\n";
        joined += text;
        text = joined;
    }
    std::string_view bytes = text;
    while (!bytes.empty()) {
        const DWORD want = bytes.size() > 1u << 30 ? 1u << 30 : static_cast<DWORD>(bytes.size());
        DWORD put = 0;
        const bool ok = WriteFile(h, bytes.data(), want, &put, nullptr) && put > 0;
        if (!ok) {
            const errcode err = put == 0 && GetLastError() == 0 ? ERROR_DISK_FULL : lasterror();
            // A torn piece stays (append access cannot cut it): the next line
            // starts anew.
            if (bytes.size() < text.size())
                newline_ = true;
            return err;
        }
        bytes.remove_prefix(put);
    }
    newline_ = !text.empty() && text.back() != '\n';
    return success;
}

errcode AppendFile::sync() {
    if (const errcode ahead = settle(); ahead != success)
        return ahead;
    return syncnow();
}

errcode AppendFile::syncnow() {
    if (handle_ == -1)
        return ERROR_INVALID_HANDLE;
    return FlushFileBuffers(handleof(handle_)) ? success : lasterror();
}

errcode AppendFile::lock(unsigned waitms) {
    if (const errcode ahead = settle(); ahead != success)
        return ahead;
    if (handle_ == -1)
        return ERROR_INVALID_HANDLE;
    // One byte far beyond any content: a lock on Windows keeps others from
    // reading what it covers, and a reader of the journal must read it.
    const ULONGLONG start = GetTickCount64();
    for (;;) {
        OVERLAPPED at{};
        at.Offset = 0xFFFFFFFE;
        at.OffsetHigh = 0x7FFFFFFF;
        if (LockFileEx(handleof(handle_), LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &at))
            return success;
        const errcode err = lasterror();
        if (err != ERROR_LOCK_VIOLATION && err != ERROR_IO_PENDING)
            return err;
        if (GetTickCount64() - start >= waitms)
            return lockederror();
        Sleep(10);
    }
}

errcode lockederror() { return ERROR_LOCK_VIOLATION; }

FileId AppendFile::id() const { return handle_ == -1 ? FileId{} : win32::idofhandle(handleof(handle_)); }

void AppendFile::close() {
    (void)settle();  // nobody left to tell: the writer asks settle() before
    if (handle_ != -1)
        CloseHandle(handleof(handle_));
    handle_ = -1;
}

errcode readwhole(std::u16string_view path, std::string& bytes) {
    bytes.clear();
    if (path.empty())
        return ERROR_FILE_NOT_FOUND;
    const HANDLE h = CreateFileW(wide(path).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                 OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return lasterror();
    if (!isregular(h)) {
        CloseHandle(h);
        return ERROR_BAD_FILE_TYPE;
    }
    char buf[65536];
    for (;;) {
        DWORD got = 0;
        if (!ReadFile(h, buf, sizeof buf, &got, nullptr)) {
            const errcode err = lasterror();
            CloseHandle(h);
            return err;
        }
        if (got == 0)
            break;
        bytes.append(buf, got);
    }
    CloseHandle(h);
    return success;
}

}  // namespace platform
