#include "cli/output.h"

#include <cstdio>

namespace cli {

std::u16string Output::visible(std::u16string_view text, bool layout) {
    std::u16string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t c = text[i];
        const bool high = c >= 0xD800 && c <= 0xDBFF;
        if (high && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
            out.append(text.substr(i++, 2));
            continue;
        }
        const bool bidi = (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069);
        const bool control = c < 0x20 || c == 0x7F || (c >= 0x80 && c <= 0x9F);
        if (!control && !bidi && !(c >= 0xD800 && c <= 0xDFFF)) {
            out.push_back(c);
            continue;
        }
        if (layout && (c == u'\n' || c == u'\t')) {
            out.push_back(c);
            continue;
        }
        switch (c) {
        case u'\t': out += u"\\t"; break;
        case u'\n': out += u"\\n"; break;
        case u'\r': out += u"\\r"; break;
        case 0x1B: out += u"\\e"; break;
        default: {
            char buf[8];
            std::snprintf(buf, sizeof buf, c < 0x80 ? "\\x%02x" : "\\u%04x", static_cast<unsigned>(c));
            for (const char* p = buf; *p; ++p)
                out.push_back(static_cast<char16_t>(*p));
        }
        }
    }
    return out;
}

}  // namespace cli
