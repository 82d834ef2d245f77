// The listing's pairing over the arena's entries. Internal to the listing and
// its tests.
#pragma once

#include "core/arena.h"

namespace core::detail {

// Takes the pairs out of both lists, then sorts what is left. Of a match key
// with f films and s subtitles, the first min(f, s) of each in list order
// leave, as when each film in turn takes the first subtitle of its key still
// there.
void pairandsort(const unsigned char* keys, Grow<Entry>& films, Grow<Entry>& subtitles);

}  // namespace core::detail
