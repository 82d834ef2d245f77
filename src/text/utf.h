// UTF-8 and UTF-16 in plain C++, for every layer above: no system calls.
//
// Three modes, for the three kinds of text the program meets:
//   strict    the journal: UTF-8 and nothing else; a bad byte or a lone
//             surrogate makes the conversion fail.
//   lenient   a Windows name in byte form: a lone surrogate is written as the
//             three bytes of any other unit of its range and read back so;
//             other bytes that do not decode become U+FFFD.
//   escaping  a POSIX name, which is bytes: each byte that is not part of
//             valid UTF-8 becomes U+DC80..U+DCFF, and gives its byte back,
//             so any bytes survive the round trip exactly.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace text {

enum class utf8mode { strict, lenient, escaping };

constexpr bool ishigh(char16_t c) { return c >= 0xD800 && c <= 0xDBFF; }
constexpr bool islow(char16_t c) { return c >= 0xDC00 && c <= 0xDFFF; }
constexpr bool issurrogate(char16_t c) { return c >= 0xD800 && c <= 0xDFFF; }
// The character of a surrogate pair, and the pair of a character past U+FFFF.
constexpr char32_t codepoint(char16_t high, char16_t low) {
    return 0x10000 + ((static_cast<char32_t>(high) - 0xD800) << 10) + (low - 0xDC00);
}
constexpr char16_t highof(char32_t c) { return static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10)); }
constexpr char16_t lowof(char32_t c) { return static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF)); }

// The escape of a byte that is not UTF-8 is escapebase + the byte.
inline constexpr char16_t escapebase = 0xDC00;
constexpr bool isescape(char16_t c) { return c >= 0xDC80 && c <= 0xDCFF; }

// UTF-8 to UTF-16 over `out`, reusing its memory; false only in strict mode,
// for bytes that are not UTF-8 (out then holds what came before them).
bool fromutf8(std::string_view bytes, std::u16string& out, utf8mode mode);
// The same as a value; in strict mode empty for bytes that are not UTF-8.
std::u16string fromutf8(std::string_view bytes, utf8mode mode);

// UTF-16 to UTF-8 over `out`, stopping before a character that would pass
// maxbytes. A unit that no bytes stand for in the mode (a lone surrogate,
// in escaping mode one that is no escape) becomes `replacement`, or makes
// the call fail when that is 0; in lenient mode every unit has its bytes.
bool toutf8(std::u16string_view text, std::string& out, utf8mode mode,
            std::size_t maxbytes = std::string::npos, char replacement = 0);

}  // namespace text
