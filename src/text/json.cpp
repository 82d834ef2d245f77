#include "text/json.h"

#include "text/utf.h"

namespace text {

namespace {

constexpr char16_t hexdigit(unsigned v) { return static_cast<char16_t>(v < 10 ? u'0' + v : u'a' + v - 10); }

}  // namespace

std::u16string jsonstring(std::u16string_view text) {
    std::u16string out = u"\"";
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t c = text[i];
        const bool pair = ishigh(c) && i + 1 < text.size() && islow(text[i + 1]);
        if (c == u'"') {
            out += u"\\\"";
        } else if (c == u'\\') {
            out += u"\\\\";
        } else if (c == u'\t') {
            out += u"\\t";
        } else if (c == u'\n') {
            out += u"\\n";
        } else if (c < 0x20 || c == 0x7F || (c >= 0x80 && c <= 0x9F) || (issurrogate(c) && !pair)) {
            out += u"\\u";
            for (int shift = 12; shift >= 0; shift -= 4)
                out.push_back(hexdigit((c >> shift) & 0xF));
        } else {
            out.append(text.substr(i, pair ? 2 : 1));
            i += pair ? 1 : 0;
        }
    }
    return out + u"\"";
}

void JsonWriter::member() {
    if (afterkey_)
        afterkey_ = false;
    else if (!first_)
        out_ += u", ";
    first_ = false;
}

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
    out_ += jsonstring(name) + u": ";
    afterkey_ = true;
    return *this;
}

JsonWriter& JsonWriter::value(std::u16string_view text) {
    member();
    out_ += jsonstring(text);
    return *this;
}

JsonWriter& JsonWriter::value(std::int64_t number) {
    member();
    // The magnitude as unsigned, so that the most negative number has one.
    std::uint64_t magnitude = number < 0 ? 0 - static_cast<std::uint64_t>(number) : static_cast<std::uint64_t>(number);
    std::u16string digits;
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
