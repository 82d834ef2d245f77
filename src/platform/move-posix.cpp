// Renames on POSIX that never replace an existing entry, each by the first
// of its ways that the file system supports, and the folder they work in held
// by a handle.
#include "platform/files.h"

#include "platform/moveway.h"
#include "platform/posix.h"

#include <atomic>
#include <cerrno>
#include <string>

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

using namespace posix;

namespace {

std::atomic<moveway> g_moveway{moveway::automatic};
std::function<void(movestep)> g_hook;

void step(movestep at) {
    if (g_hook)
        g_hook(at);
}

errcode movenoreplace(int dir, const char* src, const char* dst) {
    step(movestep::deciding);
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
    step(movestep::deciding);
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
    step(movestep::deciding);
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
    step(movestep::claimed);
    // The rename replaces whatever holds the name now, so it goes ahead only
    // while that is still our placeholder: another program that took the
    // name away and put a file of its own there keeps it.
    struct stat held {};
    if (::fstatat(dir, dst, &held, AT_SYMLINK_NOFOLLOW) != 0 || !sameentry(held, claimed))
        return EEXIST;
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

void setmovehook(std::function<void(movestep)> hook) { g_hook = std::move(hook); }

errcode movefile(std::u16string_view from, std::u16string_view to) {
    const auto src = tosys(from);
    const auto dst = tosys(to);
    if (!src || !dst)
        return EILSEQ;
    return moveat(AT_FDCWD, src->c_str(), dst->c_str());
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

std::u16string FolderHandle::storedname(std::u16string_view name) { return has(name) ? std::u16string(name) : u""; }

}  // namespace platform
