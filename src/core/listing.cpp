#include "listing.h"

#include "arena.h"
#include "names.h"
#include "pairing.h"
#include "platform.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>
#include <random>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>

namespace core {

using detail::Arena;
using detail::Entry;
using detail::Grow;

namespace {

constexpr std::array<std::u16string_view, 8> videoexts = {
    u".AVI", u".MP4", u".MPG", u".MPEG", u".MKV", u".WMV", u".DIVX", u".MOV"};
constexpr std::array<std::u16string_view, 5> subtitleexts = {u".SRT", u".SSA", u".ASS", u".SUB",
                                                             u".TXT"};

// Sort keys are bytes whose order is exactly the order of the upper-cased
// names' UTF-16 code units: a unit below 0x80 is its own byte, any other
// three bytes from 0x80 up. The full upper-casing keeps the length, so a
// match key (the upper-cased base name) is a prefix of its name's key.
//
// An ASCII name is its own key: its bytes are upper-cased as they are read,
// through this table, which leaves every byte of a written key as it is (a
// written key holds no a to z, and its other bytes lie outside that range).
constexpr std::array<unsigned char, 256> fold = [] {
    std::array<unsigned char, 256> table{};
    for (unsigned b = 0; b < 256; ++b)
        table[b] = static_cast<unsigned char>(b >= 'a' && b <= 'z' ? b - 32 : b);
    return table;
}();

// The key bytes from p, up to n of them and at most eight, in one word in the
// machine's byte order, the rest zero; upper-cased all at once: a to z, and
// only those, lose their 0x20.
std::uint64_t foldedword(const unsigned char* p, std::size_t n) {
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

// The hash of a match key, upper-cased as it is read, under secrets chosen
// afresh by each process, so that names made without knowing them cannot be
// made to fall together. Each eight bytes of the key, as two halves each
// plus its own secret, are multiplied and summed up (NH, as in UMAC: two
// keys of one length sum alike with a chance of 2^-32); longer keys start
// again every 256 bytes, with the sum so far mixed in. The length is added
// and the sum's bits are mixed so that its top bits can choose a bucket.
class KeyHash {
public:
    KeyHash() {
        std::random_device random;
        for (auto& k : secret_)
            k = random();
    }

    std::uint64_t operator()(const unsigned char* p, std::size_t n) const {
        std::uint64_t sum = n;
        for (std::size_t i = 0; i < n;) {
            sum = mix(sum);
            for (std::size_t k = 0, end = std::min(n, i + 4 * secret_.size()); i < end; i += 8, k += 2) {
                const std::uint64_t w = foldedword(p + i, end - i);
                sum += std::uint64_t{static_cast<std::uint32_t>(w) + secret_[k]} *
                       static_cast<std::uint32_t>((w >> 32) + secret_[k + 1]);
            }
        }
        return mix(sum);
    }

private:
    // Every bit of the result depends on every bit of v.
    static std::uint64_t mix(std::uint64_t v) {
        v ^= v >> 33;
        v *= 0xff51afd7ed558ccd;
        v ^= v >> 33;
        v *= 0xc4ceb9fe1a85ec53;
        return v ^ (v >> 33);
    }

    std::array<std::uint32_t, 64> secret_;
};

std::uint32_t matchhash(const unsigned char* keys, const Entry& e) {
    static const KeyHash hash;
    return static_cast<std::uint32_t>(hash(keys + e.at, e.matchsize) >> 32);
}

// How far from `from`, up to `to`, two keys agree, letter case aside; eight
// bytes at a time, for the long beginnings that names of a series share.
std::size_t agree(const unsigned char* p, const unsigned char* q, std::size_t from, std::size_t to) {
    for (std::size_t i = from; i < to; i += 8) {
        const std::uint64_t diff = foldedword(p + i, to - i) ^ foldedword(q + i, to - i);
        if (diff != 0) {
            const int bit = std::endian::native == std::endian::little ? std::countr_zero(diff) : std::countl_zero(diff);
            return i + static_cast<std::size_t>(bit) / 8;
        }
    }
    return to;
}

// Two keys from `depth` on, up to xend and yend; by then they mostly part
// within a few bytes.
int compare(const unsigned char* keys, const Entry& x, std::size_t xend, const Entry& y, std::size_t yend,
            std::size_t depth) {
    const unsigned char* p = keys + x.at;
    const unsigned char* q = keys + y.at;
    for (std::size_t i = depth, n = std::min(xend, yend); i < n; ++i)
        if (fold[p[i]] != fold[q[i]])
            return fold[p[i]] < fold[q[i]] ? -1 : 1;
    return xend < yend ? -1 : xend > yend ? 1 : 0;
}

// The order of the lists: ascending by key, the later-delivered first among
// equal keys; both keys share their first `depth` bytes.
bool before(const unsigned char* keys, const Entry& x, const Entry& y, std::size_t depth) {
    const int c = compare(keys, x, x.size, y, y.size, depth);
    return c != 0 ? c < 0 : x.index > y.index;
}

// Whether two entries' match keys are the same, letter case aside.
bool samematch(const unsigned char* keys, const Entry& x, const Entry& y) {
    if (x.matchsize != y.matchsize)
        return false;
    for (std::size_t i = 0; i < x.matchsize; i += 8)
        if (foldedword(keys + x.at + i, x.matchsize - i) != foldedword(keys + y.at + i, x.matchsize - i))
            return false;
    return true;
}

}  // namespace

void detail::writekey(std::u16string_view name, Arena& arena, Entry& e, std::u16string& upper) {
    upper.assign(name);
    platform::upperfullinplace(upper);
    const std::size_t base = basename(name).size();
    const char16_t* units = upper.data();
    const std::size_t length = upper.size();
    unsigned char* out = arena.room(3 * length);
    std::size_t n = 0;
    e.matchsize = 0;
    for (std::size_t i = 0; i < length; ++i) {
        if (i == base)
            e.matchsize = static_cast<std::uint32_t>(n);
        const char16_t c = units[i];
        if (c < 0x80) {
            out[n++] = static_cast<unsigned char>(c);
        } else {
            out[n++] = static_cast<unsigned char>(0x80 + (c >> 12));
            out[n++] = static_cast<unsigned char>((c >> 6) & 0x3F);
            out[n++] = static_cast<unsigned char>(c & 0x3F);
        }
    }
    if (base == length)
        e.matchsize = static_cast<std::uint32_t>(n);
    e.size = static_cast<std::uint32_t>(n);
    e.at = arena.keep(n);
}

namespace {

// Sorts entries into the order of the lists with a most-significant-byte-
// first radix sort: names of one folder tend to share long beginnings, which
// it compares only once.
class Sorter {
public:
    explicit Sorter(const unsigned char* keys) : keys_(keys) {}

