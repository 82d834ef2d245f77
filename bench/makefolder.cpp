// Makes a benchmark folder where a whole-program measurement can use it:
// 50,000 films and as many subtitles unless told otherwise.
#include "benchfolder.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

int main(int argc, char** argv) {
    if (argc < 2 || argc > 4 || (argc == 4 && std::strcmp(argv[3], "long") != 0)) {
        std::fputs("usage: bench_makefolder EMPTY-FOLDER [FILMS [long]]\n", stderr);
        return 2;
    }
    const int films = argc > 2 ? std::atoi(argv[2]) : 50000;
    benchfolder::fill(argv[1], films, argc == 4 ? benchfolder::Shape::longbeginning : benchfolder::Shape::mixed);
    return 0;
}
