/*
 * Joins films and subtitle files on the episode read from their names. Readings does this for one
 * side, counting the names that carry each episode; episodepairs then walks the films and keeps an
 * episode only when it occurs once on both sides.
 */
#include "app/episodes.h"

#include "core/episode.h"

#include <map>
#include <optional>
#include <vector>

namespace app {

namespace {

// The reading of each name, and how many names of the list carry each.
struct Readings {
    std::vector<std::optional<core::Episode>> of;
    std::map<core::Episode, std::size_t> count;
    std::map<core::Episode, std::size_t> where;  // the name, for a reading only one carries

    explicit Readings(const std::vector<std::u16string_view>& names) {
        of.reserve(names.size());
        for (const std::u16string_view name : names)
            of.push_back(core::episodeof(name));
        const std::vector<std::optional<core::Episode>> numbered = core::numberedepisodes(names);
        for (std::size_t k = 0; k < names.size(); ++k) {
            // The reading by number only fills gaps; what episodeof found stands.
            if (!of[k])
                of[k] = numbered[k];
            if (of[k] && ++count[*of[k]] == 1)
                where[*of[k]] = k;
        }
    }
    // at() throws for an episode this side never read, so ask only after a lookup has found it.
    bool alone(const core::Episode& e) const { return count.at(e) == 1; }
};

}  // namespace

// subtitlenames must run parallel to subtitles, because places found in the one pick entries from
// the other.
EpisodePairs episodepairs(const core::FileNames& films, const core::FileNames& subtitles,
                          const std::vector<std::u16string>* subtitlenames) {
    const std::vector<std::u16string_view> filmnames(films.begin(), films.end());
    const std::vector<std::u16string_view> subnames =
        subtitlenames ? std::vector<std::u16string_view>(subtitlenames->begin(), subtitlenames->end())
                      : std::vector<std::u16string_view>(subtitles.begin(), subtitles.end());
    const Readings f(filmnames), s(subnames);
    std::vector<std::size_t> filmplaces, subplaces;
    for (std::size_t k = 0; k < films.size(); ++k) {
        const auto& e = f.of[k];
        if (!e || !f.alone(*e))
            continue;
        const auto sub = s.where.find(*e);
        // The lookup has to come first, as it keeps alone() from throwing.
        if (sub == s.where.end() || !s.alone(*e))
            continue;
        filmplaces.push_back(k);
        subplaces.push_back(sub->second);
    }
    return {films.picked(filmplaces), subtitles.picked(subplaces), subplaces};
}

}  // namespace app
