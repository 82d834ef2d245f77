// A fault shim for the process-level tests, loaded with LD_PRELOAD into
// velmora-cli: the system calls a rename and a journal write go through fail
// as the environment says, and a signal can come right after a rename.
//
//   VELMORA_FAULT_RENAMEAT2=EINVAL   renameat2 fails so (no no-replace rename here)
//   VELMORA_FAULT_LINK=EPERM         linkat fails so
//   VELMORA_FAULT_UNLINK=EPERM       unlinkat fails so (with
//   VELMORA_FAULT_UNLINK_COUNT=N     only the first N times)
//   VELMORA_FAULT_WRITE=ENOSPC       writes to regular files fail so, after
//   VELMORA_FAULT_WRITE_AFTER=N      N that go through (0 by default); the
//                                    first one to fail writes half its bytes
//   VELMORA_FAULT_SIGNAL=9           this signal is raised right after
//   VELMORA_FAULT_SIGNAL_AFTER=N     the N-th rename that worked
//   VELMORA_FAULT_LISTINGS=PATH      a line is added to PATH for each folder
//                                    read to its end (no fault: a count)
//   VELMORA_FAULT_STATS=PATH         a line is added to PATH for each statx
//                                    (no fault: a count)
//   VELMORA_FAULT_MMAP_OVER=BYTES    an anonymous mmap of more than BYTES
//                                    fails with ENOMEM (the large blocks)
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>

#include <dlfcn.h>
#include <dirent.h>
#include <fcntl.h>
#include <stdio.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

int errnoof(const char* var) {
    const char* v = std::getenv(var);
    if (!v || !*v)
        return 0;
    static const struct {
        const char* name;
        int code;
    } names[] = {{"EINVAL", EINVAL}, {"EPERM", EPERM},   {"EACCES", EACCES}, {"ENOSPC", ENOSPC},
                 {"EIO", EIO},       {"EROFS", EROFS},   {"EDQUOT", EDQUOT}, {"EMLINK", EMLINK},
                 {"ENOSYS", ENOSYS}, {"EXDEV", EXDEV}};
    for (const auto& n : names)
        if (std::strcmp(v, n.name) == 0)
            return n.code;
    return std::atoi(v);
}

long numberof(const char* var) {
    const char* v = std::getenv(var);
    return v && *v ? std::atol(v) : -1;
}

template <typename F>
F next(const char* name) {
    return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}

long g_renames = 0;
long g_unlinks = 0;
long g_writes = 0;
bool g_writefailed = false;

void renamedone() {
    ++g_renames;
    const long after = numberof("VELMORA_FAULT_SIGNAL_AFTER");
    const long sig = numberof("VELMORA_FAULT_SIGNAL");
    if (sig > 0 && after == g_renames)
        raise(static_cast<int>(sig));
}

}  // namespace

extern "C" {

int renameat2(int olddir, const char* from, int newdir, const char* to, unsigned flags) {
    if (const int err = errnoof("VELMORA_FAULT_RENAMEAT2")) {
        errno = err;
        return -1;
    }
    static const auto real = next<int (*)(int, const char*, int, const char*, unsigned)>("renameat2");
    const int r = real(olddir, from, newdir, to, flags);
    if (r == 0)
        renamedone();
    return r;
}

int renameat(int olddir, const char* from, int newdir, const char* to) {
    static const auto real = next<int (*)(int, const char*, int, const char*)>("renameat");
    const int r = real(olddir, from, newdir, to);
    if (r == 0)
        renamedone();
    return r;
}

int linkat(int olddir, const char* from, int newdir, const char* to, int flags) {
    if (const int err = errnoof("VELMORA_FAULT_LINK")) {
        errno = err;
        return -1;
    }
    static const auto real = next<int (*)(int, const char*, int, const char*, int)>("linkat");
    return real(olddir, from, newdir, to, flags);
}

int unlinkat(int dir, const char* name, int flags) {
    const long count = numberof("VELMORA_FAULT_UNLINK_COUNT");
    if (const int err = errnoof("VELMORA_FAULT_UNLINK"); err && (count < 0 || g_unlinks++ < count)) {
        errno = err;
        return -1;
    }
    static const auto real = next<int (*)(int, const char*, int)>("unlinkat");
    const int r = real(dir, name, flags);
    return r;
}

ssize_t write(int fd, const void* buf, size_t count) {
    static const auto real = next<ssize_t (*)(int, const void*, size_t)>("write");
    struct stat st {};
    const int err = errnoof("VELMORA_FAULT_WRITE");
    if (err && fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
        const long after = numberof("VELMORA_FAULT_WRITE_AFTER");
        if (g_writes++ >= (after < 0 ? 0 : after)) {
            if (!g_writefailed && count > 1) {
                g_writefailed = true;
                return real(fd, buf, count / 2);
            }
            errno = err;
            return -1;
        }
    }
    return real(fd, buf, count);
}

int statx(int dir, const char* path, int flags, unsigned mask, struct statx* out) {
    static const auto real = next<int (*)(int, const char*, int, unsigned, struct statx*)>("statx");
    const char* count = std::getenv("VELMORA_FAULT_STATS");
    if (count && *count) {
        static const auto realwrite = next<ssize_t (*)(int, const void*, size_t)>("write");
        const int fd = ::open(count, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
        if (fd >= 0) {
            realwrite(fd, "stat\n", 5);
            ::close(fd);
        }
    }
    return real(dir, path, flags, mask, out);
}

void* mmap(void* addr, size_t length, int prot, int flags, int fd, off_t offset) {
    static const auto real = next<void* (*)(void*, size_t, int, int, int, off_t)>("mmap");
    const long most = numberof("VELMORA_FAULT_MMAP_OVER");
    if (most >= 0 && (flags & MAP_ANONYMOUS) && length > static_cast<size_t>(most)) {
        errno = ENOMEM;
        return MAP_FAILED;
    }
    return real(addr, length, prot, flags, fd, offset);
}

ssize_t getdents64(int fd, void* buf, size_t count) {
    static const auto real = next<ssize_t (*)(int, void*, size_t)>("getdents64");
    const ssize_t got = real(fd, buf, count);
    const char* path = std::getenv("VELMORA_FAULT_LISTINGS");
    if (got == 0 && path && *path) {
        static const auto realwrite = next<ssize_t (*)(int, const void*, size_t)>("write");
        const int out = ::open(path, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
        if (out >= 0) {
            realwrite(out, "listed\n", 7);
            ::close(out);
        }
    }
    return got;
}

}  // extern "C"
