// The two lists of a folder: its films and its subtitle files, each sorted by
// name without regard to case, less the pairs that already match.
#pragma once

#include "core/filenames.h"
#include "core/rules.h"
#include "platform/files.h"

#include <string>
#include <string_view>
#include <vector>

namespace core {

// Both lists refer into one block of the names' text.
struct FolderLists {
    FileNames films;
    FileNames subtitles;
    // Set when the folder could not be read, or its reading broke off
    // part-way; the lists then hold what was read before.
    platform::errcode error = platform::success;
};

enum class Kind { other, film, subtitle };

// Judged by the extension alone, so a folder named like a film is a film.
Kind kindof(std::u16string_view name);

// The listing of the current folder: each list ascending by the names' full
// upper-casing, the later-delivered first among names equal that way, and
// each film left out with the first subtitle of its match key under `rules`.
// A folder that cannot be read gives two empty lists and its error. With
// `leaveout`, the entry of that name (case aside) is left out when it is the
// file `file`.
FolderLists readfolder(const RenameRules& rules, const std::u16string* leaveout = nullptr,
                       platform::FileId file = {});

}  // namespace core
