// The command-line program's streams on POSIX: bytes, UTF-8 on a terminal too.
#include "platform/console.h"

#include "platform/lineinput.h"
#include "platform/process.h"
#include "platform/text.h"

#include <cerrno>
#include <cstdio>
#include <string>

#include <unistd.h>

namespace platform {

namespace {

std::FILE* fileof(stream s) { return s == stream::err ? stderr : stdout; }

}  // namespace

bool isterminal(stream s) {
    return ::isatty(s == stream::in ? 0 : s == stream::out ? 1 : 2) == 1;
}

void writetext(stream s, std::u16string_view text) {
    // One buffer for every write: a run writes a few a rename.
    thread_local std::string bytes;
    tooutput(text, bytes);
    std::fwrite(bytes.data(), 1, bytes.size(), fileof(s));
}

void writebytes(stream s, std::string_view bytes) {
    // A block in one write of its own: through stdio's small buffer it
    // would go out as two, and be copied. What stdio holds goes first.
    std::FILE* f = fileof(s);
    std::fflush(f);
    while (!bytes.empty()) {
        const ssize_t n = ::write(::fileno(f), bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return;  // as stdio would, the rest is lost with the stream
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
}

void flush(stream s) { std::fflush(fileof(s)); }

bool readline(std::u16string& line) {
    // Without SA_RESTART a stop signal ends the read: no answer then.
    return readredirectedline(line) && stopsignal() == 0;
}

}  // namespace platform
