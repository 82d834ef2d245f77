// The episode view: the films and subtitle files that carry the same season
// and episode, opposite each other, so that the run of all pairs in order
// renames episode with episode.
#pragma once

#include "core/filenames.h"

#include <cstddef>
#include <string>
#include <vector>

namespace app {

// Over the same text as the lists they are picked from.
struct EpisodePairs {
    core::FileNames films;
    core::FileNames subtitles;  // subtitles[k] is the episode of films[k]
    std::vector<std::size_t> subtitleplaces;  // where each subtitle was in the list picked from
};

// The pairs, in the order of `films`. A film or subtitle file without a
// reading, or whose reading another file on its side shares, has no partner.
// Names that carry no season but differ from others of their side in one
// number are read by that number (core::numberedepisodes). `subtitlenames`,
// when given, is the name each subtitle entry is read by (a group's first
// file, its tag taken off).
EpisodePairs episodepairs(const core::FileNames& films, const core::FileNames& subtitles,
                          const std::vector<std::u16string>* subtitlenames = nullptr);

}  // namespace app
