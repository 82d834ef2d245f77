// Text as a POSIX system sees it: ICU's upper-casing (its table, generated
// when velmora is built), the locale's code page, and a name's bytes going
// to a terminal or a pipe as they are.
#include "platform/text.h"

#include "platform/posix.h"
#include "text/codepage.h"
#include "text/upper.h"
#include "text/utf.h"

#include <cstdlib>

namespace platform {

using namespace posix;

std::u16string upperfull(std::u16string_view text) {
    std::u16string out(text);
    upperfullinplace(out);
    return out;
}

void upperfullinplace(std::u16string& out) {
    for (std::size_t i = 0; i < out.size(); ++i) {
        const char16_t c = out[i];
        if (c < 0x80) {
            if (c >= u'a' && c <= u'z')
                out[i] = static_cast<char16_t>(c - 32);
            continue;
        }
        if (text::ishigh(c) && i + 1 < out.size() && text::islow(out[i + 1])) {
            // The table keeps the length: a form past U+FFFF here.
            const char32_t up = text::simpleupper(text::codepoint(c, out[i + 1]));
            out[i] = text::highof(up);
            out[i + 1] = text::lowof(up);
            ++i;
            continue;
        }
        if (text::issurrogate(c))
            continue;  // a lone surrogate is no letter
        out[i] = static_cast<char16_t>(text::simpleupper(c));
    }
}

unsigned ansicodepage() {
    // The locale's character set as the environment names it, in the order
    // the C library gives the variables precedence.
    for (const char* var : {"LC_ALL", "LC_CTYPE", "LANG"}) {
        const char* value = std::getenv(var);
        if (value && *value)
            return text::codepage::fromlocalename(value);
    }
    return text::codepage::utf8;
}

std::string toansi(std::u16string_view text, std::size_t maxbytes) {
    return text::codepage::encode(ansicodepage(), text, maxbytes);
}

std::u16string fromansi(std::string_view bytes) { return text::codepage::decode(ansicodepage(), bytes); }

std::string tooutput(std::u16string_view text) {
    std::string out;
    tooutput(text, out);
    return out;
}

void tooutput(std::u16string_view text, std::string& out) {
    text::toutf8(text, out, text::utf8mode::escaping, std::string::npos, '?');
}

std::u16string fromoutput(std::string_view bytes) { return fromsys(bytes); }

}  // namespace platform
