// POSIX side of the platform services. File names here are bytes: they are
// held as UTF-16 decoded from UTF-8, with every byte that does not decode kept
// as a lone surrogate U+DC80..U+DCFF, so that any name survives the round trip
// to UTF-16 and back exactly.
#include "platform/platform.h"

#include "text/codepage.h"
#include "platform/fileid-posix.h"
#include "platform/moveway.h"
#include "text/utf.h"

#include <unicode/uchar.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <thread>

#include <dirent.h>
#include <limits.h>
#include <fcntl.h>
#include <pwd.h>
#include <stdio.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

std::vector<std::string> g_args;  // after the program's name

// A name for the system calls; nothing when the text holds a code unit that
// no byte sequence stands for (a lone surrogate outside the escapes).
std::optional<std::string> tosys(std::u16string_view text) {
    std::string out;
    if (!text::toutf8(text, out, text::utf8mode::escaping))
        return std::nullopt;
    return out;
}

// And back: any bytes, exactly.
std::u16string fromsys(std::string_view bytes) { return text::fromutf8(bytes, text::utf8mode::escaping); }

// The stand-in for the hidden attribute: a name that begins with a dot, but
// not "." or "..", which name folders like any other.
bool ishiddenname(std::string_view name) {
    return !name.empty() && name.front() == '.' && name != "." && name != "..";
}

// The last name of a path, trailing separators passed over.
std::string_view lastname(std::string_view path) {
    while (path.size() > 1 && path.back() == '/')
        path.remove_suffix(1);
    const auto slash = path.rfind('/');
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

bool isnormal(const struct stat& st) { return S_ISDIR(st.st_mode) || S_ISREG(st.st_mode); }

bool isreadonly(const struct stat& st) { return (st.st_mode & 0222) == 0; }

// Bytes of folder entries fetched per system call (larger buffers measured
// no faster, on folders of 100,000 and 1,000,000 entries).
constexpr std::size_t listbuffersize = 32768;

}  // namespace

errcode listfolderbytes(std::u16string_view folder, unsigned mask,
                        const std::function<void(std::string_view)>& each) {
    std::string path = ".";
    if (!folder.empty()) {
        auto sys = tosys(folder);
        if (!sys)
            return EILSEQ;
        path = std::move(*sys);
    }
    const int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return errno;
    const bool all = (mask & maskall) == maskall;
    // The system's entries are read straight into one buffer, many per call.
    alignas(dirent64) char buffer[listbuffersize];
    errcode err = success;
    for (;;) {
        const ssize_t got = ::getdents64(fd, buffer, sizeof buffer);
        if (got == 0)
            break;
        if (got < 0) {
            if (errno == EINTR)
                continue;
            err = errno;  // what came before stays delivered
            break;
        }
        for (ssize_t at = 0; at < got;) {
            const auto* entry = reinterpret_cast<const dirent64*>(buffer + at);
            at += entry->d_reclen;
            const std::string_view name(entry->d_name);
            if (!all) {
                if (ishiddenname(name))
                    continue;
                bool normal = entry->d_type == DT_DIR || entry->d_type == DT_REG;
                if (entry->d_type == DT_UNKNOWN || entry->d_type == DT_LNK) {
                    struct stat st {};
                    normal = ::fstatat(fd, entry->d_name, &st, 0) == 0 && isnormal(st);
                }
                if (!normal)
                    continue;
            }
            each(name);
        }
    }
    ::close(fd);
    return err;
}

errcode listfolder(std::u16string_view folder, unsigned mask,
                   const std::function<void(std::u16string&&)>& each) {
    return listfolderbytes(folder, mask, [&](std::string_view name) { each(fromsys(name)); });
}

std::u16string namefrombytes(std::string_view bytes) { return fromsys(bytes); }

void namefrombytes(std::string_view bytes, std::u16string& out) {
    text::fromutf8(bytes, out, text::utf8mode::escaping);
}

bool findpath(std::u16string_view path, unsigned mask) {
    const auto sys = tosys(path);
    if (!sys || sys->empty())
        return false;
    struct stat st {};
    if ((mask & maskall) == maskall)
        return ::lstat(sys->c_str(), &st) == 0;
    return ::stat(sys->c_str(), &st) == 0 && isnormal(st) && !ishiddenname(lastname(*sys));
}

errcode setcurdir(std::u16string_view path) {
    const auto sys = tosys(path);
    if (!sys)
        return EILSEQ;
    return ::chdir(sys->c_str()) == 0 ? success : errno;
}

std::u16string getcurdir() {
    std::string buf(256, '\0');
    for (;;) {
        if (::getcwd(buf.data(), buf.size()))
            return fromsys(buf.c_str());
        if (errno != ERANGE)
            return {};
        buf.resize(buf.size() * 2);
    }
}

