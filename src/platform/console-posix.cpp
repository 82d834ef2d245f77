// The command-line program's streams on POSIX: bytes, UTF-8 on a terminal too.
#include "platform/platform.h"

#include "platform/console.h"

#include <cstdio>
#include <string>

#include <csignal>

#include <signal.h>
#include <unistd.h>

namespace platform {

namespace {

std::FILE* fileof(stream s) { return s == stream::err ? stderr : stdout; }

volatile std::sig_atomic_t g_stop = 0;

void onstop(int sig) {
    if (g_stop == 0)
        g_stop = sig;
}

}  // namespace

bool isterminal(stream s) {
    return ::isatty(s == stream::in ? 0 : s == stream::out ? 1 : 2) == 1;
}

void writetext(stream s, std::u16string_view text) {
    const std::string bytes = tooutput(text);
    std::fwrite(bytes.data(), 1, bytes.size(), fileof(s));
}

void flush(stream s) { std::fflush(fileof(s)); }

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

bool readline(std::u16string& line) {
    // Without SA_RESTART a stop signal ends the read: no answer then.
    return readredirectedline(line) && g_stop == 0;
}

}  // namespace platform
