// The season and episode a file name carries, read from the forms release
// names use: S01E02, 1x02, "Season 9 Episode 15", "1 сезон 2 серия" and the
// like.
#pragma once

#include <compare>
#include <optional>
#include <string_view>

namespace core {

struct Episode {
    int season = 0;
    int first = 0;  // a file of two episodes runs from first to last
    int last = 0;
    auto operator<=>(const Episode&) const = default;
};

// The one reading of the name, or none: no form found, only a bare number
// (117, 0106, a year), or two forms that disagree.
std::optional<Episode> episodeof(std::u16string_view name);

}  // namespace core
