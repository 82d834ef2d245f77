// Makes the benchmarks' folder of 100,000 entries where a whole-program
// measurement can use it.
#include "benchfolder.h"

#include <cstdio>
#include <filesystem>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fputs("usage: bench_makefolder EMPTY-FOLDER\n", stderr);
        return 2;
    }
    benchfolder::fill(argv[1], 50000);
    return 0;
}
