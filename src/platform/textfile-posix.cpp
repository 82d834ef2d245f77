// POSIX side of the append-only text file and of reading a file whole.
#include "platform.h"

#include "utf.h"

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

errcode opensys(std::u16string_view path, int flags, int& fd) {
    std::string sys;
    if (path.empty() || !text::toutf8(path, sys, text::utf8mode::escaping))
        return path.empty() ? ENOENT : EILSEQ;
    fd = ::open(sys.c_str(), flags | O_CLOEXEC, 0666);
    if (fd < 0)
        return errno;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        const errcode err = S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
        ::close(fd);
        fd = -1;
        return err;
    }
    return success;
}

}  // namespace

AppendFile::~AppendFile() { close(); }

errcode AppendFile::open(std::u16string_view path) {
    close();
    int fd = -1;
    const errcode err = opensys(path, O_WRONLY | O_APPEND | O_CREAT, fd);
    if (err == success)
        handle_ = fd;
    return err;
}

errcode AppendFile::append(std::string_view bytes) {
    if (handle_ < 0)
        return EBADF;
    while (!bytes.empty()) {
        const ssize_t put = ::write(static_cast<int>(handle_), bytes.data(), bytes.size());
        if (put < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        bytes.remove_prefix(static_cast<std::size_t>(put));
    }
    return success;
}

void AppendFile::close() {
    if (handle_ >= 0)
        ::close(static_cast<int>(handle_));
    handle_ = -1;
}

errcode readwhole(std::u16string_view path, std::string& bytes) {
    bytes.clear();
    int fd = -1;
    if (const errcode err = opensys(path, O_RDONLY, fd); err != success)
        return err;
    char buf[65536];
    for (;;) {
        const ssize_t got = ::read(fd, buf, sizeof buf);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            const errcode err = errno;
            ::close(fd);
            return err;
        }
        if (got == 0)
            break;
        bytes.append(buf, static_cast<std::size_t>(got));
    }
    ::close(fd);
    return success;
}

}  // namespace platform
