// The season and episode a file name carries, read from the forms release
// names use: S01E02, 1x02, "Season 9 Episode 15", "1 сезон 2 серия" and the
// like.
#pragma once

#include <compare>
#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

namespace core {

struct Episode {
    int season = 0;  // noseason for a number read without one

    int first = 0;  // a file of two episodes runs from first to last
    int last = 0;
    auto operator<=>(const Episode&) const = default;
};

// The one reading of the name, or none: no form found, only a bare number
// (117, 0106, a year), or two forms that disagree.
std::optional<Episode> episodeof(std::u16string_view name);

inline constexpr int noseason = -1;

// The episodes of one side's names that carry no season-and-episode form
// ("[Group] Title - 05 [1080p].mkv"): where names differ from each other
// only in one run of digits, that run is the number, read as
// {noseason, n, n}. A name alone of its kind, one whose only differing run
// is a year, a resolution or a codec, one that differs from its kind in two
// places, and one that episodeof reads already get none. A checksum in
// brackets ("[A1B2C3D4]") is no part of a name's kind.
std::vector<std::optional<Episode>> numberedepisodes(const std::vector<std::u16string_view>& names);

// Where the first of those forms stands in a text (a name, or a line that
// shows one): its first unit and its length. For showing a name, not for
// pairing: two forms that disagree still have a first one.
struct EpisodePlace {
    std::size_t at = 0;
    std::size_t size = 0;
    bool operator==(const EpisodePlace&) const = default;
};
std::optional<EpisodePlace> episodeplace(std::u16string_view text);

}  // namespace core
