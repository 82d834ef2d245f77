// One command of velmora-cli run on the window's commands, with what it
// prints; commands.h says which of these runs each command.
#pragma once

#include "app/journal.h"
#include "app/plan.h"
#include "app/window.h"
#include "cli/commands.h"
#include "cli/output.h"
#include "cli/terminalview.h"
#include "core/filenames.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace cli {

class Command {
public:
    explicit Command(const Options& options)
        : o_(options), out_(platform::stream::out), err_(platform::stream::err), view_(o_, out_, err_), window_(view_) {}

    int run();

    // The handlers of the commands.
    int list();
    int plan();
    int renameall();
    int renameone();
    int undo();

private:
    // A command that a signal stopped: what was done is reported, and the
    // status says which signal.
    int stoppedby(int sig);
    int journalerror(std::u16string_view what, platform::errcode code);
    // The folder entered and listed; a status when that failed.
    std::optional<int> listfolder();
    // --skip-run: the run is set aside for good, no file touched.
    int skiprun(app::Journal& journal);
    void printplan(const std::vector<app::PlanStep>& steps);
    int finish();

    const core::FileNames& films() const { return window_.films().items; }
    const core::FileNames& subtitles() const { return window_.subtitles().items; }

    const Options& o_;
    Output out_;
    Output err_;
    TerminalView view_;
    app::Window window_;
    app::JournalWriter journal_;
};

}  // namespace cli
