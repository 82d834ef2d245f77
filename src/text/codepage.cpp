/*
 * Converts text between UTF-16 and the bytes of one code page, handing UTF-8 on to the functions
 * of text/utf.h. The other pages go through a two-way table that tablefor builds at first use and
 * then keeps, shared between threads behind a lock. fromlocalename yields the page number that
 * encode and decode take, and falls back to UTF-8 for a name it does not recognise.
 */
#include "text/codepage.h"

#include "text/tables.h"
#include "text/utf.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <map>
#include <memory>
#include <mutex>

namespace text::codepage {

namespace {

// One 8-bit code page: each byte's character, and back. Bytes the code page
// leaves undefined decode to escapes like undecodable UTF-8, so that a stored
// path survives a read and a rewrite byte for byte.
struct Table {
    std::array<char16_t, 256> tochar{};
    std::array<unsigned char, 65536> tobyte{};  // 0: no form (byte 0 is never text)
};

// From the table generated at build time (text/tables.h); a code page it
// does not hold has no byte above 0x7F.
std::unique_ptr<Table> buildtable(unsigned cp) {
    auto table = std::make_unique<Table>();
    for (unsigned b = 0; b < 0x80; ++b) {
        table->tochar[b] = static_cast<char16_t>(b);
        table->tobyte[b] = static_cast<unsigned char>(b);
    }
    // Each high byte starts as its own escape, 0x98 as U+DC98, and the loop below overwrites those
    // the page defines. The escapes are not entered in tobyte, so encode has to look for them in
    // tochar.
    for (unsigned b = 0x80; b < 0x100; ++b)
        table->tochar[b] = static_cast<char16_t>(escapebase + b);
    for (unsigned k = 0; k < detail::codepagecount; ++k) {
        if (detail::codepagenumbers[k] != cp)
            continue;
        for (unsigned b = 0x80; b < 0x100; ++b) {
            const char16_t c = detail::codepagechars[k][b - 0x80];
            if (c == 0)
                continue;
            table->tochar[b] = c;
            table->tobyte[c] = static_cast<unsigned char>(b);
        }
    }
    return table;
}

// The reference stays valid after the lock is released: each table has its own allocation, and no
// entry is dropped or replaced. If a build throws, the slot stays empty and the next call tries
// again.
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

unsigned fromlocalename(std::string_view locale) {
    const auto dot = locale.find('.');
    if (dot == std::string_view::npos)
        return utf8;
    std::string_view charset = locale.substr(dot + 1);
    // Without an '@' find gives npos, and the whole charset stays.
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
            // The bound is tested before the multiplication, so number stays at or below 100009
            // and cannot wrap, however many digits follow.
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
        toutf8(text, out, utf8mode::escaping, maxbytes, '?');
        return out;
    }
    const Table& table = tablefor(cp);
    // Each turn adds exactly one byte, so testing the size beforehand is enough to keep to
    // maxbytes.
    for (std::size_t i = 0; i < text.size() && out.size() < maxbytes; ++i) {
        const char16_t c = text[i];
        if (ishigh(c) && i + 1 < text.size() && islow(text[i + 1])) {
            out.push_back('?');  // one character, one byte
            ++i;
        } else if (isescape(c) && table.tochar[c - escapebase] == c) {
            // Only a byte that the page leaves undefined comes back this way; the escape of a
            // defined byte has no form and ends as '?'.
            out.push_back(static_cast<char>(c - escapebase));
        } else if (c != 0 && table.tobyte[c] != 0) {
            out.push_back(static_cast<char>(table.tobyte[c]));
        } else {
            // tobyte holds 0 for NUL too, the same as for no form, so NUL is told apart here.
            out.push_back(c == 0 ? '\0' : '?');
        }
    }
    return out;
}

std::u16string decode(unsigned cp, std::string_view bytes) {
    if (cp == utf8)
        return fromutf8(bytes, utf8mode::escaping);
    const Table& table = tablefor(cp);
    std::u16string out;
    out.reserve(bytes.size());
    for (const char ch : bytes)
        out.push_back(table.tochar[static_cast<unsigned char>(ch)]);
    return out;
}

}  // namespace text::codepage
