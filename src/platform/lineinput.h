// What the console sources of the platform layer share; internal to them.
#pragma once

#include <string>

namespace platform {

// One line of standard input read as bytes (redirected from a file or a
// pipe), UTF-8 turned into text as fromoutput() does, its line end dropped;
// false at the end of the input.
bool readredirectedline(std::u16string& line);

}  // namespace platform
