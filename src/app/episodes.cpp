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

    explicit Readings(const core::FileNames& names) {
        of.reserve(names.size());
        for (std::size_t k = 0; k < names.size(); ++k) {
            of.push_back(core::episodeof(names[k]));
            if (of.back() && ++count[*of.back()] == 1)
                where[*of.back()] = k;
        }
    }
    bool alone(const core::Episode& e) const { return count.at(e) == 1; }
};

}  // namespace

EpisodePairs episodepairs(const core::FileNames& films, const core::FileNames& subtitles) {
    const Readings f(films), s(subtitles);
    std::vector<std::size_t> filmplaces, subplaces;
    for (std::size_t k = 0; k < films.size(); ++k) {
        const auto& e = f.of[k];
        if (!e || !f.alone(*e))
            continue;
        const auto sub = s.where.find(*e);
        if (sub == s.where.end() || !s.alone(*e))
            continue;
        filmplaces.push_back(k);
        subplaces.push_back(sub->second);
    }
    return {films.picked(filmplaces), subtitles.picked(subplaces)};
}

}  // namespace app
