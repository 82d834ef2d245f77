#include "core/radixsort.h"

#include "core/sortkeys.h"

#include <algorithm>
#include <array>
#include <bit>
#include <memory>
#include <utility>

namespace core::detail {

namespace {

// Sorts entries into the order of the lists with a most-significant-byte-
// first radix sort: names of one folder tend to share long beginnings, which
// it compares only once. Each entry is sorted with the next eight bytes of
// its key beside it, read from the arena once for eight levels, so that a
// level reads the entries in order instead of each key where it lies.
class Sorter {
public:
    explicit Sorter(const unsigned char* keys) : keys_(keys) {}

    void sort(Grow<Entry>& list) {
        const std::size_t n = list.size();
        if (n < 2)
            return;
        // Left unset: each is written before it is read.
        Item* items = items_.room(n);
        scratch_.room(n);
        for (std::size_t i = 0; i < n; ++i)
            items[i] = {word(list[i], 0), list[i]};
        sort(items, n, 0, 0);
        for (std::size_t i = 0; i < n; ++i)
            list[i] = items[i].e;
    }

private:
    // An entry with its key's bytes from `depth` to depth + 8, the first the
    // most significant, letter case folded, zeros past the key's end.
    struct Item {
        std::uint64_t word;
        Entry e;
    };

    std::uint64_t word(const Entry& e, std::size_t depth) const {
        return bigendian(foldedword(keys_ + e.at + depth, e.size - depth));
    }

    // The words from `depth` on. The keys lie anywhere in the arena, so
    // each is fetched a few items ahead instead of waited for.
    void reload(Item* a, std::size_t n, std::size_t depth) const {
        constexpr std::size_t ahead = 8;
        for (std::size_t i = 0; i < n; ++i) {
            if (i + ahead < n)
                __builtin_prefetch(keys_ + a[i + ahead].e.at + depth);
            a[i].word = word(a[i].e, depth);
        }
    }

    // Keys that agree on their words: from `depth`, where the words began.
    bool before(const Item& x, const Item& y, std::size_t depth) const {
        return x.word != y.word ? x.word < y.word : detail::before(keys_, x.e, y.e, depth);
    }

    // Later-delivered first: the order of equal keys.
    static void bydelivery(Item* a, std::size_t n) {
        std::sort(a, a + n, [](const Item& x, const Item& y) { return x.e.at > y.e.at; });
    }

    // Every key of the range shares its first depth + j bytes, and holds
    // those from `depth` on in its word; j is below 8.
    void sort(Item* a, std::size_t n, std::size_t depth, unsigned j) {
        for (;;) {
            if (n < 2)
                return;
            if (n < 32) {
                std::sort(a, a + n, [&](const Item& x, const Item& y) { return before(x, y, depth); });
                return;
            }
            // Bucket 0 for the keys that end here, 1 + byte for the others;
            // each count is kept one place up so that the sums give the
            // starts.
            const std::size_t end = depth + j;
            const unsigned shift = 56 - 8 * j;
            auto bucket = [end, shift](const Item& x) {
                return x.e.size > end ? 1 + static_cast<unsigned>(x.word >> shift & 0xFF) : 0;
            };
            std::array<std::uint32_t, 258> start{};
            unsigned lo = 256, hi = 1;
            for (std::size_t i = 0; i < n; ++i) {
                const unsigned b = bucket(a[i]);
                ++start[b + 1];
                if (b != 0) {
                    lo = std::min(lo, b);
                    hi = std::max(hi, b);
                }
            }
            if (start[1] == n) {
                bydelivery(a, n);
                return;
            }
            if (start[1] == 0 && start[lo + 1] == n) {
                // A byte common to all: on past every byte the words share,
                // up to the first key's end, or past the whole word.
                std::uint64_t all = ~std::uint64_t{0}, any = 0;
                std::size_t shortest = Entry::longest;
                for (std::size_t i = 0; i < n; ++i) {
                    all &= a[i].word;
                    any |= a[i].word;
                    shortest = std::min<std::size_t>(shortest, a[i].e.size);
                }
                const std::uint64_t differ = all ^ any;
                const unsigned same = differ == 0 ? 8 : static_cast<unsigned>(std::countl_zero(differ)) / 8;
                j = static_cast<unsigned>(std::max<std::size_t>(j + 1, std::min<std::size_t>(same, shortest - depth)));
                if (j == 8) {
                    // What all keys share beyond this word, at once.
                    depth = differ == 0 && shortest >= depth + 8 ? common(a, n, depth + 8) : depth + 8;
                    reload(a, n, depth);
                    j = 0;
                }
                continue;
            }
            start[lo] = start[1];
            for (unsigned s = lo + 1; s <= hi + 1; ++s)
                start[s] += start[s - 1];
            std::array<std::uint32_t, 258> at = start;
            for (std::size_t i = 0; i < n; ++i)
                scratch_[at[bucket(a[i])]++] = a[i];
            std::copy_n(scratch_.data(), n, a);
            auto size = [&](unsigned s) { return start[s + 1] - start[s]; };
            // The keys that ended here are equal.
            bydelivery(a, start[1]);
            // The largest bucket is sorted by this loop, the others by calls
            // of at most half the size: the stack stays shallow whatever the
            // names.
            unsigned largest = lo;
            for (unsigned s = lo + 1; s <= hi; ++s)
                if (size(s) > size(largest))
                    largest = s;
            for (unsigned s = lo; s <= hi; ++s)
                if (s != largest && size(s) > 1)
                    next(a + start[s], size(s), depth, j + 1);
            a += start[largest];
            n = size(largest);
            if (++j == 8) {
                depth += 8;
                j = 0;
                reload(a, n, depth);
            }
        }
    }

    // A bucket one byte further on, its words read afresh past their end.
    void next(Item* a, std::size_t n, std::size_t depth, unsigned j) {
        if (j == 8) {
            depth += 8;
            j = 0;
            reload(a, n, depth);
        }
        sort(a, n, depth, j);
    }

    // How far, from `depth` on, all keys of the range agree; no further
    // than the shortest.
    std::size_t common(const Item* a, std::size_t n, std::size_t depth) const {
        std::size_t length = a[0].e.size;
        for (std::size_t i = 1; i < n && length > depth; ++i)
            length = agree(keys_ + a[0].e.at, keys_ + a[i].e.at, depth, std::min<std::size_t>(length, a[i].e.size));
        return std::max(length, depth);
    }

    static std::uint64_t bigendian(std::uint64_t w) {
        if constexpr (std::endian::native == std::endian::little)
            return __builtin_bswap64(w);
        return w;
    }

    const unsigned char* keys_;
    Grow<Item> items_, scratch_;
};

}  // namespace

void sortbybits(std::vector<Place>& places, unsigned low, unsigned high, std::vector<Place>& scratch) {
    if (high <= low || places.size() < 2)
        return;
    scratch.resize(places.size());
    const unsigned bits = high - low;
    const unsigned passes = (bits + 10) / 11;
    const unsigned digit = (bits + passes - 1) / passes;
    const std::uint32_t mask = (std::uint32_t{1} << digit) - 1;
    std::vector<std::uint32_t> counts(std::size_t{1} << digit);
    for (unsigned pass = 0; pass < passes; ++pass) {
        // The last digit may reach past `high`: into bits the places share,
        // or past the top, which reads as zero; the sort is stable either way.
        const unsigned shift = low + pass * digit;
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
}

void sortlists(const unsigned char* keys, Grow<Entry>& films, Grow<Entry>& subtitles) {
    Sorter sorter(keys);
    sorter.sort(films);
    sorter.sort(subtitles);
}

}  // namespace core::detail
