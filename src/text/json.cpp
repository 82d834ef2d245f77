/*
 * Writes JSON text on one line, either as single strings or as nested objects and arrays.
 * JsonWriter appends to one growing string and keeps just enough state to place separators: the
 * brackets still to close, whether the innermost level is empty, and whether a key has just been
 * written. Every key, value and opening bracket goes through member() first, which settles the
 * separator. Strings then go through appendjson, while appendjsonutf8 is a separate path that
 * writes UTF-8 directly.
 */
#include "text/json.h"

#include "text/utf.h"

#include <algorithm>

namespace text {

namespace {

// v must be below 16; 10 gives 'a', so the digits come out in lower case.
constexpr char16_t hexdigit(unsigned v) { return static_cast<char16_t>(v < 10 ? u'0' + v : u'a' + v - 10); }

// Walks a string's code units: `put` takes each escape (ASCII), `plain`
// each character that goes as it is (one code unit, or a surrogate pair).
void escaped(std::u16string_view text, auto&& put, auto&& plain) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t c = text[i];
        if (c >= 0x20 && c < 0x7F && c != u'"' && c != u'\\') {
            plain(text.substr(i, 1));
            continue;
        }
        // Looked up before the branches, because a high unit is escaped or kept depending on
        // whether a low one follows it.
        const bool pair = ishigh(c) && i + 1 < text.size() && islow(text[i + 1]);
        if (c == u'"') {
            put("\\\"");
        } else if (c == u'\\') {
            put("\\\\");
        } else if (c == u'\t') {
            put("\\t");
        } else if (c == u'\n') {
            put("\\n");
        } else if (c < 0x20 || c == 0x7F || (c >= 0x80 && c <= 0x9F) || (issurrogate(c) && !pair)) {
            const char hex[] = {'\\',
                                'u',
                                static_cast<char>(hexdigit((c >> 12) & 0xF)),
                                static_cast<char>(hexdigit((c >> 8) & 0xF)),
                                static_cast<char>(hexdigit((c >> 4) & 0xF)),
                                static_cast<char>(hexdigit(c & 0xF)),
                                '\0'};
            put(hex);
        } else {
            plain(text.substr(i, pair ? 2 : 1));
            // Steps over the low half, which would otherwise be met alone and escaped.
            i += pair ? 1 : 0;
        }
    }
}

}  // namespace

std::u16string jsonstring(std::u16string_view text) {
    std::u16string out;
    appendjson(out, text);
    return out;
}

// text must not be a view into out, since growing out may move the memory it points to.
void appendjson(std::u16string& out, std::u16string_view text) {
    out.push_back(u'"');
    escaped(
        text, [&](const char* ascii) { for (; *ascii; ++ascii) out.push_back(static_cast<char16_t>(*ascii)); },
        [&](std::u16string_view units) { out.append(units); });
    out.push_back(u'"');
}

