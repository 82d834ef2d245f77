// The simple upper-case mapping, one code point to one, as ICU gives it
// when velmora is built (tools/texttables.cpp); for the system that has no
// upper-casing of its own to ask (Windows upper-cases by itself).
#pragma once

namespace text {

// The upper-case form of c, or c where it has none; never a form whose
// length in UTF-16 differs from c's.
char32_t simpleupper(char32_t c);

}  // namespace text
