// The command-line program's entry.
#include "cli/cli.h"

#include "platform/console.h"
#include "platform/process.h"

int main(int argc, char** argv) {
    platform::initargs(argc, argv);
    const int status = cli::run(platform::arguments());
    // Out before the program ends, not from a destructor at its exit.
    platform::flush(platform::stream::out);
    platform::flush(platform::stream::err);
    return status;
}
