// One line of the journal: its fields written as JSON, and read back.
#include "app/journalline.h"

#include "text/json.h"
#include "text/utf.h"

#include <algorithm>
#include <bit>
#include <cstdio>

namespace app {

namespace {

// Widens byte by byte without decoding, so it is right only for bytes below 0x80, such as the hex
// digits hex() hands it.
std::u16string ascii(std::string_view text) { return std::u16string(text.begin(), text.end()); }

// One line's flat object of string values.
class LineParser {
public:
    // Only a view is kept, so the text must outlive the parser. i_ moves forward only, and one
    // parser reads one line.
    explicit LineParser(std::u16string_view text) : s_(text) {}

    // Whether the last parse failed for want of text: a line cut short.
    bool ranout() const { return i_ >= s_.size(); }

    // Fields are added in the order met and a repeated name is kept twice. After a failure, the
    // fields read so far stay in `fields`, and i_ stays where reading stopped, which ranout()
    // relies on.
    bool parse(std::vector<std::pair<std::u16string, std::u16string>>& fields, std::u16string& why) {
        space();
        if (!take(u'{'))
            return fail(why, u"строка не начинается с «{»");
        space();
        if (!take(u'}')) {
            for (;;) {
                std::u16string key, value;
                space();
                if (!string(key))
                    return fail(why, u"ожидалось имя поля в кавычках");
                space();
                if (!take(u':'))
                    return fail(why, u"после имени поля нет «:»");
                space();
                if (!string(value))
                    return fail(why, u"значение поля «" + key + u"» не строка");
                fields.emplace_back(std::move(key), std::move(value));
                space();
                if (take(u','))
                    continue;
                if (take(u'}'))
                    break;
                return fail(why, u"ожидалась «,» или «}»");
            }
        }
        space();
        if (i_ != s_.size())
            return fail(why, u"лишнее после «}»");
        return true;
    }

private:
    static bool fail(std::u16string& why, std::u16string text) {
        why = std::move(text);
        return false;
    }
    void space() {
        while (i_ < s_.size() && (s_[i_] == u' ' || s_[i_] == u'\t' || s_[i_] == u'\r'))
            ++i_;
    }
    // A mismatch consumes nothing: i_ stays on the offending character, so ranout() is true after
    // a failed take() only if no text was left.
    bool take(char16_t c) {
        if (i_ < s_.size() && s_[i_] == c) {
            ++i_;
            return true;
        }
        return false;
    }
    static int hex(char16_t c) {
        if (c >= u'0' && c <= u'9')
            return c - u'0';
        if (c >= u'a' && c <= u'f')
            return c - u'a' + 10;
        if (c >= u'A' && c <= u'F')
            return c - u'A' + 10;
        return -1;
    }
    bool string(std::u16string& out) {
        if (!take(u'"'))
            return false;
        while (i_ < s_.size()) {
            const char16_t c = s_[i_++];
            if (c == u'"')
                return true;
            if (c < 0x20)
                return false;
            if (c != u'\\') {
                out.push_back(c);
                continue;
            }
            if (i_ >= s_.size())
                return false;
            switch (const char16_t e = s_[i_++]) {
            case u'"': case u'\\': case u'/': out.push_back(e); break;
            case u'b': out.push_back(u'\b'); break;
            case u'f': out.push_back(u'\f'); break;
            case u'n': out.push_back(u'\n'); break;
            case u'r': out.push_back(u'\r'); break;
            case u't': out.push_back(u'\t'); break;
            case u'u': {
                if (i_ + 4 > s_.size())
                    return false;
                unsigned v = 0;
                for (int k = 0; k < 4; ++k) {
                    const int h = hex(s_[i_++]);
                    if (h < 0)
                        return false;
                    v = v * 16 + static_cast<unsigned>(h);
                }
                out.push_back(static_cast<char16_t>(v));  // a lone surrogate stays as it is
                break;
            }
            default: return false;
            }
        }
        // The text ended before the closing quote, so i_ is at the end and ranout() holds.
        return false;
    }

