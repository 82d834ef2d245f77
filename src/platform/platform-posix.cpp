// POSIX side of the platform services. File names here are bytes: they are
// held as UTF-16 decoded from UTF-8, with every byte that does not decode kept
// as a lone surrogate U+DC80..U+DCFF, so that any name survives the round trip
// to UTF-16 and back exactly.
#include "platform.h"

#include "codepage.h"

#include <unicode/uchar.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>

#include <dirent.h>
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

std::vector<std::string> g_args;  // after the program's name

// A name for the system calls; nothing when the text holds a code unit that
// no byte sequence stands for (a lone surrogate outside the escapes).
std::optional<std::string> tosys(std::u16string_view text) {
    std::string out;
    if (!codepage::encodeutf8(text, out, std::string::npos, false))
        return std::nullopt;
    return out;
}

bool ishiddenname(std::string_view name) { return !name.empty() && name.front() == '.'; }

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
    return listfolderbytes(folder, mask, [&](std::string_view name) { each(codepage::decodeutf8(name)); });
}

std::u16string namefrombytes(std::string_view bytes) { return codepage::decodeutf8(bytes); }

void namefrombytes(std::string_view bytes, std::u16string& out) { codepage::decodeutf8(bytes, out); }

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
            return codepage::decodeutf8(buf.c_str());
        if (errno != ERANGE)
            return {};
        buf.resize(buf.size() * 2);
    }
}

errcode movefile(std::u16string_view from, std::u16string_view to) {
    const auto src = tosys(from);
    const auto dst = tosys(to);
    if (!src || !dst)
        return EILSEQ;
    if (::renameat2(AT_FDCWD, src->c_str(), AT_FDCWD, dst->c_str(), RENAME_NOREPLACE) == 0)
        return success;
    const int err = errno;
    if (err != EINVAL && err != ENOSYS && err != ENOTSUP)
        return err;
    // The file system does not know RENAME_NOREPLACE. A hard link fails on an
    // existing name just as atomically; the old name goes only once it stands.
    if (::link(src->c_str(), dst->c_str()) == 0) {
        if (::unlink(src->c_str()) == 0)
            return success;
        const int unlinkerr = errno;
        ::unlink(dst->c_str());
        return unlinkerr;
    }
    const int linkerr = errno;
    if (linkerr != EPERM && linkerr != ENOTSUP && linkerr != EMLINK)
        return linkerr;
    // No hard links here either (a folder, or a file system without links):
    // the one path that checks and then renames, and so could lose a race.
    struct stat st {};
    if (::lstat(dst->c_str(), &st) == 0)
        return EEXIST;
    return ::rename(src->c_str(), dst->c_str()) == 0 ? success : errno;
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
    return success;
}

errcode RecordFile::create() {
    if (handle_ >= 0)
        return EBUSY;
    if (path_.empty())
        return ENOENT;  // not bound: never a file in the current folder
    const auto sys = tosys(path_);
    if (!sys)
        return EILSEQ;
    mode_t mode = 0;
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
    } else if (errno != ENOENT) {
        return errno;
    } else {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        mode = 0666 & ~mask;
    }
    std::string temp = *sys + ".XXXXXX";
    const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0)
        return errno;
    ::fchmod(fd, mode);
    handle_ = fd;
    temp_ = codepage::decodeutf8(temp);
    pos_ = size_ = 0;
    failed_ = false;
    return success;
}

errcode RecordFile::read(void* record, std::size_t size) {
    if (handle_ < 0)
        return EBADF;
    auto* out = static_cast<char*>(record);
    std::size_t done = 0;
    while (done < size) {
        const ssize_t n = ::read(static_cast<int>(handle_), out + done, size - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return errno;
        if (n == 0)
            return EIO;
        done += static_cast<std::size_t>(n);
    }
    pos_ += size;
    return success;
}

errcode RecordFile::write(const void* record, std::size_t size) {
    if (handle_ < 0)
        return EBADF;
    const auto* in = static_cast<const char*>(record);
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
    errcode err = success;
    if (!temp_.empty() && !failed_ && ::fsync(fd) != 0)
        err = errno;
    if (::close(fd) != 0 && err == success)
        err = errno;
    if (temp_.empty())
        return err;
    const auto temp = tosys(temp_);
    const auto sys = tosys(path_);
    temp_.clear();
    if (failed_ && err == success)
        err = EIO;
    if (err == success && ::rename(temp->c_str(), sys->c_str()) != 0)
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
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < out.size() && out[i + 1] >= 0xDC00 &&
            out[i + 1] <= 0xDFFF) {
            const UChar32 cp = 0x10000 + ((c - 0xD800) << 10) + (out[i + 1] - 0xDC00);
            const UChar32 up = u_toupper(cp);
            if (up >= 0x10000) {  // the length must stay
                out[i] = static_cast<char16_t>(0xD800 + ((up - 0x10000) >> 10));
                out[i + 1] = static_cast<char16_t>(0xDC00 + ((up - 0x10000) & 0x3FF));
            }
            ++i;
            continue;
        }
        if (c >= 0xD800 && c <= 0xDFFF)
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
            return codepage::fromlocalename(value);
    }
    return codepage::utf8;
}

std::string toansi(std::u16string_view text, std::size_t maxbytes) {
    return codepage::encode(ansicodepage(), text, maxbytes);
}

std::u16string fromansi(std::string_view bytes) { return codepage::decode(ansicodepage(), bytes); }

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
            return codepage::decodeutf8(std::string_view(buf.data(), static_cast<std::size_t>(n)));
        buf.resize(buf.size() * 2);
    }
}

std::u16string firstarg() { return g_args.empty() ? std::u16string() : codepage::decodeutf8(g_args[0]); }

std::vector<std::u16string> arguments() {
    std::vector<std::u16string> out;
    for (const auto& arg : g_args)
        out.push_back(codepage::decodeutf8(arg));
    return out;
}

bool stdinisterminal() { return ::isatty(0) == 1; }

std::string tooutput(std::u16string_view text) {
    std::string out;
    codepage::encodeutf8(text, out, std::string::npos, true);
    return out;
}

char16_t pathseparator() { return u'/'; }

bool hasdisplay() {
    for (const char* var : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"}) {
        const char* value = std::getenv(var);
        if (value && *value)
            return true;
    }
    return false;
}

}  // namespace platform
