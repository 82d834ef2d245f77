// The running program on POSIX: main's arguments, its executable, the
// environment, and the signals that ask it to stop.
#include "platform/process.h"

#include "platform/posix.h"

#include <csignal>
#include <cstdlib>
#include <string>

#include <pwd.h>
#include <signal.h>
#include <unistd.h>

namespace platform {

using namespace posix;

namespace {

// Raw bytes as main received them, decoded only when asked for. Until initargs() has run,
// firstarg() and arguments() come back empty.
std::vector<std::string> g_args;  // after the program's name

volatile std::sig_atomic_t g_stop = 0;

// Runs in signal context, so it does nothing but test and set the flag. The first signal stays:
// SIGINT followed by SIGTERM leaves 2.
void onstop(int sig) {
    if (g_stop == 0)
        g_stop = sig;
}

}  // namespace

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
        // readlink adds no terminator and cuts a long path silently, so a count equal to the
        // buffer size may mean a cut one: 512 bytes in 512 are read again with 1024.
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

std::vector<std::u16string> windowarguments() { return arguments(); }

bool hasdisplay() {
    // A variable that is set but empty counts as unset; no display is contacted.
    for (const char* var : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"}) {
        const char* value = std::getenv(var);
        if (value && *value)
            return true;
    }
    return false;
}

std::u16string configfolder() {
    auto absolute = [](const char* path) { return path && path[0] == '/'; };
    const char* config = std::getenv("XDG_CONFIG_HOME");
    if (absolute(config))
        return fromsys(config);
    const char* home = std::getenv("HOME");
    if (!absolute(home)) {
        // The entry lies in storage that a later getpwuid call may overwrite, so home is copied
        // into path below before anything else is looked up.
        const passwd* user = ::getpwuid(::geteuid());
        home = user ? user->pw_dir : nullptr;
    }
    if (!absolute(home))
        return {};
    std::string path = home;
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    // The loop above leaves a lone "/" standing; emptied here, it gives "/.config" rather than
    // "//.config".
    if (path == "/")
        path.clear();
    return fromsys(path + "/.config");
}

void catchstops() {
    struct sigaction action {};
    action.sa_handler = onstop;
    sigemptyset(&action.sa_mask);
    // No SA_RESTART: a question waiting for its answer ends at Ctrl+C.
    action.sa_flags = 0;
    for (const int sig : {SIGINT, SIGTERM, SIGHUP})
        ::sigaction(sig, &action, nullptr);
}

int stopsignal() { return g_stop; }

}  // namespace platform
