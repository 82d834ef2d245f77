// Why a file operation failed, in the plain Russian of the program's
// messages; one table for the windows and velmora-cli alike.
#pragma once

#include "platform/errors.h"

#include <string>
#include <string_view>

namespace app {

// One sentence, capitalised and ending in a full stop. Where the system
// names no cause the program can tell the user (the file is in use, or the
// code means nothing to it), the old guess: "Наверное, файл чем-то открыт."
std::u16string_view reason(platform::errorkind kind);

// The message of a failed rename: "Не удалось переименовать " + the old
// name + "." and the reason; a name taken is named, since the user sees the
// old name only. Both names shown().
std::u16string renameerror(std::u16string_view oldname, std::u16string_view newname, platform::errorkind kind);

// The message of a .sub whose index file could not follow it: the
// subtitle, the index file and its new name, and the reason.
std::u16string indexerror(std::u16string_view subtitle, std::u16string_view index, std::u16string_view newindex,
                          platform::errorkind kind);

// The message of a folder that is there but cannot be entered:
// "Не удалось перейти в каталог " + the folder (shown()) + "." and the reason.
std::u16string entererror(std::u16string_view folder, platform::errorkind kind);
// A folder too big to list in the memory there is, or to line up by its
// episodes.
std::u16string nomemoryerror(std::u16string_view folder);
std::u16string episodesnomemoryerror(std::u16string_view folder);

}  // namespace app
