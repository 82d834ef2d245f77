// The command-line program's streams on Windows. A console gets UTF-16
// through WriteConsoleW and gives it through ReadConsoleW, so a name shows and
// an answer arrives as it is whatever the console's code page; a file or a
// pipe gets and gives UTF-8 bytes through the C library, as on POSIX.
#include "platform/console.h"

#include "platform/files.h"
#include "platform/lineinput.h"
#include "platform/text.h"

#include <windows.h>

#include <cstdio>
#include <string>

namespace platform {

namespace {

std::FILE* fileof(stream s) { return s == stream::err ? stderr : stdout; }

DWORD handleid(stream s) {
    return s == stream::in ? STD_INPUT_HANDLE : s == stream::out ? STD_OUTPUT_HANDLE : STD_ERROR_HANDLE;
}

// A console answers GetConsoleMode; NUL and serial ports are character
// devices too, but no console.
bool isconsole(HANDLE h) {
    DWORD mode = 0;
    return h != nullptr && h != INVALID_HANDLE_VALUE && GetConsoleMode(h, &mode) != 0;
}

// What goes to the consoles waits here until a line is whole (or flush()),
// so a row of a list is one call to the console, not one per piece. One
// buffer for both streams keeps their order: switching streams writes out
// what the other one had.
class ConsoleWriter {
public:
    ~ConsoleWriter() { flush(); }

    void write(stream s, std::u16string_view text) {
        if (s != s_)
            flush();
        s_ = s;
        pending_.append(text);
        const auto lastline = pending_.rfind(u'\n');
        if (lastline == std::u16string::npos && pending_.size() < 4096)
            return;
        const std::size_t upto = lastline == std::u16string::npos ? pending_.size() : lastline + 1;
        writeout(upto);
    }

    void flush() { writeout(pending_.size()); }

private:
    void writeout(std::size_t upto) {
        if (upto == 0)
            return;
        // Whatever the C library still holds for this stream comes first.
        std::fflush(fileof(s_));
        const HANDLE h = GetStdHandle(handleid(s_));
        std::size_t at = 0;
        while (at < upto) {
            std::size_t n = upto - at < 8192 ? upto - at : 8192;
            // A surrogate pair stays within one call.
            if (at + n < upto && pending_[at + n - 1] >= 0xD800 && pending_[at + n - 1] <= 0xDBFF)
                --n;
            DWORD written = 0;
            if (!WriteConsoleW(h, pending_.data() + at, static_cast<DWORD>(n), &written, nullptr) || written == 0)
                break;  // a console that went away: the rest is lost, as with a closed pipe
            at += written;
        }
        pending_.erase(0, upto);
    }

    stream s_ = stream::out;
    std::u16string pending_;
};

ConsoleWriter& consolewriter() {
    static ConsoleWriter writer;
    return writer;
}

// Whether each stream is a console, asked once: the program's streams do not
// change under it.
bool consolestream(stream s) {
    static const bool in = isconsole(GetStdHandle(STD_INPUT_HANDLE));
    static const bool out = isconsole(GetStdHandle(STD_OUTPUT_HANDLE));
    static const bool err = isconsole(GetStdHandle(STD_ERROR_HANDLE));
    return s == stream::in ? in : s == stream::out ? out : err;
}

// One line typed at the console, its line end dropped; false when the
// console has nothing more to give (Ctrl+Z at the start of a line, Ctrl+C,
// or an error).
bool readconsoleline(std::u16string& line) {
    static std::u16string pending;  // typed past the line end
    const HANDLE h = GetStdHandle(STD_INPUT_HANDLE);
    for (;;) {
        const auto end = pending.find(u'\n');
        if (end != std::u16string::npos) {
            line.assign(pending, 0, end);
            pending.erase(0, end + 1);
            break;
        }
        char16_t buf[256];
        DWORD got = 0;
        if (!ReadConsoleW(h, buf, 256, &got, nullptr) || got == 0) {
            if (pending.empty())
                return false;
            line = std::move(pending);
            pending.clear();
            break;
        }
        pending.append(buf, got);
    }
    if (!line.empty() && line.back() == u'\r')
        line.pop_back();
    if (!line.empty() && line.front() == 0x1A) {  // Ctrl+Z, the console's end of input
        pending.clear();
        return false;
    }
    return true;
}

}  // namespace

bool isterminal(stream s) { return consolestream(s); }

void writetext(stream s, std::u16string_view text) {
    if (consolestream(s)) {
        consolewriter().write(s, text);
        return;
    }
    // Going elsewhere, a line for a console must not be held back behind it.
    consolewriter().flush();
    const std::string bytes = tooutput(text);
    std::fwrite(bytes.data(), 1, bytes.size(), fileof(s));
}

void writebytes(stream s, std::string_view bytes) {
    // The byte form keeps a lone surrogate's three bytes, which the output's
    // UTF-8 shows as writetext does.
    writetext(s, namefrombytes(bytes));
}

void flush(stream s) {
    if (consolestream(s))
        consolewriter().flush();
    std::fflush(fileof(s));
}

bool readline(std::u16string& line) {
    if (consolestream(stream::in)) {
        consolewriter().flush();  // the question shows before the answer is awaited
        return readconsoleline(line);
    }
    return readredirectedline(line);
}

}  // namespace platform
