// A folder that is slow to work with, for the tests of long runs and slow
// listings: the test program's own renameat2 and getdents64, which the
// platform calls, do the test's bidding before they hand over to the
// system's.
#pragma once

#include <functional>

namespace slowfolder {

// Each rename from now on waits this long first; 0 for full speed.
void renamewait(unsigned milliseconds);
// Runs while the folder is being read; nothing when empty.
void duringlisting(std::function<void()> what);

}  // namespace slowfolder
