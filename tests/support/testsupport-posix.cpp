/*
 * Does the system-dependent work of the test helpers with POSIX calls and std::filesystem. The
 * code page and the config folder are chosen through the process's environment, so a choice stays
 * in force until the matching restore call. The config folder goes back to its value at start-up,
 * LC_ALL to C.UTF-8 whatever it was before.
 */
#include "testsupport.h"

#include <chrono>

#include <cerrno>
#include <cstdlib>
#include <stdexcept>
#include <string>

#include <fcntl.h>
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

const SystemRules rules = {true, false, true};

void makehidden(const fs::path& path) {
    if (path.filename().string().front() != '.')
        throw std::logic_error("a hidden name begins with a dot here");
}

void makesystem(const fs::path&) {}

bool createexclusive(const fs::path& name, std::string_view content) {
    const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    // Returning at once leaves errno as open set it, so a caller can still ask isexists about it.
    if (fd < 0)
        return false;
    const bool written = ::write(fd, content.data(), content.size()) == static_cast<ssize_t>(content.size());
    ::close(fd);
    if (!written)
        throw std::runtime_error("cannot write " + name.string());
    return true;
}

bool isexists(int err) { return err == EEXIST; }

bool privileged() { return ::geteuid() == 0; }

void agefolder(const fs::path& folder) {
    fs::last_write_time(folder, fs::last_write_time(folder) - std::chrono::hours(24));
}

// Read-only takes write permission from all three classes, but undoing it gives back only the
// owner's: 0664 becomes 0444, then 0644.
void setreadonly(const fs::path& path, bool readonly) {
    const auto write = fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write;
    fs::permissions(path, readonly ? write : fs::perms::owner_write,
                    readonly ? fs::perm_options::remove : fs::perm_options::add);
}

fs::path pathof(std::u16string_view name) { return fs::path(name); }

namespace {
// A later setenv may invalidate the pointer from getenv, so the text is copied; the pointer then
// only tells set from unset.
const char* const startconfig = std::getenv("XDG_CONFIG_HOME");
const std::string savedconfig = startconfig ? startconfig : "";
}  // namespace

void useconfigfolder(const fs::path& folder) { ::setenv("XDG_CONFIG_HOME", folder.c_str(), 1); }

void restoreconfigfolder() {
    if (startconfig)
        ::setenv("XDG_CONFIG_HOME", savedconfig.c_str(), 1);
    else
        ::unsetenv("XDG_CONFIG_HOME");
}

}  // namespace testsupport
