/*
 * Reads the arguments into options and, unless that already gave an exit status, builds a Command
 * on those options and runs it.
 */
#include "cli/cli.h"

#include "cli/command.h"
#include "cli/commands.h"
#include "cli/output.h"

namespace cli {

int run(const std::vector<std::u16string>& args) {
    Options o;
    {
        Output out(platform::stream::out);
        Output err(platform::stream::err);
        if (const std::optional<int> status = readargs(args, o, out, err))
            return *status;
    }
    Command command(o);
    return command.run();
}

}  // namespace cli
