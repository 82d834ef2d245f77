/*
 * Converts between UTF-8 and UTF-16 in one pass each way, with the mode deciding what happens to
 * input that has no proper counterpart. Decoding checks a whole sequence before it takes any of
 * it, and on failure handles just one byte and resumes at the next. Encoding builds one character
 * at a time in a small buffer, so that a length limit never splits one; ASCII runs are copied in
 * bulk.
 */
#include "text/utf.h"

#include <algorithm>

namespace text {

namespace {

bool iscont(unsigned char b) { return (b & 0xC0) == 0x80; }

}  // namespace

bool fromutf8(std::string_view bytes, std::u16string& text, utf8mode mode) {
    // Never more units than bytes: written in place, cut to length at the end.
    text.resize(bytes.size());
    char16_t* out = text.data();
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const std::size_t n = bytes.size();
    std::size_t i = 0;
    bool whole = true;
    while (i < n) {
        const unsigned char b = p[i];
        if (b < 0x80) {
            *out++ = b;
            ++i;
            continue;
        }
        // Lengths and the ranges of the second byte that keep a sequence
        // shortest-form and, but in lenient mode, outside the surrogates.
        std::size_t len = 0;
        unsigned char lo = 0x80, hi = 0xBF;
        // C0 and C1 could only begin overlong forms, and bytes from F5 up would pass U+10FFFF;
        // these and stray continuation bytes leave len at 0.
        if (b >= 0xC2 && b <= 0xDF) {
            len = 2;
        } else if (b >= 0xE0 && b <= 0xEF) {
            len = 3;
            if (b == 0xE0) lo = 0xA0;
            // ED A0 and up would decode to surrogates. Escaping mode has to refuse them, or the
            // bytes ED B2 80 would read as the escape U+DC80 and be written back as the single
            // byte 80.
            if (b == 0xED && mode != utf8mode::lenient) hi = 0x9F;
        } else if (b >= 0xF0 && b <= 0xF4) {
            len = 4;
            if (b == 0xF0) lo = 0x90;
            // F4 90 would already be 0x110000, more than a surrogate pair can express.
            if (b == 0xF4) hi = 0x8F;
        }
        // The length test must come before p[i + 1] is read. A cut-off E2 82 at the end fails on
        // both bytes in turn, giving two escapes or two U+FFFD.
        bool valid = len != 0 && i + len <= n && p[i + 1] >= lo && p[i + 1] <= hi;
        for (std::size_t k = 2; valid && k < len; ++k)
            valid = iscont(p[i + k]);
        if (!valid) {
            if (mode == utf8mode::strict) {
                whole = false;
                break;
            }
            *out++ = mode == utf8mode::escaping ? static_cast<char16_t>(escapebase + b) : u'\uFFFD';
            ++i;
            continue;
        }
        // The mask keeps the lead byte's payload: 0x1F, 0x0F or 0x07 for 2, 3 or 4 bytes. E2 82 AC
        // goes 0x2, 0x82, 0x20AC.
        char32_t cp = b & (0xFF >> (len + 1));
        for (std::size_t k = 1; k < len; ++k)
            cp = (cp << 6) | (p[i + k] & 0x3F);
        if (cp >= 0x10000) {
            *out++ = highof(cp);
            *out++ = lowof(cp);
        } else {
            *out++ = static_cast<char16_t>(cp);
        }
        i += len;
    }
    text.resize(static_cast<std::size_t>(out - text.data()));
    return whole;
}

// The part decoded before a bad byte is dropped, so in strict mode an empty result can mean either
// failure or empty input.
std::u16string fromutf8(std::string_view bytes, utf8mode mode) {
    std::u16string out;
    if (!fromutf8(bytes, out, mode))
        out.clear();
    return out;
}

// Reaching maxbytes still returns true, so the result alone does not tell that text was cut. On
// false, out holds what came before the failing unit.
bool toutf8(std::u16string_view text, std::string& out, utf8mode mode, std::size_t maxbytes, char replacement) {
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
            const std::size_t take = std::min(end - i, room);
            const std::size_t at = out.size();
            out.resize(at + take);
            for (std::size_t k = 0; k < take; ++k)
                out[at + k] = static_cast<char>(text[i + k]);
            if (take < end - i)
                break;
            // The loop's own ++i then lands on end.
            i = end - 1;
            continue;
        }
        std::size_t len = 0;
        if (c < 0x800) {
            buf[len++] = static_cast<char>(0xC0 | (c >> 6));
            buf[len++] = static_cast<char>(0x80 | (c & 0x3F));
        } else if (ishigh(c) && i + 1 < text.size() && islow(text[i + 1])) {
            const char32_t cp = codepoint(c, text[i + 1]);
            buf[len++] = static_cast<char>(0xF0 | (cp >> 18));
            buf[len++] = static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
            buf[len++] = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            buf[len++] = static_cast<char>(0x80 | (cp & 0x3F));
            ++i;
        } else if (issurrogate(c) && mode != utf8mode::lenient) {
            if (mode == utf8mode::escaping && isescape(c))
                buf[len++] = static_cast<char>(c - escapebase);
            else if (replacement != 0)
                buf[len++] = replacement;
            else
                return false;
        } else {
            // In lenient mode a lone surrogate comes here as well: D800 becomes ED A0 80.
            buf[len++] = static_cast<char>(0xE0 | (c >> 12));
            buf[len++] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            buf[len++] = static_cast<char>(0x80 | (c & 0x3F));
        }
        // Stops at the first character that does not fit rather than trying shorter ones after it,
        // so out always stands for an unbroken beginning of text.
        if (out.size() + len > maxbytes)
            break;
        out.append(buf, len);
    }
    return true;
}

}  // namespace text
