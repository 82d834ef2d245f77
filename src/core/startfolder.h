// Which folder the program starts in, and what the folder box then shows.
#pragma once

#include "platform.h"

#include <string>
#include <string_view>
#include <vector>

namespace core {

struct FolderBox {
    std::u16string text;
    std::vector<std::u16string> list;
};

// The folder of the executable, ending in the separator.
std::u16string exefolder();

// The command-line argument if it names a folder (and it goes into the
// history), else the most recent remembered folder that exists, else the
// folder the program was started in. Binds `historyfile` beside the executable.
FolderBox startfolder(std::u16string_view arg, std::u16string_view exedir,
                      platform::RecordFile& historyfile);

}  // namespace core
