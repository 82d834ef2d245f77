#include "core/radixsort.h"

#include "core/sortkeys.h"

#include <algorithm>
#include <array>
#include <utility>

namespace core::detail {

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
                std::sort(a, a + n, [](const Entry& x, const Entry& y) { return x.at > y.at; });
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
            std::sort(a, a + start[1], [](const Entry& x, const Entry& y) { return x.at > y.at; });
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
