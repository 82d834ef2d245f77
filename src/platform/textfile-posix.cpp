// POSIX side of the append-only text file and of reading a file whole.
#include "platform/datafiles.h"

#include "platform/posix.h"
#include "text/utf.h"

#include <cerrno>
#include <chrono>
#include <system_error>
#include <thread>

#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

using namespace posix;

namespace {

errcode opensys(std::u16string_view path, int flags, int& fd) {
    std::string sys;
    if (path.empty() || !text::toutf8(path, sys, text::utf8mode::escaping))
        return path.empty() ? ENOENT : EILSEQ;
    // A pipe would hold the open (or every read) up for ever, and opening a
    // device may do something: anything but a regular file is refused before
    // it is opened, and once more on what the open gave.
    auto refuse = [](const struct stat& st) {
        return S_ISREG(st.st_mode) ? success : S_ISDIR(st.st_mode) ? EISDIR : notfileerror();
    };
    struct stat st {};
    if (::stat(sys.c_str(), &st) == 0) {
        if (const errcode err = refuse(st); err != success)
            return err;
    }
    fd = ::open(sys.c_str(), flags | O_CLOEXEC | O_NONBLOCK | O_NOCTTY, 0666);
    if (fd < 0)
        return errno;
    errcode err = ::fstat(fd, &st) != 0 ? errno : refuse(st);
    if (err == success && ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0)
        err = errno;
    if (err != success) {
        ::close(fd);
        fd = -1;
    }
    return err;
}

}  // namespace

struct AppendFile::Pending {
    std::thread worker;
    errcode result = success;
};

AppendFile::AppendFile() = default;

AppendFile::~AppendFile() { close(); }

void AppendFile::appendsync(std::string_view bytes) {
    // One that failed unasked stands for this one too, which does nothing.
    const errcode failed = settle();
    pending_ = std::make_unique<Pending>();
    Pending* const p = pending_.get();
    if (failed != success) {
        p->result = failed;
        return;
    }
    auto work = [this, p, bytes] {
        p->result = appendnow(bytes);
        if (p->result == success)
            p->result = syncnow();
    };
    // The stop signals stay the main thread's: the worker blocks them all.
    sigset_t all, before;
    sigfillset(&all);
    pthread_sigmask(SIG_SETMASK, &all, &before);
    try {
        p->worker = std::thread(std::move(work));
    } catch (const std::system_error&) {
        work();  // no thread to be had: at once, then
    }
    pthread_sigmask(SIG_SETMASK, &before, nullptr);
}

errcode AppendFile::settle() {
    if (!pending_)
        return success;
    if (pending_->worker.joinable())
        pending_->worker.join();
    const errcode result = pending_->result;
    pending_.reset();
    return result;
}

errcode AppendFile::open(std::u16string_view path) {
    close();
    std::string sys;
    struct stat before {};
    const bool existed = text::toutf8(path, sys, text::utf8mode::escaping) && ::stat(sys.c_str(), &before) == 0;
    int fd = -1;
    const errcode err = opensys(path, O_RDWR | O_APPEND | O_CREAT, fd);
    if (err != success)
        return err;
    handle_ = fd;
    madein_.clear();
    if (!existed) {
        const std::size_t slash = sys.find_last_of('/');
        madein_ = slash == std::string::npos ? "." : slash == 0 ? "/" : sys.substr(0, slash);
    }
    struct stat st {};
    char last = '\n';
    newline_ = ::fstat(fd, &st) == 0 && st.st_size > 0 && ::pread(fd, &last, 1, st.st_size - 1) == 1 && last != '\n';
    return success;
}

errcode AppendFile::append(std::string_view text) {
    if (const errcode ahead = settle(); ahead != success)
        return ahead;
    return appendnow(text);
}

errcode AppendFile::appendnow(std::string_view text) {
    if (handle_ < 0)
        return EBADF;
    const int fd = static_cast<int>(handle_);
    std::string joined;
    if (newline_) {
        joined = "\n";
        joined += text;
        text = joined;
    }
    // Where the file ended, to cut a torn append back to.
    const off_t start = ::lseek(fd, 0, SEEK_END);
    std::string_view bytes = text;
    while (!bytes.empty()) {
        const ssize_t put = ::write(fd, bytes.data(), bytes.size());
        if (put < 0 && errno == EINTR)
            continue;
        if (put <= 0) {
            const errcode err = put < 0 ? errno : EIO;
            if (bytes.size() < text.size()) {
                // Only our own bytes go: not if another writer came after them.
                struct stat st {};
                const bool ours = start >= 0 && ::fstat(fd, &st) == 0 &&
                                  st.st_size == start + static_cast<off_t>(text.size() - bytes.size());
                if (!(ours && ::ftruncate(fd, start) == 0))
                    newline_ = true;  // the torn piece stays: the next line starts anew
            }
            return err;
        }
        bytes.remove_prefix(static_cast<std::size_t>(put));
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
    if (handle_ < 0)
        return EBADF;
    while (::fdatasync(static_cast<int>(handle_)) != 0)
        if (errno != EINTR)
            return errno;
    // A new file is found after a power loss only once its folder's entry
    // for it is on the disk too.
    if (!madein_.empty()) {
        const int dir = ::open(madein_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (dir < 0)
            return errno;
        const errcode err = ::fsync(dir) == 0 ? success : errno;
        ::close(dir);
        if (err != success)
            return err;
        madein_.clear();
    }
    return success;
}

errcode AppendFile::lock(unsigned waitms) {
    if (const errcode ahead = settle(); ahead != success)
        return ahead;
    if (handle_ < 0)
        return EBADF;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitms);
    for (;;) {
        if (::flock(static_cast<int>(handle_), LOCK_EX | LOCK_NB) == 0)
            return success;
        if (errno != EWOULDBLOCK && errno != EINTR)
            return errno;
        if (std::chrono::steady_clock::now() >= deadline)
            return lockederror();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

errcode lockederror() { return EWOULDBLOCK; }

FileId AppendFile::id() const { return handle_ < 0 ? FileId{} : fileidat(static_cast<int>(handle_), "", true); }

void AppendFile::close() {
    (void)settle();  // nobody left to tell: the writer asks settle() before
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
