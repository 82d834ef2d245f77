// What the POSIX sources of the platform layer share; internal to them. File
// names here are bytes: they are held as UTF-16 decoded from UTF-8, with
// every byte that does not decode kept as a lone surrogate U+DC80..U+DCFF, so
// that any name survives the round trip to UTF-16 and back exactly.
#pragma once

#include "platform/files.h"
#include "text/utf.h"

#include <optional>
#include <string>
#include <string_view>

#include <sys/stat.h>

namespace platform::posix {

// A name for the system calls; nothing when the text holds a code unit that
// no byte sequence stands for (a lone surrogate outside the escapes).
inline std::optional<std::string> tosys(std::u16string_view text) {
    std::string out;
    if (!text::toutf8(text, out, text::utf8mode::escaping))
        return std::nullopt;
    return out;
}

// And back: any bytes, exactly.
inline std::u16string fromsys(std::string_view bytes) { return text::fromutf8(bytes, text::utf8mode::escaping); }

inline bool sameentry(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// The identity of `name` in the folder open as `dir` (AT_FDCWD: the current
// folder), or with an empty name of the file open as `dir`.
FileId fileidat(int dir, const char* name, bool follow);

}  // namespace platform::posix
