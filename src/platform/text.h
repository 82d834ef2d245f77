// Text as the system sees it: its full upper-casing, its 8-bit code page,
// and the bytes of a terminal or a pipe.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace platform {

// Full upper-casing, one code point to one code point, so the length stays.
std::u16string upperfull(std::u16string_view text);
void upperfullinplace(std::u16string& text);

// The system's 8-bit code page (1251, 1252, ...), or 65001 where the system
// works in UTF-8. Asked afresh on every call.
unsigned ansicodepage();
// To the code page, cut to at most maxbytes on a character boundary;
// characters without a form there become what the system's default makes them.
std::string toansi(std::u16string_view text, std::size_t maxbytes);
std::u16string fromansi(std::string_view bytes);

// Text for a terminal or a pipe: UTF-8; on POSIX a name's bytes that were not
// UTF-8 come out as they were.
std::string tooutput(std::u16string_view text);
// The same over `out`, whose room serves again.
void tooutput(std::u16string_view text, std::string& out);
// And back: UTF-8 from a terminal or a pipe; bytes that are not UTF-8 kept
// as on POSIX names.
std::u16string fromoutput(std::string_view bytes);

}  // namespace platform
