// The tables generated from ICU at build time answer as ICU itself does, for
// every code point and every byte: this test links ICU, the programs do not.
#include "platform/text.h"
#include "testsupport.h"
#include "text/utf.h"

#include <gtest/gtest.h>
#include <unicode/uchar.h>
#include <unicode/ucnv.h>

#include <array>
#include <cstdio>
#include <string>

using namespace testsupport;

namespace {

std::string hex(char32_t c) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "U+%04X", static_cast<unsigned>(c));
    return buf;
}

void append(std::u16string& s, char32_t c) {
    if (c < 0x10000) {
        s.push_back(static_cast<char16_t>(c));
    } else {
        s.push_back(text::highof(c));
        s.push_back(text::lowof(c));
    }
}

// A code page as ICU decodes it, one byte at a time, with the program's
// rules: a byte ICU gives no usable character for, or a character an earlier
// byte has, stands for none and reads as its escape.
struct IcuCodePage {
    std::array<char16_t, 256> tochar{};
    std::array<unsigned char, 65536> tobyte{};
};

IcuCodePage icucodepage(unsigned cp) {
    IcuCodePage t;
    for (unsigned b = 0; b < 0x100; ++b)
        t.tochar[b] = static_cast<char16_t>(b < 0x80 ? b : text::escapebase + b);
    for (unsigned b = 1; b < 0x80; ++b)
        t.tobyte[b] = static_cast<unsigned char>(b);
    UErrorCode status = U_ZERO_ERROR;
    UConverter* conv = ucnv_open(("windows-" + std::to_string(cp)).c_str(), &status);
    EXPECT_TRUE(U_SUCCESS(status)) << cp;
    if (U_FAILURE(status))
        return t;
    for (unsigned b = 0x80; b < 0x100; ++b) {
        const char in = static_cast<char>(b);
        UChar out[4];
        status = U_ZERO_ERROR;
        ucnv_reset(conv);
        const int32_t n = ucnv_toUChars(conv, out, 4, &in, 1, &status);
        if (U_FAILURE(status) || n != 1 || out[0] == 0xFFFD || out[0] == 0x1A || text::issurrogate(out[0]) ||
            t.tobyte[out[0]] != 0)
            continue;
        t.tochar[b] = out[0];
        t.tobyte[out[0]] = static_cast<unsigned char>(b);
    }
    ucnv_close(conv);
    return t;
}

}  // namespace

TEST(IcuTables, UpperCasingIsIcusForEveryCodePoint) {
    // Every code point but the surrogates in one text, upper-cased at once;
    // a form that would change the text's length is none.
    std::u16string all, want;
    for (char32_t c = 1; c < 0x110000; ++c) {
        if (c >= 0xD800 && c <= 0xDFFF)
            continue;
        const char32_t up = static_cast<char32_t>(u_toupper(static_cast<UChar32>(c)));
        append(all, c);
        append(want, (c < 0x10000) == (up < 0x10000) ? up : c);
    }
    const std::u16string got = platform::upperfull(all);
    ASSERT_EQ(got.size(), want.size());
    for (std::size_t i = 0; i < got.size(); ++i)
        if (got[i] != want[i]) {
            const bool pair = text::ishigh(all[i]) || (i > 0 && text::islow(all[i]) && text::ishigh(all[i - 1]));
            const std::size_t at = text::islow(all[i]) && pair ? i - 1 : i;
            const char32_t c = pair ? text::codepoint(all[at], all[at + 1]) : all[i];
            FAIL() << hex(c) << " upper-cased to the unit " << hex(got[i]) << ", ICU's is " << hex(want[i]);
        }
}

TEST(IcuTables, EveryCodePageReadsAndWritesEachByteAsIcuDoes) {
    std::string bytes;
    for (unsigned b = 1; b < 0x100; ++b)
        bytes.push_back(static_cast<char>(b));
    // Each unit of the BMP alone: no high surrogate, so that none pairs; the
    // low ones include the escapes of the bytes a code page leaves undefined.
    std::u16string units;
    for (char32_t c = 1; c < 0x10000; ++c)
        if (!text::ishigh(static_cast<char16_t>(c)))
            units.push_back(static_cast<char16_t>(c));
    for (const unsigned cp : {874u, 1250u, 1251u, 1252u, 1253u, 1254u, 1255u, 1256u, 1257u, 1258u}) {
        SCOPED_TRACE(cp);
        usecodepage(cp);
        ASSERT_EQ(platform::ansicodepage(), cp);
        const IcuCodePage icu = icucodepage(cp);
        const std::u16string read = platform::fromansi(bytes);
        ASSERT_EQ(read.size(), bytes.size());
        for (unsigned b = 1; b < 0x100; ++b)
            EXPECT_EQ(hex(read[b - 1]), hex(icu.tochar[b])) << "byte " << b;
        const std::string written = platform::toansi(units, std::string::npos);
        ASSERT_EQ(written.size(), units.size());
        for (std::size_t i = 0; i < units.size(); ++i) {
            const char16_t c = units[i];
            const unsigned char want = text::isescape(c) && icu.tochar[c - text::escapebase] == c
                                           ? static_cast<unsigned char>(c - text::escapebase)
                                       : icu.tobyte[c] != 0 ? icu.tobyte[c]
                                                            : '?';
            if (static_cast<unsigned char>(written[i]) != want)
                ADD_FAILURE() << hex(c) << " written as " << +static_cast<unsigned char>(written[i]) << ", ICU's "
                              << +want;
        }
    }
    restorecodepage();
}
