// The history's file on POSIX: the lock that keeps other copies of the
// program out while it is read and rewritten, and its records.
#include "platform/datafiles.h"

#include "platform/posix.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <string>
#include <thread>

#include <fcntl.h>
#include <stdio.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

using namespace posix;

namespace {

bool isreadonly(const struct stat& st) { return (st.st_mode & 0222) == 0; }

// The path with every symbolic link along its last name followed, so that a
// replacement lands where the link points and the link stays; the end of a
// dangling link is where the file will be made.
errcode followlinks(std::string& path) {
    for (int hops = 0; hops < 40; ++hops) {
        struct stat st {};
        if (::lstat(path.c_str(), &st) != 0)
            return errno == ENOENT ? success : errno;
        if (!S_ISLNK(st.st_mode))
            return success;
        std::string target(static_cast<std::size_t>(st.st_size > 0 ? st.st_size : 255) + 1, '\0');
        const ssize_t n = ::readlink(path.c_str(), target.data(), target.size());
        if (n < 0)
            return errno;
        if (static_cast<std::size_t>(n) >= target.size())
            continue;  // it grew under us: read it again
        target.resize(static_cast<std::size_t>(n));
        if (target.empty())
            return ENOENT;
        const auto slash = path.rfind('/');
        if (target.front() == '/' || slash == std::string::npos)
            path = std::move(target);
        else
            path = path.substr(0, slash + 1) + target;
    }
    return ELOOP;
}

// The whole new content over the old, the space for it taken first so that
// a full disk leaves the old content as it was.
errcode writeover(int fd, const std::string& bytes) {
    if (!bytes.empty()) {
        // Only a lack of space stops it; a file system that cannot say goes on.
        const int err = ::posix_fallocate(fd, 0, static_cast<off_t>(bytes.size()));
        if (err == ENOSPC || err == EFBIG || err == EDQUOT)
            return err;
    }
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::pwrite(fd, bytes.data() + done, bytes.size() - done, static_cast<off_t>(done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return n < 0 ? errno : EIO;
        done += static_cast<std::size_t>(n);
    }
    if (::ftruncate(fd, static_cast<off_t>(bytes.size())) != 0)
        return errno;
    return ::fsync(fd) == 0 ? success : errno;
}

}  // namespace

errcode FileLock::acquire(std::u16string_view path, unsigned waitms) {
    if (handle_ >= 0)
        return EBUSY;
    if (path.empty())
        return ENOENT;
    const auto sys = tosys(path);
    if (!sys)
        return EILSEQ;
    const auto start = std::chrono::steady_clock::now();
    auto deadline = start + std::chrono::milliseconds(waitms);
    int fd = -1;
    for (;;) {
        if (fd < 0) {
            // Opened for writing, as a lock over a network file system needs;
            // no waiting on a pipe of that name.
            fd = ::open(sys->c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NONBLOCK, 0666);
            if (fd < 0)
                return errno;
            struct stat st {};
            const int err = ::fstat(fd, &st) != 0 ? errno : (S_ISREG(st.st_mode) ? 0 : EISDIR);
            if (err != 0) {
                ::close(fd);
                return err;
            }
            deadline = start + std::chrono::milliseconds(waitfor(waitms, static_cast<std::uint64_t>(st.st_size)));
        }
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
            // The holder before may have put a new file in this one's place:
            // then the new one is the history to hold.
            struct stat held {}, now {};
            if (::fstat(fd, &held) == 0 && ::stat(sys->c_str(), &now) == 0 && sameentry(held, now)) {
                handle_ = fd;
                return success;
            }
            ::close(fd);
            fd = -1;
            continue;
        }
        if (errno != EWOULDBLOCK && errno != EINTR) {
            const int err = errno;
            ::close(fd);
            return err;
        }
        if (std::chrono::steady_clock::now() >= deadline) {
            ::close(fd);
            return ETIMEDOUT;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

void FileLock::release() {
    if (handle_ >= 0)
        ::close(static_cast<int>(handle_));  // closing lets go of the lock
    handle_ = -1;
}

RecordFile::~RecordFile() {
    if (handle_ >= 0) {
        failed_ = true;  // never publish a file that was not closed on purpose
        close();
    }
}

errcode RecordFile::openexisting() {
    if (handle_ >= 0)
        return EBUSY;
    if (path_.empty())
        return ENOENT;
    const auto sys = tosys(path_);
    if (!sys)
        return EILSEQ;
    const int fd = ::open(sys->c_str(), O_RDWR | O_CLOEXEC);
    if (fd < 0)
        return errno;
    struct stat st {};
    errcode err = success;
    if (::fstat(fd, &st) != 0)
        err = errno;
    else if (!S_ISREG(st.st_mode))
        err = EISDIR;
    else if (isreadonly(st))  // the stand-in for the read-only attribute, which binds root too
        err = EACCES;
    if (err != success) {
        ::close(fd);
        return err;
    }
    handle_ = fd;
    pos_ = 0;
    size_ = static_cast<std::uint64_t>(st.st_size);
    failed_ = false;
    readahead_.clear();
    readat_ = 0;
    return success;
}

errcode RecordFile::create() {
    if (handle_ >= 0)
        return EBUSY;
    if (path_.empty())
        return ENOENT;  // not bound: never a file in the current folder
    auto sys = tosys(path_);
    if (!sys)
        return EILSEQ;
    if (const errcode err = followlinks(*sys); err != success)
        return err;
    mode_t mode = 0;
    bool exists = false;
    struct stat st {};
    if (::stat(sys->c_str(), &st) == 0) {
        // Only a file that could be written in place may be replaced.
        if (!S_ISREG(st.st_mode))
            return EISDIR;
        if (isreadonly(st))
            return EACCES;
        const int probe = ::open(sys->c_str(), O_WRONLY | O_CLOEXEC);
        if (probe < 0)
            return errno;
        ::close(probe);
        mode = st.st_mode & 07777;
        exists = true;
    } else if (errno != ENOENT) {
        return errno;
    } else {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        mode = 0666 & ~mask;
    }
    std::string temp = *sys + ".XXXXXX";
    const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0) {
        const int err = errno;
        if (!exists || (err != EACCES && err != EPERM))
            return err;
        // The folder takes no new file, but the file may be written: the
        // records wait until close() and then go over it in one piece.
        int inplace = ::open(sys->c_str(), O_RDWR | O_CLOEXEC);
        if (inplace < 0)
            inplace = ::open(sys->c_str(), O_WRONLY | O_CLOEXEC);
        if (inplace < 0)
            return errno;
        handle_ = inplace;
        inplace_ = true;
        pending_.clear();
        pos_ = size_ = 0;
        failed_ = false;
        return success;
    }
    ::fchmod(fd, mode);
    handle_ = fd;
    temp_ = fromsys(temp);
    target_ = fromsys(*sys);
    pos_ = size_ = 0;
    failed_ = false;
    return success;
}

errcode RecordFile::read(void* record, std::size_t size) {
    if (handle_ < 0)
        return EBADF;
    // Records come out of a large read of the file, not one system call each.
    constexpr std::size_t chunk = 64 * 1024;
    auto* out = static_cast<char*>(record);
    std::size_t done = 0;
    while (done < size) {
        if (readat_ == readahead_.size()) {
            readahead_.resize(std::max(chunk, size));
            readat_ = 0;
            ssize_t n;
            do
                n = ::read(static_cast<int>(handle_), readahead_.data(), readahead_.size());
            while (n < 0 && errno == EINTR);
            readahead_.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
            if (n < 0)
                return errno;
            if (n == 0)
                return EIO;
        }
        const std::size_t take = std::min(size - done, readahead_.size() - readat_);
        std::memcpy(out + done, readahead_.data() + readat_, take);
        readat_ += take;
        done += take;
    }
    pos_ += size;
    return success;
}

errcode RecordFile::write(const void* record, std::size_t size) {
    if (handle_ < 0)
        return EBADF;
    if (readat_ < readahead_.size()) {
        // Writing after reading: at the record position, not past the read-ahead.
        if (::lseek(static_cast<int>(handle_), static_cast<off_t>(pos_), SEEK_SET) < 0)
            return errno;
    }
    readahead_.clear();
    readat_ = 0;
    const auto* in = static_cast<const char*>(record);
    if (inplace_) {
        pending_.append(in, size);
    } else {
        std::size_t done = 0;
        while (done < size) {
            const ssize_t n = ::write(static_cast<int>(handle_), in + done, size - done);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0) {
                failed_ = true;
                return n < 0 ? errno : EIO;
            }
            done += static_cast<std::size_t>(n);
        }
    }
    pos_ += size;
    if (pos_ > size_)
        size_ = pos_;
    return success;
}

errcode RecordFile::close() {
    if (handle_ < 0)
        return EBADF;
    const int fd = static_cast<int>(handle_);
    handle_ = -1;
    readahead_.clear();
    readahead_.shrink_to_fit();
    readat_ = 0;
    errcode err = success;
    if (inplace_) {
        inplace_ = false;
        if (failed_)
            err = EIO;
        else
            err = writeover(fd, pending_);
        pending_.clear();
        pending_.shrink_to_fit();
        if (::close(fd) != 0 && err == success)
            err = errno;
        return err;
    }
    if (!temp_.empty() && !failed_ && ::fsync(fd) != 0)
        err = errno;
    if (::close(fd) != 0 && err == success)
        err = errno;
    if (temp_.empty())
        return err;
    const auto temp = tosys(temp_);
    const auto target = tosys(target_);
    temp_.clear();
    target_.clear();
    if (failed_ && err == success)
        err = EIO;
    if (err == success && ::rename(temp->c_str(), target->c_str()) != 0)
        err = errno;
    if (err != success)
        ::unlink(temp->c_str());
    return err;
}

}  // namespace platform
