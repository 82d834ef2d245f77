// The tables that tools/texttables.cpp generates from ICU at build time,
// which upper.cpp and codepage.cpp read; the generated source includes this
// header, so its definitions are checked against these.
#pragma once

#include <cstdint>

namespace text::detail {

// The upper-case forms as differences, in blocks of upperblock code points:
// code point c's is upperdeltas[upperblocks[c / upperblock]][c % upperblock],
// for c below upperend; no code point from upperend up has one.
inline constexpr std::uint32_t upperblock = 128;
extern const char32_t upperend;
extern const std::uint8_t upperblocks[];
extern const std::int32_t upperdeltas[][upperblock];

// The code pages, by number, and each one's characters of the bytes from
// 0x80 up; 0 where a byte stands for no character.
extern const unsigned codepagecount;
extern const unsigned codepagenumbers[];
extern const char16_t codepagechars[][128];

}  // namespace text::detail
