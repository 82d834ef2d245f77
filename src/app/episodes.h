// The episode view: the films and subtitle files that carry the same season
// and episode, opposite each other, so that the run of all pairs in order
// renames episode with episode.
#pragma once

#include <string>
#include <vector>

namespace app {

struct EpisodePairs {
    std::vector<std::u16string> films;
    std::vector<std::u16string> subtitles;  // subtitles[k] is the episode of films[k]
};

// The pairs, in the order of `films`. A film or subtitle file without a
// reading, or whose reading another file on its side shares, has no partner.
EpisodePairs episodepairs(const std::vector<std::u16string>& films, const std::vector<std::u16string>& subtitles);

}  // namespace app
