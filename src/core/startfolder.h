// Which folder the program starts in, and what the folder box then shows.
#pragma once

#include "platform/datafiles.h"

#include <string>
#include <string_view>
#include <vector>

namespace core {

// The start step's outcome: what the folder box is to show, its text and its
// drop-down list (the window's own state of the box is app::FolderBox).
struct StartBox {
    std::u16string text;
    std::vector<std::u16string> list;
};

// The folder of the executable, ending in the separator.
std::u16string exefolder();

// Where the history is kept. A copy run from a folder of its own (the tree
// build, the portable zip) keeps it beside the executable while that folder
// can be written, so that it carries its history along; an installed one
// (the packaged build) never writes into the system's folder. Otherwise, and
// always for the installed one, velmora/velmora.cnf in the user's config
// folder. Empty when there is neither, and then nothing is remembered. The
// build says which place is its own (app::historyplace).
enum class HistoryPlace { besideprogram, userconfig };
std::u16string historypath(std::u16string_view exedir, HistoryPlace place);

// The command-line argument if it names a folder (and it goes into the
// history), else the most recent remembered folder that exists, else the
// folder the program was started in. Binds `historyfile` to historypath.
// The box's text always names the folder it leaves current: the remembered
// folder that was entered, else the current folder's full path (after an
// argument, with no history, or when the remembered one was not entered).
StartBox startfolder(std::u16string_view arg, std::u16string_view exedir, HistoryPlace place,
                     platform::RecordFile& historyfile);

}  // namespace core
