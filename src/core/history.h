// The folder history "velmora.cnf" beside the executable: records of 256
// bytes, a length byte and up to 255 bytes of a path in the ANSI code page,
// the most recently added folder first.
#pragma once

#include "platform/datafiles.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace core {

inline constexpr std::size_t recordsize = 256;
inline constexpr std::size_t maxpathbytes = 255;
inline constexpr std::u16string_view historyname = u"velmora.cnf";
// How long addtohistory waits for another copy that is adding, in milliseconds.
inline constexpr unsigned historylockwait = 1000;

// A text as it comes back from the code page and the 255-byte cut: the form
// in which a folder is stored.
std::u16string ansislot(std::u16string_view text);

// Appends the stored folders that still exist to `folders`; false when the
// file could not be opened (missing, read-only, not a file).
bool loadhistory(platform::RecordFile& historyfile, std::vector<std::u16string>& folders);

// Puts the folder in front unless its stored form is there already, in which
// case the file stays byte for byte. The read and the rewrite hold the file
// against other copies. Failures are not reported.
void addtohistory(platform::RecordFile& historyfile, std::u16string_view folder);

}  // namespace core
