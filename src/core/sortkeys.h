// The listing's sort keys: how a name becomes bytes that sort and pair as
// its full upper-casing does, letter case folded as the bytes are read, and
// the keyed hash of a match key. Internal to the listing and its tests.
#pragma once

#include "core/arena.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace core::detail {

// Sort keys are bytes whose order is exactly the order of the upper-cased
// names' UTF-16 code units: a unit below 0x80 is its own byte, any other
// three bytes from 0x80 up. The full upper-casing keeps the length, so a
// match key (the upper-cased base name) is a prefix of its name's key.
//
// An ASCII name is its own key: its bytes are upper-cased as they are read,
// through this table, which leaves every byte of a written key as it is (a
// written key holds no a to z, and its other bytes lie outside that range).
inline constexpr std::array<unsigned char, 256> fold = [] {
    std::array<unsigned char, 256> table{};
    for (unsigned b = 0; b < 256; ++b)
        table[b] = static_cast<unsigned char>(b >= 'a' && b <= 'z' ? b - 32 : b);
    return table;
}();

// The key bytes from p, up to n of them and at most eight, in one word in the
// machine's byte order, the rest zero; upper-cased all at once: a to z, and
// only those, lose their 0x20.
inline std::uint64_t foldedword(const unsigned char* p, std::size_t n) {
    constexpr bool little = std::endian::native == std::endian::little;
    std::uint64_t w;
    std::memcpy(&w, p, 8);
    if (n < 8)
        w &= little ? (std::uint64_t{1} << (8 * n)) - 1 : ~(~std::uint64_t{0} >> (8 * n));
    const std::uint64_t low = w & 0x7F7F7F7F7F7F7F7F;
    const std::uint64_t froma = low + 0x1F1F1F1F1F1F1F1F;  // top bit set from 'a' on
    const std::uint64_t pastz = low + 0x0505050505050505;  // and past 'z'
    return w ^ ((froma & ~pastz & ~w & 0x8080808080808080) >> 2);
}

// How far from `from`, up to `to`, two keys agree, letter case aside; eight
// bytes at a time, for the long beginnings that names of a series share.
inline std::size_t agree(const unsigned char* p, const unsigned char* q, std::size_t from, std::size_t to) {
    for (std::size_t i = from; i < to; i += 8) {
        const std::uint64_t diff = foldedword(p + i, to - i) ^ foldedword(q + i, to - i);
        if (diff != 0) {
            const int bit = std::endian::native == std::endian::little ? std::countr_zero(diff) : std::countl_zero(diff);
            return i + static_cast<std::size_t>(bit) / 8;
        }
    }
    return to;
}

// Two keys from `depth` on, up to xend and yend, eight bytes at a time.
inline int compare(const unsigned char* keys, const Entry& x, std::size_t xend, const Entry& y, std::size_t yend,
                   std::size_t depth) {
    const unsigned char* p = keys + x.at;
    const unsigned char* q = keys + y.at;
    const std::size_t n = std::min(xend, yend);
    if (depth < n) {
        const std::size_t i = agree(p, q, depth, n);
        if (i < n)
            return fold[p[i]] < fold[q[i]] ? -1 : 1;
    }
    return xend < yend ? -1 : xend > yend ? 1 : 0;
}

// The order of the lists: ascending by key, the later-delivered first among
// equal keys; both keys share their first `depth` bytes.
inline bool before(const unsigned char* keys, const Entry& x, const Entry& y, std::size_t depth) {
    const int c = compare(keys, x, x.size, y, y.size, depth);
    return c != 0 ? c < 0 : x.at > y.at;
}

// Whether two entries' match keys are the same, letter case aside.
inline bool samematch(const unsigned char* keys, const Entry& x, const Entry& y) {
    if (x.matchsize != y.matchsize)
        return false;
    for (std::size_t i = 0; i < x.matchsize; i += 8)
        if (foldedword(keys + x.at + i, x.matchsize - i) != foldedword(keys + y.at + i, x.matchsize - i))
            return false;
    return true;
}

// The hash of an entry's match key, upper-cased as it is read.
std::uint32_t matchhash(const unsigned char* keys, const Entry& e);
// Those of n entries at once, into out.
void matchhashes(const unsigned char* keys, const Entry* entries, std::size_t n, std::uint32_t* out);

// Writes the key of a name that is not all ASCII into the arena, its first
// `keyunits` code units being its match key (RenameRules::keylength);
// `upper` is working room.
void writekey(std::u16string_view name, std::size_t keyunits, Arena& arena, Entry& e, std::u16string& upper);

}  // namespace core::detail
