/*
 * Walks a path one UTF-16 unit at a time and puts ASCII text in place of each unit that has a
 * replacement, but only while the ANSI code page is 1251.
 */
#include "core/translit.h"

#include "platform/text.h"

namespace core {

namespace {

// The replacement of one code unit of U+00B4..U+00FD, or nullptr.
const char16_t* replacement(char16_t c) {
    if (c == 0xB4) return u"'";
    if (c >= 0xC0 && c <= 0xC6) return u"A";
    if (c == 0xC7) return u"C";
    if (c >= 0xC8 && c <= 0xCB) return u"E";
    if (c >= 0xCC && c <= 0xCF) return u"I";
    if (c == 0xD0) return u"D";
    if (c == 0xD1) return u"N";
    if (c >= 0xD2 && c <= 0xD8) return u"O";
    if (c >= 0xD9 && c <= 0xDC) return u"U";
    if (c == 0xDD) return u"Y";
    if (c == 0xDF) return u"ss";
    if (c >= 0xE0 && c <= 0xE5) return u"a";
    if (c == 0xE6) return u"ae";
    if (c == 0xE7) return u"c";
    if (c >= 0xE8 && c <= 0xEB) return u"e";
    if (c == 0xF1) return u"n";
    if (c >= 0xF2 && c <= 0xF8) return u"o";
    if (c >= 0xF9 && c <= 0xFC) return u"u";
    if (c == 0xFD) return u"y";
    return nullptr;
}

}  // namespace

std::u16string translit(std::u16string_view path) {
    if (platform::ansicodepage() != 1251)
        return std::u16string(path);
    std::u16string out;
    // Room for slight growth only: U+00DF and U+00E6 each become two letters, so more than four of
    // them make the string reallocate.
    out.reserve(path.size() + 4);
    for (const char16_t c : path) {
        // nullptr means the unit is kept, as for Cyrillic letters and path separators.
        const char16_t* rep = replacement(c);
        if (rep)
            out += rep;
        else
            out.push_back(c);
    }
    return out;
}

}  // namespace core