namespace {

std::atomic<moveway> g_moveway{moveway::automatic};

bool sameentry(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

errcode movenoreplace(int dir, const char* src, const char* dst) {
    return ::renameat2(dir, src, dir, dst, RENAME_NOREPLACE) == 0 ? success : errno;
}

// Whether the folder's sticky bit will refuse this user the old name's
// removal: a file neither ours nor in a folder of ours. The hard-link way
// then is not begun, for its new name could not be taken away again either.
bool stickyrefuses(int dir, const char* src) {
    if (::geteuid() == 0)
        return false;
    struct stat folder {}, file {};
    const std::string_view path(src);
    const auto slash = path.rfind('/');
    const std::string parent = slash == std::string_view::npos ? "." : slash == 0 ? "/" : std::string(path.substr(0, slash));
    if (::fstatat(dir, parent.c_str(), &folder, 0) != 0 || ::fstatat(dir, src, &file, AT_SYMLINK_NOFOLLOW) != 0)
        return false;
    return (folder.st_mode & S_ISVTX) && folder.st_uid != ::geteuid() && file.st_uid != ::geteuid();
}

// A hard link fails on an existing name just as atomically; the old name goes
// only once the new one stands. `linked` says whether the link was made, so
// that a refusal of the old name's removal is not taken for a file system
// without hard links.
errcode movebylink(int dir, const char* src, const char* dst, bool& linked) {
    linked = false;
    if (stickyrefuses(dir, src))
        return EPERM;
    if (::linkat(dir, src, dir, dst, 0) != 0)
        return errno;
    linked = true;
    if (::unlinkat(dir, src, 0) == 0)
        return success;
    const int err = errno;
    // Never two names: the new one goes again, and the reason is the old one's.
    ::unlinkat(dir, dst, 0);
    return err;
}

// Neither of those: the new name is claimed first by creating it exclusively
// (a folder for a folder, since rename puts a folder only onto an empty one),
// so that the rename replaces nothing but our own placeholder. Another
// program that creates the name first makes the claim fail instead.
errcode movebyclaim(int dir, const char* src, const char* dst) {
    struct stat from {};
    if (::fstatat(dir, src, &from, AT_SYMLINK_NOFOLLOW) != 0)
        return errno;
    const bool folder = S_ISDIR(from.st_mode);
    struct stat claimed {};
    if (folder) {
        if (::mkdirat(dir, dst, 0700) != 0)
            return errno;
        if (::fstatat(dir, dst, &claimed, AT_SYMLINK_NOFOLLOW) != 0) {
            const int err = errno;
            ::unlinkat(dir, dst, AT_REMOVEDIR);
            return err;
        }
    } else {
        const int fd = ::openat(dir, dst, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (fd < 0)
            return errno;
        const int got = ::fstat(fd, &claimed);
        const int err = errno;
        ::close(fd);
        if (got != 0) {
            ::unlinkat(dir, dst, 0);
            return err;
        }
    }
    if (::renameat(dir, src, dir, dst) == 0)
        return success;
    const int err = errno;
    // The placeholder goes, and only while it is still ours.
    struct stat now {};
    if (::fstatat(dir, dst, &now, AT_SYMLINK_NOFOLLOW) == 0 && sameentry(now, claimed))
        ::unlinkat(dir, dst, folder ? AT_REMOVEDIR : 0);
    return err;
}

errcode moveat(int dir, const char* src, const char* dst) {
    bool linked = false;
    switch (g_moveway.load()) {
    case moveway::noreplace:
        return movenoreplace(dir, src, dst);
    case moveway::hardlink:
        return movebylink(dir, src, dst, linked);
    case moveway::claim:
        return movebyclaim(dir, src, dst);
    case moveway::automatic:
        break;
    }
    errcode err = movenoreplace(dir, src, dst);
    if (err != EINVAL && err != ENOSYS && err != ENOTSUP)
        return err;  // done, or a real refusal such as EEXIST
    err = movebylink(dir, src, dst, linked);
    if (linked || (err != EPERM && err != ENOTSUP && err != EMLINK))
        return err;  // a folder, or a file system without hard links, goes on
    return movebyclaim(dir, src, dst);
}

}  // namespace

bool forcemoveway(moveway way) {
    g_moveway = way;
    return true;
}

errcode movefile(std::u16string_view from, std::u16string_view to) {
    const auto src = tosys(from);
    const auto dst = tosys(to);
    if (!src || !dst)
        return EILSEQ;
    return moveat(AT_FDCWD, src->c_str(), dst->c_str());
}

FileId fileidat(int dir, const char* name, bool follow) {
    struct statx st {};
    const int flags = (follow ? 0 : AT_SYMLINK_NOFOLLOW) | (*name ? 0 : AT_EMPTY_PATH);
    if (::statx(dir, name, flags, STATX_INO | STATX_BTIME, &st) != 0)
        return {};
    const std::uint64_t birth = (st.stx_mask & STATX_BTIME)
                                    ? static_cast<std::uint64_t>(st.stx_btime.tv_sec) * 1000000000u + st.stx_btime.tv_nsec
                                    : 0;
    return {(static_cast<std::uint64_t>(st.stx_dev_major) << 32) | st.stx_dev_minor, st.stx_ino, birth, true};
}

FileId fileid(std::u16string_view path, bool follow) {
    const auto sys = tosys(path);
    if (!sys || sys->empty())
        return {};
    return fileidat(AT_FDCWD, sys->c_str(), follow);
}

FolderHandle::~FolderHandle() {
    if (handle_ >= 0)
        ::close(static_cast<int>(handle_));
}

errcode FolderHandle::open(std::u16string_view folder) {
    if (handle_ >= 0)
        ::close(static_cast<int>(handle_));
    handle_ = -1;
    const auto sys = tosys(folder);
    if (!sys)
        return EILSEQ;
    if (sys->empty() || sys->front() != '/')
        return ENOENT;
    int fd = ::open(sys->c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0 && errno == ENAMETOOLONG) {
        // Too long for one call: one folder at a time from the root.
        fd = ::open("/", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        for (std::size_t at = 1; fd >= 0 && at < sys->size();) {
            std::size_t end = sys->find('/', at);
            if (end == std::string::npos)
                end = sys->size();
            if (end > at) {
                const std::string step = sys->substr(at, end - at);
                const int next = ::openat(fd, step.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
                const int err = errno;
                ::close(fd);
                fd = next;
                errno = err;
            }
            at = end + 1;
        }
    }
    if (fd < 0)
        return errno;
    handle_ = fd;
    return success;
}

errcode FolderHandle::move(std::u16string_view from, std::u16string_view to) {
    if (handle_ < 0)
        return EBADF;
    const auto src = tosys(from);
    const auto dst = tosys(to);
    if (!src || !dst)
        return EILSEQ;
    return moveat(static_cast<int>(handle_), src->c_str(), dst->c_str());
}

FileId FolderHandle::id(std::u16string_view name) {
    const auto sys = tosys(name);
    if (handle_ < 0 || !sys || sys->empty())
        return {};
    return fileidat(static_cast<int>(handle_), sys->c_str(), false);
}

bool FolderHandle::has(std::u16string_view name) {
    const auto sys = tosys(name);
    struct stat st {};
    return handle_ >= 0 && sys && !sys->empty() &&
           ::fstatat(static_cast<int>(handle_), sys->c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0;
}

errcode FileLock::acquire(std::u16string_view path, unsigned waitms) {
    if (handle_ >= 0)
        return EBUSY;
    if (path.empty())
        return ENOENT;
    const auto sys = tosys(path);
    if (!sys)
        return EILSEQ;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitms);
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

namespace {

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

}  // namespace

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

namespace {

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

std::u16string upperfull(std::u16string_view text) {
    std::u16string out(text);
    upperfullinplace(out);
    return out;
}

void upperfullinplace(std::u16string& out) {
    for (std::size_t i = 0; i < out.size(); ++i) {
        const char16_t c = out[i];
        if (c < 0x80) {
            if (c >= u'a' && c <= u'z')
                out[i] = static_cast<char16_t>(c - 32);
            continue;
        }
        if (text::ishigh(c) && i + 1 < out.size() && text::islow(out[i + 1])) {
            const UChar32 up = u_toupper(static_cast<UChar32>(text::codepoint(c, out[i + 1])));
            if (up >= 0x10000) {  // the length must stay
                out[i] = text::highof(static_cast<char32_t>(up));
                out[i + 1] = text::lowof(static_cast<char32_t>(up));
            }
            ++i;
            continue;
        }
        if (text::issurrogate(c))
            continue;  // a lone surrogate is no letter
        const UChar32 up = u_toupper(c);
        if (up < 0x10000)
            out[i] = static_cast<char16_t>(up);
    }
}

unsigned ansicodepage() {
    // The locale's character set as the environment names it, in the order
    // the C library gives the variables precedence.
    for (const char* var : {"LC_ALL", "LC_CTYPE", "LANG"}) {
        const char* value = std::getenv(var);
        if (value && *value)
            return text::codepage::fromlocalename(value);
    }
    return text::codepage::utf8;
}

std::string toansi(std::u16string_view text, std::size_t maxbytes) {
    return text::codepage::encode(ansicodepage(), text, maxbytes);
}

std::u16string fromansi(std::string_view bytes) { return text::codepage::decode(ansicodepage(), bytes); }

void initargs(int argc, char** argv) {
    g_args.clear();
    for (int i = 1; i < argc && argv[i]; ++i)
        g_args.emplace_back(argv[i]);
}

std::u16string exepath() {
    std::string buf(512, '\0');
    for (;;) {
        const ssize_t n = ::readlink("/proc/self/exe", buf.data(), buf.size());
        if (n < 0)
            return {};
        if (static_cast<std::size_t>(n) < buf.size())
            return fromsys(std::string_view(buf.data(), static_cast<std::size_t>(n)));
        buf.resize(buf.size() * 2);
    }
}

std::u16string firstarg() { return g_args.empty() ? std::u16string() : fromsys(g_args[0]); }

std::vector<std::u16string> arguments() {
    std::vector<std::u16string> out;
    for (const auto& arg : g_args)
        out.push_back(fromsys(arg));
    return out;
}

std::string tooutput(std::u16string_view text) {
    std::string out;
    text::toutf8(text, out, text::utf8mode::escaping, std::string::npos, '?');
    return out;
}

std::u16string fromoutput(std::string_view bytes) { return fromsys(bytes); }

char16_t pathseparator() { return u'/'; }

bool hasdisplay() {
    for (const char* var : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"}) {
        const char* value = std::getenv(var);
        if (value && *value)
            return true;
    }
    return false;
}

bool folderwritable(std::u16string_view folder) {
    const auto sys = tosys(folder);
    if (!sys || sys->empty())
        return false;
    struct stat st {};
    if (::stat(sys->c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
        return false;
    // The effective user's rights as the kernel grants them, a read-only
    // mount and an immutable folder included, even for root.
    return ::faccessat(AT_FDCWD, sys->c_str(), W_OK | X_OK, AT_EACCESS) == 0;
}

std::u16string configfolder() {
    auto absolute = [](const char* path) { return path && path[0] == '/'; };
    const char* config = std::getenv("XDG_CONFIG_HOME");
    if (absolute(config))
        return fromsys(config);
    const char* home = std::getenv("HOME");
    if (!absolute(home)) {
        const passwd* user = ::getpwuid(::geteuid());
        home = user ? user->pw_dir : nullptr;
    }
    if (!absolute(home))
        return {};
    std::string path = home;
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    if (path == "/")
        path.clear();
    return fromsys(path + "/.config");
}

errcode makefolders(std::u16string_view folder) {
    const auto sys = tosys(folder);
    if (!sys || sys->empty())
        return ENOENT;
    // Each level from the top; those that are there already are passed over.
    for (std::size_t slash = sys->find('/', 1);; slash = sys->find('/', slash + 1)) {
        const std::string level = sys->substr(0, slash);
        if (::mkdir(level.c_str(), 0700) != 0 && errno != EEXIST) {
            const int err = errno;
            struct stat st {};
            if (::stat(level.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
                return err;
        }
        if (slash == std::string::npos)
            break;
    }
    struct stat st {};
    if (::stat(sys->c_str(), &st) != 0)
        return errno;
    return S_ISDIR(st.st_mode) ? success : ENOTDIR;
}

}  // namespace platform

namespace platform {

errorkind kindoferror(errcode code) {
    switch (code) {
    case EEXIST:
    case ENOTEMPTY:
        return errorkind::exists;
    case EACCES:
    case EPERM:
        return errorkind::denied;
    case EROFS:
        return errorkind::readonly;
    case EBUSY:
    case ETXTBSY:
        return errorkind::inuse;
    case ENOENT:
    case ENOTDIR:
        return errorkind::missing;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
        return errorkind::nospace;
    case EISDIR:
        return errorkind::isfolder;
    case ENXIO:
    case ENODEV:
    case ESPIPE:
        return errorkind::notfile;
    case ENAMETOOLONG:
        return errorkind::toolong;
    case EIO:
        return errorkind::ioerror;
    case EINVAL:
    case EILSEQ:
        return errorkind::badname;
    default:
        return errorkind::other;
    }
}

errcode notfileerror() { return ENXIO; }

}  // namespace platform

namespace platform {

errcode checkname(std::u16string_view name) {
    const auto sys = tosys(name);
    if (!sys)
        return EILSEQ;
    if (sys->empty() || sys->find_first_of(std::string_view("/\0", 2)) != std::string::npos)
        return EINVAL;
    return sys->size() > NAME_MAX ? ENAMETOOLONG : success;
}

}  // namespace platform