    void sort(Grow<Entry>& list) { sort(list.data(), list.size(), 0); }

private:
    unsigned byte(const Entry& e, std::size_t depth) const { return fold[keys_[e.at + depth]]; }

    // How far, from `depth` on, all keys of the range agree.
    std::size_t common(const Entry* a, std::size_t n, std::size_t depth) const {
        std::size_t length = a[0].size;
        for (std::size_t i = 1; i < n && length > depth; ++i)
            length = agree(keys_ + a[0].at, keys_ + a[i].at, depth, std::min<std::size_t>(length, a[i].size));
        return std::max(length, depth);
    }

    // Every key of the range shares its first `depth` bytes.
    void sort(Entry* a, std::size_t n, std::size_t depth) {
        for (;;) {
            if (n < 2)
                return;
            if (n < 32) {
                // Past what the few keys share, a comparison sort.
                depth = common(a, n, depth);
                std::sort(a, a + n, [&](const Entry& x, const Entry& y) { return before(keys_, x, y, depth); });
                return;
            }
            // Bucket 0 for the keys that end here, 1 + byte for the others;
            // each count is kept one place up so that the sums give the
            // starts. Only the buckets between the lowest and the highest
            // byte seen are visited.
            std::array<std::uint32_t, 258> start{};
            unsigned lo = 256, hi = 1;
            buckets_.resize(std::max(buckets_.size(), n));
            for (std::size_t i = 0; i < n; ++i) {
                const unsigned b = a[i].size > depth ? 1 + byte(a[i], depth) : 0;
                buckets_[i] = static_cast<std::uint16_t>(b);  // read again below, without the trip to the key
                ++start[b + 1];
                if (b != 0) {
                    lo = std::min(lo, b);
                    hi = std::max(hi, b);
                }
            }
            if (start[1] == n) {
                // All the same key: the later-delivered first.
                std::sort(a, a + n, [](const Entry& x, const Entry& y) { return x.index > y.index; });
                return;
            }
            if (start[1] == 0 && start[lo + 1] == n) {
                // A byte common to all: skip the whole common beginning at once.
                depth = std::max(common(a, n, depth), depth + 1);
                continue;
            }
            start[lo] = start[1];
            for (unsigned s = lo + 1; s <= hi + 1; ++s)
                start[s] += start[s - 1];
            scratch_.resize(std::max(scratch_.size(), n));
            std::array<std::uint32_t, 258> at = start;
            for (std::size_t i = 0; i < n; ++i)
                scratch_[at[buckets_[i]]++] = a[i];
            std::copy_n(scratch_.begin(), n, a);
            auto size = [&](unsigned s) { return start[s + 1] - start[s]; };
            // The keys that ended here are equal: the later-delivered first.
            std::sort(a, a + start[1], [](const Entry& x, const Entry& y) { return x.index > y.index; });
            // The largest bucket is sorted by this loop, the others by calls
            // of at most half the size: the stack stays shallow whatever the
            // names.
            unsigned largest = lo;
            for (unsigned s = lo + 1; s <= hi; ++s)
                if (size(s) > size(largest))
                    largest = s;
            for (unsigned s = lo; s <= hi; ++s)
                if (s != largest && size(s) > 1)
                    sort(a + start[s], size(s), depth + 1);
            a += start[largest];
            n = size(largest);
            ++depth;
        }
    }

