/*
 * Takes the place of renameat2 for the whole program, sleeps for the stored number of milliseconds
 * and passes arguments and result through unchanged.
 */
#include "slowrenames.h"

#include <cstdio>

#include <dlfcn.h>
#include <unistd.h>

namespace {

unsigned waitms = 0;

}  // namespace

void slowrenames::wait(unsigned milliseconds) { waitms = milliseconds; }

extern "C" int renameat2(int olddirfd, const char* oldpath, int newdirfd, const char* newpath,
                         unsigned int flags) noexcept {
    using Rename = int (*)(int, const char*, int, const char*, unsigned int);
    // RTLD_NEXT finds the definition after this one, so the call cannot come back here.
    static const auto system = reinterpret_cast<Rename>(dlsym(RTLD_NEXT, "renameat2"));
    if (waitms > 0)
        usleep(waitms * 1000);
    return system(olddirfd, oldpath, newdirfd, newpath, flags);
}
