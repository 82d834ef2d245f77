// The episode view: the films and subtitle files that carry the same season
// and episode, opposite each other, so that the run of all pairs in order
// renames episode with episode.
#pragma once

#include "core/filenames.h"

namespace app {

// Over the same text as the lists they are picked from.
struct EpisodePairs {
    core::FileNames films;
    core::FileNames subtitles;  // subtitles[k] is the episode of films[k]
};

// The pairs, in the order of `films`. A film or subtitle file without a
// reading, or whose reading another file on its side shares, has no partner.
EpisodePairs episodepairs(const core::FileNames& films, const core::FileNames& subtitles);

}  // namespace app
