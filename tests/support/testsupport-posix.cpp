#include "testsupport.h"

#include <cstdlib>
#include <string>

#include <unistd.h>

namespace testsupport {

bool usecodepage(unsigned cp) {
    // Only the environment's names count; the locale need not be installed.
    const std::string locale =
        cp == 65001 ? "C.UTF-8" : (cp == 1251 ? "ru_RU.CP" : "en_US.CP") + std::to_string(cp);
    ::setenv("LC_ALL", locale.c_str(), 1);
    return true;
}

void restorecodepage() { ::setenv("LC_ALL", "C.UTF-8", 1); }

bool privileged() { return ::geteuid() == 0; }

}  // namespace testsupport
