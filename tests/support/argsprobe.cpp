// Started by the Windows tests with a command line of their choosing: prints
// the window's first argument, then the command-line program's arguments,
// one a line.
#include "platform/process.h"
#include "platform/text.h"

#include <cstdio>

int main(int argc, char** argv) {
    platform::initargs(argc, argv);
    std::string out = platform::tooutput(platform::firstarg()) + "\n";
    for (const auto& arg : platform::arguments())
        out += platform::tooutput(arg) + "\n";
    std::fwrite(out.data(), 1, out.size(), stdout);
    return 0;
}
