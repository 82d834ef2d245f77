/*
 * Symbols defined in the program take precedence over those of shared libraries, so calls from the
 * libraries land in these two wrappers, which act on what the two setters stored and then forward
 * their arguments unchanged.
 */
#include "slowfolder.h"

#include <cstdio>

#include <dirent.h>
#include <dlfcn.h>
#include <unistd.h>

namespace {

unsigned waitms = 0;
std::function<void()> listing;

}  // namespace

void slowfolder::renamewait(unsigned milliseconds) { waitms = milliseconds; }

void slowfolder::duringlisting(std::function<void()> what) { listing = std::move(what); }

extern "C" int renameat2(int olddirfd, const char* oldpath, int newdirfd, const char* newpath,
                         unsigned int flags) noexcept {
    using Rename = int (*)(int, const char*, int, const char*, unsigned int);
    // RTLD_NEXT skips this definition; a plain lookup would find this function again and recurse
    // without end.
    static const auto system = reinterpret_cast<Rename>(dlsym(RTLD_NEXT, "renameat2"));
    if (waitms > 0)
        usleep(waitms * 1000);
    return system(olddirfd, oldpath, newdirfd, newpath, flags);
}

extern "C" ssize_t getdents64(int fd, void* buffer, size_t length) noexcept {
    using Read = ssize_t (*)(int, void*, size_t);
    static const auto system = reinterpret_cast<Read>(dlsym(RTLD_NEXT, "getdents64"));
    if (listing)
        listing();
    return system(fd, buffer, length);
}
