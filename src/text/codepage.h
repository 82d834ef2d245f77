// The 8-bit Windows code pages that a POSIX locale may name, for the system
// that has no ANSI code page of its own; 65001 is UTF-8 in escaping mode.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace text::codepage {

inline constexpr unsigned utf8 = 65001;

// The code page that a locale name such as "ru_RU.CP1251" stands for: an 8-bit
// Windows code page it names, else UTF-8.
unsigned fromlocalename(std::string_view locale);

std::string encode(unsigned cp, std::u16string_view text, std::size_t maxbytes);
std::u16string decode(unsigned cp, std::string_view bytes);

}  // namespace text::codepage
