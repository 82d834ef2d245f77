// velmora-cli: the folder's two lists and the renames of a session,
// from a terminal or a script.
#pragma once

#include <string>
#include <vector>

namespace cli {

// The exit statuses.
enum Status { done = 0, failed = 1, usage = 2 };

// Runs one command line (the arguments after the program's name).
int run(const std::vector<std::u16string>& args);

}  // namespace cli
