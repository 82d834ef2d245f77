// The command-line program's redirected input, where both systems work alike.
#include "platform/lineinput.h"

#include "platform/text.h"

#include <cstdio>

namespace platform {

bool readredirectedline(std::u16string& line) {
    std::string bytes;
    int c;
    while ((c = std::fgetc(stdin)) != EOF && c != '\n')
        bytes.push_back(static_cast<char>(c));
    if (c == EOF && bytes.empty())
        return false;
    if (!bytes.empty() && bytes.back() == '\r')
        bytes.pop_back();
    line = fromoutput(bytes);
    return true;
}

}  // namespace platform
