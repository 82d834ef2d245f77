// The text module's three modes, where they part: bytes that are not UTF-8,
// and code units that no UTF-8 stands for.
#include "text/utf.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <optional>
#include <random>

using text::utf8mode;

namespace {

// Spells units as four hex digits each, so that a failure message can show lone surrogates. One
// unit needs six chars of the buffer: four digits, the space and the terminator.
std::string hex(std::u16string_view units) {
    std::string out;
    char buf[8];
    for (const char16_t c : units) {
        std::snprintf(buf, sizeof buf, "%04X ", static_cast<unsigned>(c));
        out += buf;
    }
    return out;
}

std::optional<std::u16string> decoded(std::string_view bytes, utf8mode mode) {
    // Starts with text in it, so a decoder that appended to its output instead of replacing it
    // would fail even the empty case.
    std::u16string out = u"left over";
    if (!text::fromutf8(bytes, out, mode))
        return std::nullopt;
    return out;
}

}  // namespace

// Strict mode refuses the whole text for one bad byte. Lenient puts U+FFFD for each bad byte, so
// the cut-short E2 82 gives two, but lets an encoded surrogate through as its unit. Escaping turns
// each bad byte into DC00 plus the byte: FF becomes DCFF, and ED A0 80 becomes DCED DCA0 DC80.
TEST(TextUtf8, EachModeReadsBadBytesItsOwnWay) {
    struct Case {
        const char* what;
        std::string bytes;
        std::optional<std::u16string> strict, lenient, escaping;
    };
    const std::u16string pair = u"\U0001F600";
    const Case cases[] = {
        {"valid", "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80", u"a\u00E9\u20AC" + pair, u"a\u00E9\u20AC" + pair,
         u"a\u00E9\u20AC" + pair},
        {"empty", "", u"", u"", u""},
        {"stray byte", "a\xFF", std::nullopt, u"a\uFFFD", u"a\xDCFF"},
        {"lone surrogate's bytes", "\xED\xA0\x80", std::nullopt, std::u16string{0xD800},
         std::u16string{0xDCED, 0xDCA0, 0xDC80}},
        {"over-long", "\xC0\xAF", std::nullopt, u"\uFFFD\uFFFD", std::u16string{0xDCC0, 0xDCAF}},
        {"past U+10FFFF", "\xF4\x90\x80\x80", std::nullopt, u"\uFFFD\uFFFD\uFFFD\uFFFD",
         std::u16string{0xDCF4, 0xDC90, 0xDC80, 0xDC80}},
        {"cut short", "\xE2\x82", std::nullopt, u"\uFFFD\uFFFD", std::u16string{0xDCE2, 0xDC82}},
    };
    for (const auto& c : cases) {
        for (const auto& [mode, want] : {std::pair{utf8mode::strict, c.strict}, std::pair{utf8mode::lenient, c.lenient},
                                         std::pair{utf8mode::escaping, c.escaping}}) {
            const auto got = decoded(c.bytes, mode);
            // An ASSERT, because the comparison below dereferences both values and needs them to
            // be present together.
            ASSERT_EQ(got.has_value(), want.has_value()) << c.what << " mode " << int(mode);
            if (got) {
                EXPECT_EQ(hex(*got), hex(*want)) << c.what << " mode " << int(mode);
            }
        }
    }
}

// The unit DCFF shows the modes apart: strict refuses it, lenient encodes it as the three bytes ED
// B3 BF, and escaping turns it back into the single byte FF. D800 is no escape, so escaping
// refuses it just as strict does. A replacement of 0 means none is given; '?' makes both modes
// succeed.
TEST(TextUtf8, EachModeWritesLoneSurrogatesItsOwnWay) {
    struct Case {
        const char* what;
        std::u16string units;
        utf8mode mode;
        char replacement;
        std::optional<std::string> bytes;
    };
    const std::u16string high = {u'a', 0xD800}, escape = {u'a', 0xDCFF};
    const Case cases[] = {
        {"pair", u"a\u00E9\U0001F600", utf8mode::strict, 0, "a\xC3\xA9\xF0\x9F\x98\x80"},
        {"high, strict", high, utf8mode::strict, 0, std::nullopt},
        {"high, strict, replaced", high, utf8mode::strict, '?', "a?"},
        {"high, lenient", high, utf8mode::lenient, 0, "a\xED\xA0\x80"},
        {"high, escaping", high, utf8mode::escaping, 0, std::nullopt},
        {"high, escaping, replaced", high, utf8mode::escaping, '?', "a?"},
        {"escape, strict", escape, utf8mode::strict, 0, std::nullopt},
        {"escape, lenient", escape, utf8mode::lenient, 0, "a\xED\xB3\xBF"},
        {"escape, escaping", escape, utf8mode::escaping, 0, "a\xFF"},
    };
    for (const auto& c : cases) {
        std::string out;
        const bool ok = text::toutf8(c.units, out, c.mode, std::string::npos, c.replacement);
        ASSERT_EQ(ok, c.bytes.has_value()) << c.what;
        if (ok) {
            EXPECT_EQ(out, *c.bytes) << c.what;
        }
    }
}

// A limit that falls inside a character drops that character whole, and the call still succeeds.
// With 3 bytes the two-byte é does not fit after "ab"; with 7 the four-byte emoji would need one
// more.
TEST(TextUtf8, MaxBytesCutsOnACharacterBoundary) {
    const std::u16string name = u"ab\u00E9\U0001F600";  // 1 + 1 + 2 + 4 bytes
    const std::pair<std::size_t, std::string> cases[] = {
        {0, ""}, {1, "a"}, {3, "ab"}, {4, "ab\xC3\xA9"}, {7, "ab\xC3\xA9"}, {8, "ab\xC3\xA9\xF0\x9F\x98\x80"}};
    for (const auto& [maxbytes, want] : cases) {
        std::string out;
        ASSERT_TRUE(text::toutf8(name, out, utf8mode::escaping, maxbytes));
        EXPECT_EQ(out, want) << maxbytes;
    }
}

// A Windows name may hold any code units; its byte form must give them back.
TEST(TextUtf8, LenientRoundTripsAnyUnits) {
    // The fixed seed gives the same texts on every run, so a failure can be repeated.
    std::mt19937 rng(11);
    // Both outputs are kept across rounds, so anything left over from a longer text would show in
    // the comparison.
    std::string bytes;
    std::u16string back;
    for (int round = 0; round < 2000; ++round) {
        // Lengths run from 0 to 7, so empty texts are tried too.
        std::u16string units(rng() % 8, u'\0');
        for (auto& c : units) {
            const unsigned pick = rng() % 4;
            // A quarter of the units are ASCII, a quarter surrogates and the rest anything but
            // zero. Uniform units would seldom be surrogates, and here they often stand alone or
            // meet as pairs.
            c = static_cast<char16_t>(pick == 0 ? 1 + rng() % 0x7F : pick == 1 ? 0xD800 + rng() % 0x800 : 1 + rng() % 0xFFFF);
        }
        ASSERT_TRUE(text::toutf8(units, bytes, utf8mode::lenient));
        ASSERT_TRUE(text::fromutf8(bytes, back, utf8mode::lenient));
        ASSERT_EQ(hex(back), hex(units));
    }
}
