// velmora-cli's commands and options, in one table: what each command
// takes, how many operands, what runs it and what --help says of it. The
// command line is read against it, with one way to report a usage error.
#pragma once

#include "cli/output.h"
#include "core/rules.h"

#include <cstddef>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace cli {

class Command;
struct CommandEntry;

// The command line as read.
struct Options {
    const CommandEntry* command = nullptr;
    std::vector<std::u16string> operands;
    bool filmassubs = false;
    bool yes = false;
    bool asjson = false;
    bool quiet = false;
    bool all = false;
    bool byepisode = false;
    core::RenameRules rules;  // its switches; the direction is --film-as-subs
    std::optional<std::u16string> journal;
    std::optional<std::u16string> skiprun;
};

enum class Opt { none, json, yes, quiet, filmassubs, journal, skiprun, all, byepisode, keeplanguage, subfolders };

// One form of a command as --help shows it.
struct Usage {
    std::vector<Opt> shown;             // in brackets, in this order
    Opt form = Opt::none;               // the option that makes this form, shown bare
    std::u16string_view operands;       // a line end first: on a line of their own, under the options
    std::u16string_view help;           // its lines
};

struct CommandEntry {
    std::u16string_view name;
    std::vector<Usage> usages;          // what it takes is what they show
    std::size_t least, most;            // operands
    std::u16string_view wrongcount;     // the usage error for another number of them
    bool renames = false;               // renames files: a stop signal waits for the rename in hand
    bool folder = false;                // reads a folder (its last operand, if given) first
    bool answered = false;              // its operands say what to rename: nothing is asked
    bool journaloperand = false;        // its operand is the journal
    int (Command::*handler)() = nullptr;

    bool takes(Opt o) const;
};

// Reads the arguments after the program's name into `o`. The status to end
// with now (after --help, --version or a usage error, each written out), or
// nothing when the command is to run.
std::optional<int> readargs(const std::vector<std::u16string>& args, Options& o, Output& out, Output& err);

// The one way a usage error is told: why, then a name (as it is, escaped on
// a terminal), then where to read how it goes.
int usageerror(Output& err, std::u16string_view why, std::u16string_view name = {});

}  // namespace cli
