// Byte encodings of the POSIX side: UTF-8 with escapes for bytes that do not
// decode, and the 8-bit Windows code pages that a locale may name.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace platform::codepage {

inline constexpr unsigned utf8 = 65001;

// Every byte that is not part of a valid UTF-8 sequence becomes U+DC80..U+DCFF.
std::u16string decodeutf8(std::string_view bytes);
void decodeutf8(std::string_view bytes, std::u16string& out);  // over out, reusing its memory

// The reverse; such an escape gives its byte back. A code unit that no bytes
// stand for (any other lone surrogate) becomes '?' with `replace`, and makes
// the call fail without it. Stops before a character that would pass maxbytes.
bool encodeutf8(std::u16string_view text, std::string& out, std::size_t maxbytes, bool replace);

// The code page that a locale name such as "ru_RU.CP1251" stands for: an 8-bit
// Windows code page it names, else UTF-8.
unsigned fromlocalename(std::string_view locale);

std::string encode(unsigned cp, std::u16string_view text, std::size_t maxbytes);
std::u16string decode(unsigned cp, std::string_view bytes);

}  // namespace platform::codepage
