// The listing's pairing over the arena's entries. Internal to the listing and
// its tests.
#pragma once

#include "core/arena.h"

#include <cstdint>

namespace core::detail {

// Marks the pairs of both lists taken. Of a match key with f films and s
// subtitles, the first min(f, s) of each in list order are, as when each
// film in turn takes the first subtitle of its key still there.
void pairup(const unsigned char* keys, Grow<Entry>& films, Grow<Entry>& subtitles);
// The same with the hashes of the match keys (matchhash) already made, one
// an entry in list order; they are freed.
void pairup(const unsigned char* keys, Grow<Entry>& films, Grow<Entry>& subtitles, Grow<std::uint32_t>& filmhashes,
            Grow<std::uint32_t>& subhashes);

// The entries not taken, in the order they were.
void droptaken(Grow<Entry>& list);

}  // namespace core::detail
