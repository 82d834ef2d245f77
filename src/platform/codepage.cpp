/*
 * Converts between bytes and UTF-16, through a hand-written coder for UTF-8 and through a lookup
 * table for an 8-bit code page. The tables are filled with ICU's help on first use and then shared
 * by all threads. In both forms a byte that cannot be decoded becomes a lone low surrogate
 * carrying its value, and encoding with the same code page turns it back into that byte. The code
 * page number picks the route in encode and decode.
 */
#include "codepage.h"

#include <unicode/ucnv.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <map>
#include <memory>
#include <mutex>

namespace platform::codepage {

namespace {

// Byte 0xE9 becomes U+DCE9, for example; valid UTF-8 never decodes to a lone surrogate, so an
// escape cannot be confused with text.
constexpr char16_t escapebase = 0xDC00;

bool iscont(unsigned char b) { return (b & 0xC0) == 0x80; }

bool isescape(char16_t c) { return c >= 0xDC80 && c <= 0xDCFF; }

// One 8-bit code page: each byte's character, and back. Bytes the code page
// leaves undefined decode to escapes like undecodable UTF-8, so that a stored
// path survives a read and a rewrite byte for byte.
struct Table {
    std::array<char16_t, 256> tochar{};
    std::array<unsigned char, 65536> tobyte{};  // 0: no form (byte 0 is never text)
};

// Every upper byte starts as an escape and is overwritten only if ICU gives it a usable character,
// so without a converter the table still holds ASCII and round-trips the rest.
std::unique_ptr<Table> buildtable(unsigned cp) {
    auto table = std::make_unique<Table>();
    for (unsigned b = 0; b < 0x80; ++b) {
        table->tochar[b] = static_cast<char16_t>(b);
        table->tobyte[b] = static_cast<unsigned char>(b);
    }
    for (unsigned b = 0x80; b < 0x100; ++b)
        table->tochar[b] = static_cast<char16_t>(escapebase + b);
    UErrorCode status = U_ZERO_ERROR;
    UConverter* conv = ucnv_open(("windows-" + std::to_string(cp)).c_str(), &status);
    if (U_FAILURE(status))
        return table;
    for (unsigned b = 0x80; b < 0x100; ++b) {
        const char in = static_cast<char>(b);
        UChar out[4];
        status = U_ZERO_ERROR;
        ucnv_reset(conv);
        const int32_t n = ucnv_toUChars(conv, out, 4, &in, 1, &status);
        // The last test refuses a character that an earlier byte already took: the later byte
        // keeps its escape, and the two arrays stay exact inverses.
        if (U_FAILURE(status) || n != 1 || out[0] == 0xFFFD || out[0] == 0x1A ||
            (out[0] >= 0xD800 && out[0] <= 0xDFFF) || table->tobyte[out[0]] != 0)
            continue;
        table->tochar[b] = out[0];
        table->tobyte[out[0]] = static_cast<unsigned char>(b);
    }
    ucnv_close(conv);
    return table;
}

// The reference outlives the lock because a table is never changed or removed once built, and the
// map holds it by pointer. Building under the lock makes a second thread wait instead of building
// it twice.
const Table& tablefor(unsigned cp) {
    static std::mutex lock;
    static std::map<unsigned, std::unique_ptr<Table>> tables;
    const std::lock_guard<std::mutex> guard(lock);
    auto& slot = tables[cp];
    if (!slot)
        slot = buildtable(cp);
    return *slot;
}

}  // namespace

std::u16string decodeutf8(std::string_view bytes) {
    std::u16string out;
    decodeutf8(bytes, out);
    return out;
}

void decodeutf8(std::string_view bytes, std::u16string& text) {
    // Never more units than bytes: written in place, cut to length at the end.
    text.resize(bytes.size());
    char16_t* out = text.data();
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const std::size_t n = bytes.size();
    std::size_t i = 0;
    while (i < n) {
        const unsigned char b = p[i];
        if (b < 0x80) {
            *out++ = b;
            ++i;
            continue;
        }
        // Lengths and the ranges of the second byte that keep a sequence
        // shortest-form and outside the surrogates.
        std::size_t len = 0;
        unsigned char lo = 0x80, hi = 0xBF;
        if (b >= 0xC2 && b <= 0xDF) {
            len = 2;
        } else if (b >= 0xE0 && b <= 0xEF) {
            len = 3;
            // E0 80 80 would spell a value below 0x800, and ED A0 80 would spell U+D800.
            if (b == 0xE0) lo = 0xA0;
            if (b == 0xED) hi = 0x9F;
        } else if (b >= 0xF0 && b <= 0xF4) {
            len = 4;
            if (b == 0xF0) lo = 0x90;
            if (b == 0xF4) hi = 0x8F;
        }
        // The length test comes before the reads of p[i + 1], so a sequence cut off by the end of
        // the input is never read past it. A stray continuation byte, C0, C1 and F5 upwards leave
        // len at 0.
        bool valid = len != 0 && i + len <= n && p[i + 1] >= lo && p[i + 1] <= hi;
        for (std::size_t k = 2; valid && k < len; ++k)
            valid = iscont(p[i + k]);
        if (!valid) {
            *out++ = static_cast<char16_t>(escapebase + b);
            // Only the first byte is given up and the next is judged afresh: E2 82 41 gives
            // U+DCE2, U+DC82 and 'A'.
            ++i;
            continue;
        }
        // The mask keeps the lead byte's payload bits: for E2 82 AC it is 0x0F, leaving 2, and the
        // loop makes 0x82 and then 0x20AC.
        char32_t cp = b & (0xFF >> (len + 1));
        for (std::size_t k = 1; k < len; ++k)
            cp = (cp << 6) | (p[i + k] & 0x3F);
        if (cp >= 0x10000) {
            cp -= 0x10000;
            *out++ = static_cast<char16_t>(0xD800 + (cp >> 10));
            *out++ = static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
        } else {
            *out++ = static_cast<char16_t>(cp);
        }
        i += len;
    }
    text.resize(static_cast<std::size_t>(out - text.data()));
}

// False comes only from a lone surrogate without `replace`, and `out` then holds what preceded it.
// Reaching maxbytes still returns true, with the text cut short.
bool encodeutf8(std::u16string_view text, std::string& out, std::size_t maxbytes, bool replace) {
    out.clear();
    out.reserve(text.size());
    char buf[4];
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t c = text[i];
        if (c < 0x80) {
            // A run of ASCII in one step, within maxbytes.
            std::size_t end = i + 1;
            while (end < text.size() && text[end] < 0x80)
                ++end;
            const std::size_t room = maxbytes - std::min(maxbytes, out.size());
            // With maxbytes 5, three bytes written and a run of four, two more are taken and the
            // loop ends.
            const std::size_t take = std::min(end - i, room);
            const std::size_t at = out.size();
            out.resize(at + take);
            for (std::size_t k = 0; k < take; ++k)
                out[at + k] = static_cast<char>(text[i + k]);
            if (take < end - i)
                break;
            // The loop's own ++i then lands on the first unit after the run.
            i = end - 1;
            continue;
        }
        std::size_t len = 0;
        if (c < 0x800) {
            buf[len++] = static_cast<char>(0xC0 | (c >> 6));
            buf[len++] = static_cast<char>(0x80 | (c & 0x3F));
        } else if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
                   text[i + 1] <= 0xDFFF) {
            const char32_t cp = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            buf[len++] = static_cast<char>(0xF0 | (cp >> 18));
            buf[len++] = static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
            buf[len++] = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            buf[len++] = static_cast<char>(0x80 | (cp & 0x3F));
            // The low half is used up here; left for the next turn, one in U+DC80..U+DCFF would
            // pass for an escape.
            ++i;
        } else if (isescape(c)) {
            // Has to be tested before the general surrogate range, which includes the escapes.
            buf[len++] = static_cast<char>(c - escapebase);
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            if (!replace)
                return false;
            buf[len++] = '?';
        } else {
            buf[len++] = static_cast<char>(0xE0 | (c >> 12));
            buf[len++] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            buf[len++] = static_cast<char>(0x80 | (c & 0x3F));
        }
        // Ending here, not skipping to a shorter character, keeps the output a prefix of the text:
        // with maxbytes 4, a two-byte character followed by a three-byte one yields two bytes.
        if (out.size() + len > maxbytes)
            break;
        out.append(buf, len);
    }
    return true;
}

