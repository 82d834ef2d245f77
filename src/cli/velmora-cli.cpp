// The command-line program's entry.
#include "cli/cli.h"

#include "platform/console.h"
#include "platform/process.h"

#include <new>

int main(int argc, char** argv) {
    platform::initargs(argc, argv);
    int status = 2;
    // Out of memory is said and ends the command as an error, not as an
    // abort that loses what was still to be written out.
    try {
        status = cli::run(platform::arguments());
    } catch (const std::bad_alloc&) {
        platform::flush(platform::stream::out);
        platform::writetext(platform::stream::err, u"velmora-cli: не хватило памяти\n");
    }
    // Out before the program ends, not from a destructor at its exit.
    platform::flush(platform::stream::out);
    platform::flush(platform::stream::err);
    return status;
}