    const unsigned char* keys_;
    std::vector<Entry> scratch_;
    std::vector<std::uint16_t> buckets_;
};

// An entry's place in its list, with the hash of its match key.
struct Place {
    std::uint32_t hash;
    std::uint32_t at;
};

// The places of a list's entries in ascending order of the top `bits` bits
// of their hashes: a least-significant-digit radix sort in passes of at most
// eleven bits, each reading in order and writing to few places at once. The
// keys are hashed here, in the order they lie in the arena.
std::vector<Place> byhash(const unsigned char* keys, const Grow<Entry>& list, unsigned bits,
                          std::vector<Place>& scratch) {
    std::vector<Place> places(list.size());
    for (std::size_t i = 0; i < list.size(); ++i)
        places[i] = {matchhash(keys, list[i]), static_cast<std::uint32_t>(i)};
    scratch.resize(list.size());
    const unsigned passes = (bits + 10) / 11;
    const unsigned digit = (bits + passes - 1) / passes;
    const std::uint32_t mask = (std::uint32_t{1} << digit) - 1;
    std::vector<std::uint32_t> counts(std::size_t{1} << digit);
    for (unsigned pass = 0; pass < passes; ++pass) {
        const unsigned shift = 32 - bits + pass * digit;
        std::fill(counts.begin(), counts.end(), 0);
        for (const Place& p : places)
            ++counts[p.hash >> shift & mask];
        std::uint32_t at = 0;
        for (auto& count : counts)
            at += std::exchange(count, at);
        for (const Place& p : places)
            scratch[counts[p.hash >> shift & mask]++] = p;
        places.swap(scratch);
    }
    return places;
}

}  // namespace

// Films and subtitles of one key meet in one bucket of their hash, and nearly
// always as one film and one subtitle, which need no order.
void detail::pairandsort(const unsigned char* keys, Grow<Entry>& films, Grow<Entry>& subtitles) {
    if (!films.empty() && !subtitles.empty()) {
        const unsigned bits = static_cast<unsigned>(std::bit_width(films.size() + subtitles.size()));
        std::vector<Place> scratch;
        const std::vector<Place> f = byhash(keys, films, bits, scratch);
        const std::vector<Place> s = byhash(keys, subtitles, bits, scratch);
        scratch = {};
        std::vector<char> filmtaken(films.size(), 0), subtaken(subtitles.size(), 0);
        // Within a crowded bucket, by match key and then in list order: the
        // k-th film of a key takes the k-th subtitle of it.
        std::vector<std::uint32_t> crowdf, crowds;
        auto grouped = [keys](const Grow<Entry>& list) {
            return [keys, &list](std::uint32_t x, std::uint32_t y) {
                const int c = compare(keys, list[x], list[x].matchsize, list[y], list[y].matchsize, 0);
                return c != 0 ? c < 0 : before(keys, list[x], list[y], list[x].matchsize);
            };
        };
        auto bucket = [bits](const Place& p) { return p.hash >> (32 - bits); };
        for (std::size_t i = 0, j = 0; i < f.size() && j < s.size();) {
            const std::uint32_t b = bucket(f[i]);
            if (b != bucket(s[j])) {
                (b < bucket(s[j]) ? i : j)++;
                continue;
            }
            std::size_t fend = i + 1, send = j + 1;
            while (fend < f.size() && bucket(f[fend]) == b)
                ++fend;
            while (send < s.size() && bucket(s[send]) == b)
                ++send;
            if (fend - i == 1 && send - j == 1) {
                filmtaken[f[i].at] = subtaken[s[j].at] =
                    f[i].hash == s[j].hash && samematch(keys, films[f[i].at], subtitles[s[j].at]);
            } else {
                crowdf.clear();
                crowds.clear();
                for (std::size_t k = i; k < fend; ++k)
                    crowdf.push_back(f[k].at);
                for (std::size_t k = j; k < send; ++k)
                    crowds.push_back(s[k].at);
                std::sort(crowdf.begin(), crowdf.end(), grouped(films));
                std::sort(crowds.begin(), crowds.end(), grouped(subtitles));
                for (std::size_t x = 0, y = 0; x < crowdf.size() && y < crowds.size();) {
                    const Entry& film = films[crowdf[x]];
                    const Entry& subtitle = subtitles[crowds[y]];
                    const int c = compare(keys, film, film.matchsize, subtitle, subtitle.matchsize, 0);
                    if (c == 0)
                        filmtaken[crowdf[x]] = subtaken[crowds[y]] = 1;
                    x += c <= 0;
                    y += c >= 0;
                }
            }
            i = fend;
            j = send;
        }
        // What is left stays in the order of delivery, the order of its keys
        // in the arena, which the sort then reads through in order.
        auto drop = [](Grow<Entry>& list, const std::vector<char>& taken) {
            std::size_t kept = 0;
            for (std::size_t i = 0; i < list.size(); ++i)
                if (!taken[i])
                    list[kept++] = list[i];
            list.shrink(kept);
        };
        drop(films, filmtaken);
        drop(subtitles, subtaken);
    }
    Sorter sorter(keys);
    sorter.sort(films);
    sorter.sort(subtitles);
}

namespace {

constexpr std::uint64_t packed(std::u16string_view ext) {
    std::uint64_t code = 0;
    for (const char16_t c : ext)
        code = code << 8 | c;
    return code;
}

template <std::size_t N>
constexpr std::array<std::uint64_t, N> packedall(const std::array<std::u16string_view, N>& exts) {
    std::array<std::uint64_t, N> codes{};
    for (std::size_t i = 0; i < N; ++i)
        codes[i] = packed(exts[i]);
    return codes;
}

constexpr auto videocodes = packedall(videoexts);
constexpr auto subtitlecodes = packedall(subtitleexts);

// The names of a folder as the platform delivers them, judged and keyed from
// their bytes: only a name that is not all ASCII is turned into UTF-16 on the
// way in, and only the names that stay in the lists on the way out.
class Collector {
public:
    void add(std::string_view name) {
        // The extension, found from the end; its bytes below 0x80 are the
        // characters themselves, whatever the rest of the name is.
        std::size_t dot = name.size();
        bool asciiext = true;
        for (std::size_t i = name.size(); i-- > 0;) {
            const auto c = static_cast<unsigned char>(name[i]);
            if (c == '.') {
                dot = i;
                break;
            }
            if (c == '\\' || c == ':')
                return;
            asciiext = asciiext && c < 0x80;
        }
        if (dot == name.size())
            return;
        Kind kind = Kind::other;
        bool decoded = false;
        if (asciiext) {
            kind = kindofascii(name.substr(dot));
        } else {
            // Its letters may upper-case into those of a listed extension.
            platform::namefrombytes(name, text_);
            decoded = true;
            kind = kindof(text_);
        }
        if (kind == Kind::other)
            return;
        List& list = kind == Kind::film ? films_ : subtitles_;
        Entry e;
        e.index = static_cast<std::uint32_t>(list.entries.size());
        if (allascii(name)) {
            e.at = arena_.put(name.data(), name.size());
            e.size = static_cast<std::uint32_t>(name.size());
            e.matchsize = static_cast<std::uint32_t>(dot);
            list.namesize.push_back(0);
        } else {
            // The name's bytes, right before its key.
            arena_.put(name.data(), name.size());
            if (!decoded)
                platform::namefrombytes(name, text_);
            detail::writekey(text_, arena_, e, upper_);
            list.namesize.push_back(static_cast<std::uint16_t>(name.size()));
        }
        list.entries.push_back(e);
    }

