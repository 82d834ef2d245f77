// Windows side of the append-only text file and of reading a file whole.
#include "platform.h"

#include "win32.h"

namespace platform {

using win32::lasterror;
using win32::wide;

AppendFile::~AppendFile() { close(); }

errcode AppendFile::open(std::u16string_view path) {
    close();
    if (path.empty())
        return ERROR_FILE_NOT_FOUND;
    // Append access alone: every write lands at the end, whoever else writes.
    const HANDLE h = CreateFileW(wide(path).c_str(), FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                 OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return lasterror();
    handle_ = reinterpret_cast<std::intptr_t>(h);
    return success;
}

errcode AppendFile::append(std::string_view bytes) {
    if (handle_ == -1)
        return ERROR_INVALID_HANDLE;
    const HANDLE h = reinterpret_cast<HANDLE>(handle_);
    while (!bytes.empty()) {
        const DWORD want = bytes.size() > 1u << 30 ? 1u << 30 : static_cast<DWORD>(bytes.size());
        DWORD put = 0;
        if (!WriteFile(h, bytes.data(), want, &put, nullptr))
            return lasterror();
        if (put == 0)
            return ERROR_DISK_FULL;
        bytes.remove_prefix(put);
    }
    return success;
}

void AppendFile::close() {
    if (handle_ != -1)
        CloseHandle(reinterpret_cast<HANDLE>(handle_));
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
