/*
 * Turns UTF-16 text into a form where control characters, bidirectional marks and lone surrogates
 * appear as backslash escapes. Both public functions walk the text with the same two tests, the
 * surrogate pair first and then the single unit, so the check says true exactly when the rewriting
 * would change something.
 */
#include "app/shown.h"

namespace app {

namespace {

bool marked(char16_t c) {
    return c < 0x20 || c == 0x7F || (c >= 0x80 && c <= 0x9F) ||          // controls
           (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069) ||  // embeddings, overrides, isolates
           c == 0x200E || c == 0x200F || c == 0x061C ||                    // the bidirectional marks
           c == 0x2028 || c == 0x2029 ||                                   // line and paragraph separators
           (c >= 0xD800 && c <= 0xDFFF);                                   // checked as a pair by the callers
}

// The bound is tested before the second unit is read, so a high surrogate that ends the text
// counts as lone.
bool pair(std::u16string_view text, std::size_t i) {
    return text[i] >= 0xD800 && text[i] <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
           text[i + 1] <= 0xDFFF;
}

// The layout exemption covers line feed and tab alone; a carriage return is escaped even then.
bool kept(std::u16string_view text, std::size_t i, bool layout) {
    const char16_t c = text[i];
    return !marked(c) || (layout && (c == u'\n' || c == u'\t'));
}

}  // namespace

bool needsmarks(std::u16string_view text, bool layout) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (pair(text, i))
            ++i;
        else if (!kept(text, i, layout))
            return true;
    }
    return false;
}

std::u16string shown(std::u16string_view text, bool layout) {
    std::u16string out;
    out.reserve(text.size());
    static constexpr char16_t digits[] = u"0123456789abcdef";
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t c = text[i];
        if (pair(text, i)) {
            // The extra step passes the low half, which would otherwise come up next as a lone
            // surrogate and be escaped.
            out.append(text.substr(i++, 2));
            continue;
        }
        if (kept(text, i, layout)) {
            out.push_back(c);
            continue;
        }
        switch (c) {
        case u'\t': out += u"\\t"; break;
        case u'\n': out += u"\\n"; break;
        case u'\r': out += u"\\r"; break;
        case 0x1B: out += u"\\e"; break;
        default:
            if (c < 0x80) {
                // Two digits are enough below 0x80: 0x1F gives 1 and then f.
                out += u"\\x";
                out.push_back(digits[c >> 4]);
                out.push_back(digits[c & 15]);
            } else {
                out += u"\\u";
                for (int shift = 12; shift >= 0; shift -= 4)
                    out.push_back(digits[(c >> shift) & 15]);
            }
        }
    }
    return out;
}

}  // namespace app
