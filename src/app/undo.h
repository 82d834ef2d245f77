// The way back: renames that were done, given their former names again.
#pragma once

#include "state.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace app {

// One rename that was done: in `folder` (a full path), `from` became `to`.
struct DoneRename {
    std::u16string folder;
    std::u16string from;
    std::u16string to;
    bool operator==(const DoneRename&) const = default;
};

// The full path of `name` in `folder`.
std::u16string inside(std::u16string_view folder, std::u16string_view name);

// Gives the renames their former names, last first, never replacing a file;
// each one undone leaves the back of `renames`, and `undone` hears of it (and
// may end the undo there by saying false). Stops at the first that cannot be
// undone, which stays with those before it: what went wrong, by full paths.
std::optional<RenameFailure> undorenames(std::vector<DoneRename>& renames,
                                         const std::function<bool(const DoneRename&)>& undone = {});

// The message of an undo that stopped, naming the file.
std::u16string undoerrortext(const RenameFailure& failure);

// "1 файлу", "3 файлам": how many files get their names back.
std::u16string filecount(std::size_t n);

}  // namespace app
