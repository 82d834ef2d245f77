// The listing's two radix sorts over the arena's entries. Internal to the
// listing.
#pragma once

#include "core/arena.h"

#include <cstdint>
#include <vector>

namespace core::detail {

// An entry's place in its list, with the hash of its match key.
struct Place {
    std::uint32_t hash;
    std::uint32_t at;
};

// Sorts places into ascending order of their hashes' bits from `low` up to
// `high` (counted from the least significant): a least-significant-digit
// radix sort in passes of at most eleven bits, each reading in order and
// writing to few places at once.
void sortbybits(std::vector<Place>& places, unsigned low, unsigned high, std::vector<Place>& scratch);

// Sorts both lists into the order of the lists: ascending by key, the
// later-delivered first among equal keys.
void sortlists(const unsigned char* keys, Grow<Entry>& films, Grow<Entry>& subtitles);

}  // namespace core::detail
