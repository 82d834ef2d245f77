// One command of velmora-cli run on a session, with what it
// prints; commands.h says which of these runs each command.
#pragma once

#include "app/journal.h"
#include "app/plan.h"
#include "app/session.h"
#include "cli/commands.h"
#include "cli/output.h"
#include "cli/terminalview.h"
#include "core/filenames.h"
#include "core/listing.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace cli {

class Command {
public:
    explicit Command(const Options& options)
        : o_(options), out_(platform::stream::out), err_(platform::stream::err), view_(o_, out_, err_), session_(view_),
          // A run's identifier is drawn only where the journal may be written.
          journal_(o_.command->renames ? app::newrunid() : std::u16string()) {
        session_.record(view_);
    }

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
    // The journal opened for writing and held against other writers; a
    // status when either failed.
    std::optional<int> openjournal();
    // How long a second writer of a journal waits for the first.
    static constexpr unsigned journalwaitms = 3000;
    // The folder entered and listed; a status when that failed.
    std::optional<int> listfolder();
    // --skip-run: the run is set aside for good, no file touched.
    int skiprun(app::Journal& journal);
    void printplan(const std::vector<app::PlanStep>& steps, Output& to);
    // The journal's lines kept, written at the command's end; a line that
    // cannot be written is said, unless the run stopped for its journal
    // already and said so.
    void flushjournal();
    int finish();

    // list's plain form: the names written out as their bytes, no session's
    // lists made of them.
    bool bytelisting() const;
    int listbytes();

    const core::FileNames& films() const { return session_.films().items; }
    const core::FileNames& subtitles() const { return session_.subtitles().items; }

    const Options& o_;
    Output out_;
    Output err_;
    TerminalView view_;
    app::Session session_;
    app::JournalWriter journal_;
    core::FolderBytes bytes_;
    std::u16string leaveoutname_;  // the journal, when a command leaves it out
    platform::FileId leaveout_;
};

}  // namespace cli