    FolderLists lists() {
        detail::pairandsort(arena_.data(), films_.entries, subtitles_.entries);
        FolderLists out;
        out.films = names(films_);
        out.subtitles = names(subtitles_);
        return out;
    }

private:
    struct List {
        Grow<Entry> entries;
        Grow<std::uint16_t> namesize;  // 0: the name is its key's own bytes
    };

    // Eight bytes at a time, the last eight overlapping the others.
    static bool allascii(std::string_view name) {
        const std::size_t n = name.size();
        std::uint64_t high = 0, w;
        if (n < 8) {
            for (const char c : name)
                high |= static_cast<unsigned char>(c);
            return high < 0x80;
        }
        for (std::size_t i = 0; i + 8 < n; i += 8) {
            std::memcpy(&w, name.data() + i, 8);
            high |= w;
        }
        std::memcpy(&w, name.data() + n - 8, 8);
        return ((high | w) & 0x8080808080808080) == 0;
    }

    static Kind kindofascii(std::string_view ext) {
        if (ext.size() < 4 || ext.size() > 5)
            return Kind::other;
        std::uint64_t code = 0;
        for (const char c : ext)
            code = code << 8 | fold[static_cast<unsigned char>(c)];
        if (std::find(videocodes.begin(), videocodes.end(), code) != videocodes.end())
            return Kind::film;
        if (std::find(subtitlecodes.begin(), subtitlecodes.end(), code) != subtitlecodes.end())
            return Kind::subtitle;
        return Kind::other;
    }

