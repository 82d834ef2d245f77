// The window programs' own options: a first argument that starts with "--"
// and names no folder is an option, answered before any window is made, so
// that --help and --version work without a display.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace app {

struct EntryAnswer {
    std::u16string text;  // ends in a line end
    int status = 0;       // 0, or 2 for an option the program does not know
};

// Nothing when the argument is for the window (a folder, or no option).
// `history` is where the history is kept, for the help.
std::optional<EntryAnswer> entryoption(std::u16string_view arg, std::u16string_view history);

}  // namespace app
