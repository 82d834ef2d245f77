// The two lists of a folder: its films and its subtitle files, each sorted by
// name without regard to case, less the pairs that already match.
#pragma once

#include "platform.h"

#include <string>
#include <string_view>
#include <vector>

namespace core {

struct FolderLists {
    std::vector<std::u16string> films;
    std::vector<std::u16string> subtitles;
    // Set when the folder could not be read, or its reading broke off
    // part-way; the lists then hold what was read before.
    platform::errcode error = platform::success;
};

enum class Kind { other, film, subtitle };

// Judged by the extension alone, so a folder named like a film is a film.
Kind kindof(std::u16string_view name);

// Both lists from names in the order the folder delivered them: ascending by
// their full upper-casing, the later-delivered first among names equal that
// way; then each film leaves with the first subtitle of its match key.
FolderLists sortandpair(std::vector<std::u16string> films, std::vector<std::u16string> subtitles);

// The same result by the original method (name lists, repeated search for the
// smallest, pairing by scanning), quadratic; kept as the reference the fast
// one is checked and measured against.
FolderLists sortandpairliteral(std::vector<std::u16string> films,
                              std::vector<std::u16string> subtitles);

// The listing of the current folder; a folder that cannot be read gives two
// empty lists and its error. With `leaveout`, the entry of that name (case
// aside) is left out when it is the file `file`.
FolderLists readfolder(const std::u16string* leaveout = nullptr, platform::FileId file = {});

}  // namespace core
