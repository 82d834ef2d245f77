// velmora-cli: the folder's two lists and the renames of all pairs in order,
// from a terminal or a script.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

namespace cli {

// The exit statuses.
enum Status { done = 0, failed = 1, usage = 2 };

struct Io {
    std::FILE* out;
    std::FILE* err;
    std::FILE* in;
    bool interactive;  // standard input is a terminal
};

int run(const std::vector<std::u16string>& args, const Io& io);

}  // namespace cli
