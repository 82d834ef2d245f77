// The floor of a run of renames as a whole process: the subtitles s00000.srt
// ... of a folder renamed to f00000.srt ... (or back) in a bare loop of the
// same never-replacing renames velmora does, nothing listed, asked or written.
#include "platform/files.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

std::u16string name(const char* prefix, int i) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%s%05d.srt", prefix, i);
    return std::u16string(buf, buf + std::strlen(buf));
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3 || argc > 4 || (argc == 4 && std::strcmp(argv[3], "back") != 0)) {
        std::fputs("usage: bench_barerenames FOLDER PAIRS [back]\n", stderr);
        return 2;
    }
    const std::string folder = argv[1];
    if (platform::setcurdir(std::u16string(folder.begin(), folder.end())) != platform::success)
        return 2;
    const int pairs = std::atoi(argv[2]);
    const bool back = argc == 4;
    int failed = 0;
    for (int i = 0; i < pairs; ++i)
        failed += platform::movefile(name(back ? "f" : "s", i), name(back ? "s" : "f", i)) != platform::success;
    return failed ? 1 : 0;
}
