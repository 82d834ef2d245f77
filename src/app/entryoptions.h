// The window programs' own options: a first argument that starts with "--"
// and names no folder is an option, answered before any window is made, so
// that --help and --version work without a display.
#pragma once

#include "core/rules.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace app {

struct EntryAnswer {
    std::u16string text;  // ends in a line end
    int status = 0;       // 0, or 2 for an option the program does not know
};

// The window's own switches at the front of its arguments, which a desktop
// shortcut can keep on since there is no settings file
// (velmora --keep-language --subfolders FOLDER); `arg` is what follows them,
// the argument of the start (a folder, an option, or none). A folder of a
// switch's name is a folder.
struct WindowStart {
    core::RenameRules options;  // the switches given (ruleswitches.h)
    std::u16string arg;
};
WindowStart windowstart(const std::vector<std::u16string>& args);

// Nothing when the argument is for the window (a folder, or no option).
// `history` is where the history is kept, for the help.
std::optional<EntryAnswer> entryoption(std::u16string_view arg, std::u16string_view history);

}  // namespace app