    std::u16string_view s_;
    std::size_t i_ = 0;
};

// How many bytes at the end of `raw` begin a UTF-8 sequence they do not finish.
std::size_t unfinishedtail(std::string_view raw) {
    // Three bytes back are enough, as a sequence of four lacks at least one. For a tail of E2 82,
    // the step to 82 goes on, then E2 needs 3 and has 2, so 2 is returned; with E2 82 AC nothing
    // is missing and it is 0.
    for (std::size_t back = 1; back <= 3 && back <= raw.size(); ++back) {
        const auto b = static_cast<unsigned char>(raw[raw.size() - back]);
        if ((b & 0xC0) == 0x80)
            continue;
        const std::size_t need = (b & 0xE0) == 0xC0 ? 2 : (b & 0xF0) == 0xE0 ? 3 : (b & 0xF8) == 0xF0 ? 4 : 1;
        return need > back ? back : 0;
    }
    // No bytes, or continuation bytes alone: nothing is held back, and the strict decoding judges
    // them.
    return 0;
}

std::u16string hex(std::uint64_t v) {
    char buf[20];
    std::snprintf(buf, sizeof buf, "%llx", static_cast<unsigned long long>(v));
    return ascii(buf);
}

bool parsehex(std::u16string_view text, std::uint64_t& v) {
    // Sixteen digits fill 64 bits exactly, so the length limit keeps the sum below from
    // overflowing. Only lower case passes, the form the writers here use.
    if (text.empty() || text.size() > 16)
        return false;
    v = 0;
    for (const char16_t c : text) {
        const int d = c >= u'0' && c <= u'9' ? c - u'0' : c >= u'a' && c <= u'f' ? c - u'a' + 10 : -1;
        if (d < 0)
            return false;
        v = v * 16 + static_cast<unsigned>(d);
    }
    return true;
}

}  // namespace

std::u16string idtext(const platform::FileId& id) {
    return hex(id.volume) + u":" + hex(id.file) + (id.birth ? u":" + hex(id.birth) : u"");
}

// "1f:2a" gives volume 0x1f and file 0x2a and leaves id.birth as the caller had it. A fourth part
// fails, since parsehex() takes no colon. On failure `id` may be partly overwritten, so only the
// returned value counts.
bool parseid(std::u16string_view text, platform::FileId& id) {
    const auto colon = text.find(u':');
    if (colon == std::u16string_view::npos || !parsehex(text.substr(0, colon), id.volume))
        return false;
    text.remove_prefix(colon + 1);
    const auto second = text.find(u':');
    id.known = parsehex(text.substr(0, second), id.file) &&
               (second == std::u16string_view::npos || parsehex(text.substr(second + 1), id.birth));
    return id.known;
}

std::string journalline(std::initializer_list<std::pair<std::u16string_view, std::u16string_view>> fields) {
    std::string out;
    LineWriter line(out);
    for (const auto& [key, value] : fields)
        line.field(key, value);
    line.end();
    return out;
}

// first_ alone decides on the comma, which is why the constructor that takes a head must set it
// from whether that head holds a field already.
void LineWriter::name(std::u16string_view key) {
    if (!first_)
        out_ += ", ";
    first_ = false;
    text::appendjsonutf8(out_, key);
    out_ += ": ";
}

LineWriter& LineWriter::field(std::u16string_view key, std::u16string_view value) {
    name(key);
    text::appendjsonutf8(out_, value);
    return *this;
}

LineWriter& LineWriter::field(std::u16string_view key, const platform::FileId& id) {
    name(key);
    // Into a buffer first, then added at once: one line a rename.
    char buf[3 * 16 + 4];
    // The 52 bytes are the longest case exactly: three numbers of 16 digits, two colons and two
    // quotes.
    char* p = buf;
    auto hexof = [&p](std::uint64_t v) {
        char digits[16];
        int n = 0;
        // Digits come out lowest first and are copied back in reverse: 0x1f yields 'f', '1' and is
        // written "1f". Testing after the first digit makes zero a "0" and not nothing.
        do {
            digits[n++] = "0123456789abcdef"[v & 0xF];
            v >>= 4;
        } while (v);
        while (n)
            *p++ = digits[--n];
    };
    *p++ = '"';
    hexof(id.volume);
    *p++ = ':';
    hexof(id.file);
    if (id.birth) {
        *p++ = ':';
        hexof(id.birth);
    }
    *p++ = '"';
    out_.append(buf, static_cast<std::size_t>(p - buf));
    return *this;
}

namespace {

// The code units a JSON string holds as they are.
bool plain(std::u16string_view text) {
    // Units from 0x7F up are refused too: beyond ASCII one unit takes several UTF-8 bytes, which
    // would break the sizes rename() counts and the narrowing in put().
    return std::all_of(text.begin(), text.end(), [](char16_t c) { return c >= 0x20 && c < 0x7F && c != u'"' && c != u'\\'; });
}

// Bits rounded up to whole digits: 0x1f has 5 bits, (5 + 3) / 4 = 2. Zero has no bits but still
// takes one digit.
std::size_t hexdigits(std::uint64_t v) { return v == 0 ? 1 : (static_cast<std::size_t>(std::bit_width(v)) + 3) / 4; }

char* puthex(char* p, std::uint64_t v) {
    const std::size_t n = hexdigits(v);
    for (std::size_t k = n; k-- > 0; v >>= 4)
        p[k] = "0123456789abcdef"[v & 0xF];
    return p + n;
}

char* put(char* p, std::string_view bytes) { return std::copy(bytes.begin(), bytes.end(), p); }

// One byte a unit, so the text must have passed plain().
char* put(char* p, std::u16string_view units) {
    for (const char16_t c : units)
        *p++ = static_cast<char>(c);
    return p;
}

}  // namespace

LineWriter& LineWriter::rename(std::u16string_view from, std::u16string_view to, const platform::FileId& id) {
    // The one-piece path starts with a comma, so it needs a field before it; otherwise field()
    // does the separators and escapes.
    if (first_ || !plain(from) || !plain(to)) {
        field(u"old", from).field(u"new", to);
        return id.known ? field(u"file", id) : *this;
    }
    constexpr std::string_view old = ", \"old\": \"", fresh = "\", \"new\": \"", file = "\", \"file\": \"";
    // The last 1 is the closing quote. For "a" and "b" without an identity this is 10 + 1 + 11 + 1
    // + 1 = 24 bytes. The count must match what is put below to the byte: too small writes past
    // the string, too large leaves zero bytes in the line.
    std::size_t need = old.size() + from.size() + fresh.size() + to.size() + 1;
    if (id.known)
        need += file.size() + hexdigits(id.volume) + 1 + hexdigits(id.file) + (id.birth ? 1 + hexdigits(id.birth) : 0);
    const std::size_t start = out_.size();
    out_.resize(start + need);
    // data() is taken after the resize, which may move the buffer. The calls run from the inside
    // out, each returning where the next begins.
    char* p = put(put(put(put(out_.data() + start, old), from), fresh), to);
    if (id.known) {
        p = puthex(put(p, file), id.volume);
        *p++ = ':';
        p = puthex(p, id.file);
        if (id.birth) {
            *p++ = ':';
            p = puthex(p, id.birth);
        }
    }
    *p = '"';
    return *this;
}

LineRead parseline(std::string_view raw, JournalFields& fields, std::u16string& why) {
    fields.clear();
    std::u16string text;
    const std::size_t tail = unfinishedtail(raw);
    // A character cut at the very end is left out of the decoding, so that it does not make the
    // line damaged before the parser has seen where the text stops.
    if (!text::fromutf8(raw.substr(0, raw.size() - tail), text, text::utf8mode::strict)) {
        why = u"не UTF-8";
        return LineRead::damaged;
    }
    LineParser parser(text);
    // The object closed before the unfinished bytes, so they are stray bytes after it and not a
    // cut.
    if (parser.parse(fields, why))
        return tail ? (why = u"не UTF-8", LineRead::damaged) : LineRead::ok;
    // `{"run": "a` runs out inside the value and is torn; `{"run" "a"}` stops at the second string
    // with text left and is damaged. parse() sets `why` for both.
    return parser.ranout() ? LineRead::torn : LineRead::damaged;
}

}  // namespace app
