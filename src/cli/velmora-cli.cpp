// The command-line program's entry.
#include "cli.h"

#include "platform.h"

int main(int argc, char** argv) {
    platform::initargs(argc, argv);
    return cli::run(platform::arguments());
}