// Follows the same escaping rules as escaped() but in a loop of its own, so a change to one
// belongs in the other too.
void appendjsonutf8(std::string& out, std::u16string_view text) {
    const auto plain = [](char16_t c) { return c >= 0x20 && c < 0x7F && c != u'"' && c != u'\\'; };
    const std::size_t start = out.size();
    // Most names need no escape and no byte beyond their units: room for
    // exactly those, no more to clear.
    if (std::all_of(text.begin(), text.end(), plain)) {
        // The 2 is for the quotes; an empty text also comes this way and gives just those.
        out.resize(start + text.size() + 2);
        char* p = out.data() + start;
        *p++ = '"';
        for (const char16_t c : text)
            *p++ = static_cast<char>(c);
        *p = '"';
        return;
    }
    // Written through a pointer into room for the worst case (a \\u escape
    // a unit), then cut to what was written: one line is many such strings.
    out.resize(start + text.size() * 6 + 2);
    char* p = out.data() + start;
    *p++ = '"';
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t c = text[i];
        if (c >= 0x20 && c < 0x7F && c != u'"' && c != u'\\') {
            *p++ = static_cast<char>(c);
            continue;
        }
        const bool pair = ishigh(c) && i + 1 < text.size() && islow(text[i + 1]);
        if (c == u'"' || c == u'\\') {
            *p++ = '\\';
            *p++ = static_cast<char>(c);
        } else if (c == u'\t' || c == u'\n') {
            *p++ = '\\';
            *p++ = c == u'\t' ? 't' : 'n';
        } else if (c < 0x20 || c == 0x7F || (c >= 0x80 && c <= 0x9F) || (issurrogate(c) && !pair)) {
            *p++ = '\\';
            *p++ = 'u';
            for (int shift = 12; shift >= 0; shift -= 4)
                *p++ = static_cast<char>(hexdigit((c >> shift) & 0xF));
        } else if (pair) {
            // The low half is consumed here by ++i. For D83D DE00 this is 0x10000 + 0xF400 + 0x200
            // = 0x1F600, written as F0 9F 98 80.
            const char32_t u = 0x10000 + ((char32_t(c) - 0xD800) << 10) + (text[++i] - 0xDC00);
            *p++ = static_cast<char>(0xF0 | (u >> 18));
            *p++ = static_cast<char>(0x80 | ((u >> 12) & 0x3F));
            *p++ = static_cast<char>(0x80 | ((u >> 6) & 0x3F));
            *p++ = static_cast<char>(0x80 | (u & 0x3F));
        } else if (c < 0x800) {
            *p++ = static_cast<char>(0xC0 | (c >> 6));
            *p++ = static_cast<char>(0x80 | (c & 0x3F));
        } else {
            *p++ = static_cast<char>(0xE0 | (c >> 12));
            *p++ = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            *p++ = static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    *p++ = '"';
    // p is measured from the start of out, so what out held before the call is kept.
    out.resize(static_cast<std::size_t>(p - out.data()));
}

// Must run once before each member is written. In {"a": 1, "b": 2} the key a is first and gets
// nothing, 1 follows a key and gets nothing, and b gets the comma.
void JsonWriter::member() {
    if (afterkey_)
        afterkey_ = false;
    else if (!first_)
        out_ += u", ";
    first_ = false;
}

// The bracket is itself a member of the level around it, so member() comes first; it clears
// first_, which is then set again for the new, empty level.
void JsonWriter::open(char16_t bracket, char16_t closing) {
    member();
    out_.push_back(bracket);
    closing_.push_back(closing);
    first_ = true;
}

JsonWriter& JsonWriter::object() {
    open(u'{', u'}');
    return *this;
}

JsonWriter& JsonWriter::array() {
    open(u'[', u']');
    return *this;
}

// With no level open, no bracket is written. Clearing first_ makes whatever follows the closed
// level take a comma, even if that level was empty, as in [[], []].
JsonWriter& JsonWriter::end() {
    if (!closing_.empty()) {
        out_.push_back(closing_.back());
        closing_.pop_back();
    }
    first_ = false;
    afterkey_ = false;
    return *this;
}

JsonWriter& JsonWriter::key(std::u16string_view name) {
    member();
    appendjson(out_, name);
    out_ += u": ";
    afterkey_ = true;
    return *this;
}

JsonWriter& JsonWriter::value(std::u16string_view text) {
    member();
    appendjson(out_, text);
    return *this;
}

JsonWriter& JsonWriter::value(std::int64_t number) {
    member();
    // The magnitude as unsigned, so that the most negative number has one.
    std::uint64_t magnitude = number < 0 ? 0 - static_cast<std::uint64_t>(number) : static_cast<std::uint64_t>(number);
    std::u16string digits;
    // The body runs at least once, so 0 gives "0". Digits come lowest first and are put in front:
    // 120 grows as 0, 20, 120.
    do {
        digits.insert(digits.begin(), static_cast<char16_t>(u'0' + magnitude % 10));
        magnitude /= 10;
    } while (magnitude);
    out_ += (number < 0 ? u"-" : u"") + digits;
    return *this;
}

JsonWriter& JsonWriter::null() {
    member();
    out_ += u"null";
    return *this;
}

}  // namespace text
