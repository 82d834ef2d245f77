// Renames that take their time, for the tests of long runs: the test
// program's own renameat2, which the platform's rename calls, waits before it
// hands over to the system's.
#pragma once

namespace slowrenames {

// Each rename from now on waits this long first; 0 for full speed.
void wait(unsigned milliseconds);

}  // namespace slowrenames
