/*
 * Works out how many terminal columns a UTF-16 text fills, and turns text into its escaped form
 * for the streams. The measuring walks the text one code point at a time and looks each up in two
 * fixed range tables. Nothing is kept between calls.
 */
#include "cli/output.h"

#include "app/shown.h"

namespace cli {

// The windows' rule, so that a name looks the same everywhere.
std::u16string Output::visible(std::u16string_view text, bool layout) { return app::shown(text, layout); }

namespace {

struct Range {
    char32_t first, last;
};

constexpr Range zerowidth[] = {
    {0x0300, 0x036F}, {0x0483, 0x0489}, {0x0591, 0x05BD}, {0x0610, 0x061A}, {0x064B, 0x065F},
    {0x0E31, 0x0E31}, {0x0E34, 0x0E3A}, {0x0E47, 0x0E4E}, {0x1AB0, 0x1AFF}, {0x1DC0, 0x1DFF},
    {0x200B, 0x200D}, {0x20D0, 0x20FF}, {0x302A, 0x302F}, {0x3099, 0x309A}, {0xFE00, 0xFE0F},
    {0xFE20, 0xFE2F}, {0xFEFF, 0xFEFF}, {0xE0100, 0xE01EF},
};

constexpr Range wide[] = {
    {0x1100, 0x115F}, {0x231A, 0x231B}, {0x2329, 0x232A}, {0x23E9, 0x23EC}, {0x25FD, 0x25FE},
    {0x2614, 0x2615}, {0x2E80, 0x303E}, {0x3041, 0x33FF}, {0x3400, 0x4DBF}, {0x4E00, 0x9FFF},
    {0xA000, 0xA4CF}, {0xA960, 0xA97F}, {0xAC00, 0xD7A3}, {0xF900, 0xFAFF}, {0xFE10, 0xFE19},
    {0xFE30, 0xFE6F}, {0xFF00, 0xFF60}, {0xFFE0, 0xFFE6}, {0x1F300, 0x1F64F}, {0x1F900, 0x1F9FF},
    {0x20000, 0x3FFFD},
};

template <std::size_t N>
bool within(const Range (&ranges)[N], char32_t c) {
    for (const Range& r : ranges)
        if (c >= r.first && c <= r.last)
            return true;
    return false;
}

}  // namespace

std::size_t Output::columns(std::u16string_view text) {
    std::size_t n = 0;
    for (std::size_t k = 0; k < text.size(); ++k) {
        char32_t c = text[k];
        // A surrogate pair is joined and counted once: D83D DE00 gives 0x10000 + 0xF400 + 0x200 =
        // 0x1F600, which is wide, so 2. A lone surrogate stays as it is and counts 1.
        if (c >= 0xD800 && c <= 0xDBFF && k + 1 < text.size() && text[k + 1] >= 0xDC00 && text[k + 1] <= 0xDFFF)
            c = 0x10000 + ((c - 0xD800) << 10) + (text[++k] - 0xDC00);
        // Tested before the wide table, since 0x302A to 0x302F lie in both and must count 0.
        if (within(zerowidth, c))
            continue;
        n += within(wide, c) ? 2 : 1;
    }
    return n;
}

}  // namespace cli
