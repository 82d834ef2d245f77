// Folders and their entries on POSIX.
#include "platform/files.h"

#include "platform/posix.h"

#include <cerrno>
#include <string>

#include <dirent.h>
#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

using namespace posix;

namespace {

// The stand-in for the hidden attribute: a name that begins with a dot, but
// not "." or "..", which name folders like any other.
bool ishiddenname(std::string_view name) {
    return !name.empty() && name.front() == '.' && name != "." && name != "..";
}

// The last name of a path, trailing separators passed over.
std::string_view lastname(std::string_view path) {
    // Stops at one character so that "/" is not emptied. "/a/.b//" is cut to "/a/.b", which gives
    // ".b"; "/" itself gives an empty name, which does not count as hidden.
    while (path.size() > 1 && path.back() == '/')
        path.remove_suffix(1);
    const auto slash = path.rfind('/');
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

bool isnormal(const struct stat& st) { return S_ISDIR(st.st_mode) || S_ISREG(st.st_mode); }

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
    // All bits of maskall must be set; then entries are delivered unfiltered and without a stat
    // call.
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
            // Records vary in length. Stepping on before the filters lets their continue reach the
            // next record instead of repeating this one.
            at += entry->d_reclen;
            // Points into the buffer, which the next getdents64 call overwrites, so a callback
            // must copy a name it keeps.
            const std::string_view name(entry->d_name);
            if (!all) {
                if (ishiddenname(name))
                    continue;
                bool normal = entry->d_type == DT_DIR || entry->d_type == DT_REG;
                // Some file systems report no type, and a link counts as what it leads to, so both
                // need a stat that follows links. A broken link fails it and is left out.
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

// With maskall the entry itself is asked, so a broken link is found. Otherwise the link's target
// must be a folder or regular file, and the path's last name must not be hidden.
bool findpath(std::u16string_view path, unsigned mask) {
    const auto sys = tosys(path);
    if (!sys || sys->empty())
        return false;
    struct stat st {};
    if ((mask & maskall) == maskall)
        return ::lstat(sys->c_str(), &st) == 0;
    return ::stat(sys->c_str(), &st) == 0 && isnormal(st) && !ishiddenname(lastname(*sys));
}

std::u16string storedname(std::u16string_view name) {
    return findpath(name, maskall) ? std::u16string(name) : std::u16string();
}

errcode setcurdir(std::u16string_view path) {
    const auto sys = tosys(path);
    if (!sys)
        return EILSEQ;
    return ::chdir(sys->c_str()) == 0 ? success : errno;
}

std::u16string getcurdir() {
    // Doubles from 256 to 512 and so on while getcwd reports ERANGE; any other failure gives an
    // empty string.
    std::string buf(256, '\0');
    for (;;) {
        if (::getcwd(buf.data(), buf.size()))
            return fromsys(buf.c_str());
        if (errno != ERANGE)
            return {};
        buf.resize(buf.size() * 2);
    }
}

char16_t pathseparator() { return u'/'; }

errcode checkname(std::u16string_view name) {
    const auto sys = tosys(name);
    if (!sys)
        return EILSEQ;
    // The explicit length 2 keeps the zero character in the set; without it the literal would end
    // after the slash.
    if (sys->empty() || sys->find_first_of(std::string_view("/\0", 2)) != std::string::npos)
        return EINVAL;
    // The limit counts bytes, not UTF-16 units: 128 letters of two bytes each make 256 and exceed
    // a limit of 255.
    return sys->size() > NAME_MAX ? ENAMETOOLONG : success;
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

errcode makefolders(std::u16string_view folder) {
    const auto sys = tosys(folder);
    if (!sys || sys->empty())
        return ENOENT;
    // Each level from the top; those that are there already are passed over.
    for (std::size_t slash = sys->find('/', 1);; slash = sys->find('/', slash + 1)) {
        // "/a/b" gives "/a", then "/a/b": the search starts past the leading slash, and npos takes
        // the whole path.
        const std::string level = sys->substr(0, slash);
        // An existing folder may answer with another error, such as a read-only file system, so a
        // failure counts only if no folder is there.
        if (::mkdir(level.c_str(), 0700) != 0 && errno != EEXIST) {
            // Saved first because the stat below may overwrite errno.
            const int err = errno;
            struct stat st {};
            if (::stat(level.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
                return err;
        }
        if (slash == std::string::npos)
            break;
    }
    // EEXIST was accepted above without asking what holds the name, so a plain file at the end is
    // caught here.
    struct stat st {};
    if (::stat(sys->c_str(), &st) != 0)
        return errno;
    return S_ISDIR(st.st_mode) ? success : ENOTDIR;
}

FileId posix::fileidat(int dir, const char* name, bool follow) {
    struct statx st {};
    const int flags = (follow ? 0 : AT_SYMLINK_NOFOLLOW) | (*name ? 0 : AT_EMPTY_PATH);
    // A failure returns the default FileId, whose known is false.
    if (::statx(dir, name, flags, STATX_INO | STATX_BTIME, &st) != 0)
        return {};
    // The mask tells whether the file system supplied a birth time. 2 seconds and 5 nanoseconds
    // become 2000000005.
    const std::uint64_t birth = (st.stx_mask & STATX_BTIME)
                                    ? static_cast<std::uint64_t>(st.stx_btime.tv_sec) * 1000000000u + st.stx_btime.tv_nsec
                                    : 0;
    // The major number fills the upper 32 bits and the minor the lower: device 8:1 becomes
    // 0x800000001.
    return {(static_cast<std::uint64_t>(st.stx_dev_major) << 32) | st.stx_dev_minor, st.stx_ino, birth, true};
}

FileId fileid(std::u16string_view path, bool follow) {
    const auto sys = tosys(path);
    // An empty path must stop here, since fileidat would take it as the current folder itself.
    if (!sys || sys->empty())
        return {};
    return posix::fileidat(AT_FDCWD, sys->c_str(), follow);
}

}  // namespace platform