unsigned fromlocalename(std::string_view locale) {
    const auto dot = locale.find('.');
    if (dot == std::string_view::npos)
        return utf8;
    std::string_view charset = locale.substr(dot + 1);
    // Drops a modifier such as "@euro"; without an '@' the whole charset stays.
    charset = charset.substr(0, charset.find('@'));
    std::string name;
    for (const char ch : charset)
        if (ch != '-' && ch != '_')
            name.push_back(static_cast<char>(std::toupper(static_cast<unsigned char>(ch))));
    for (const std::string_view prefix : {"WINDOWS", "CP"}) {
        if (name.rfind(prefix, 0) != 0 || name.size() == prefix.size())
            continue;
        unsigned number = 0;
        for (std::size_t i = prefix.size(); i < name.size(); ++i) {
            // Checking the size before the multiplication keeps a long digit string from
            // overflowing.
            if (!std::isdigit(static_cast<unsigned char>(name[i])) || number > 10000)
                return utf8;
            number = number * 10 + static_cast<unsigned>(name[i] - '0');
        }
        if (number == 874 || (number >= 1250 && number <= 1258))
            return number;
        return utf8;
    }
    return utf8;
}

std::string encode(unsigned cp, std::u16string_view text, std::size_t maxbytes) {
    std::string out;
    if (cp == utf8) {
        encodeutf8(text, out, maxbytes, true);
        return out;
    }
    const Table& table = tablefor(cp);
    // Each turn adds exactly one byte, so testing the size beforehand is enough to respect
    // maxbytes.
    for (std::size_t i = 0; i < text.size() && out.size() < maxbytes; ++i) {
        const char16_t c = text[i];
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
            text[i + 1] <= 0xDFFF) {
            out.push_back('?');  // one character, one byte
            // An escape gives its byte back only where this code page leaves that byte undefined.
            // Where 0xE9 is a letter, U+DCE9 becomes '?', since the raw byte would read back as
            // that letter.
            ++i;
        } else if (isescape(c) && table.tochar[c - escapebase] == c) {
            out.push_back(static_cast<char>(c - escapebase));
        } else if (c != 0 && table.tobyte[c] != 0) {
            out.push_back(static_cast<char>(table.tobyte[c]));
        } else {
            // U+0000 needs its own case because a 0 in tobyte means no form.
            out.push_back(c == 0 ? '\0' : '?');
        }
    }
    return out;
}

// One unit for each byte on the table route, and no input fails.
std::u16string decode(unsigned cp, std::string_view bytes) {
    if (cp == utf8)
        return decodeutf8(bytes);
    const Table& table = tablefor(cp);
    std::u16string out;
    out.reserve(bytes.size());
    for (const char ch : bytes)
        out.push_back(table.tochar[static_cast<unsigned char>(ch)]);
    return out;
}

}  // namespace platform::codepage