    std::vector<std::u16string> names(const List& list) const {
        std::vector<std::u16string> out;
        out.reserve(list.entries.size());
        for (const Entry& e : list.entries) {
            const unsigned char* key = arena_.data() + e.at;
            const std::size_t size = list.namesize[e.index];
            if (size == 0)
                out.emplace_back(key, key + e.size);  // ASCII: each byte is a unit
            else
                out.push_back(platform::namefrombytes(
                    std::string_view(reinterpret_cast<const char*>(key) - size, size)));
        }
        return out;
    }

    Arena arena_;
    List films_;
    List subtitles_;
    std::u16string text_, upper_;  // working room for the names that are not all ASCII
};

}  // namespace

Kind kindof(std::u16string_view name) {
    const auto ext = fileext(name);
    if (ext.size() < 4 || ext.size() > 5)
        return Kind::other;
    char16_t buf[5];
    bool ascii = true;
    for (std::size_t i = 0; i < ext.size(); ++i) {
        const char16_t c = ext[i];
        ascii = ascii && c < 0x80;
        buf[i] = c >= u'a' && c <= u'z' ? static_cast<char16_t>(c - 32) : c;
    }
    const std::u16string full = ascii ? std::u16string() : upperfull(ext);
    const std::u16string_view upper = ascii ? std::u16string_view(buf, ext.size()) : full;
    if (std::find(videoexts.begin(), videoexts.end(), upper) != videoexts.end())
        return Kind::film;
    if (std::find(subtitleexts.begin(), subtitleexts.end(), upper) != subtitleexts.end())
        return Kind::subtitle;
    return Kind::other;
}

FolderLists readfolder() {
    Collector collector;
    const platform::errcode error =
        platform::listfolderbytes(u"", platform::maskall, [&](std::string_view name) { collector.add(name); });
    FolderLists lists = collector.lists();
    lists.error = error;
    return lists;
}

}  // namespace core
