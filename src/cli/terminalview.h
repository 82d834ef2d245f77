// The terminal's side of a session.
#pragma once

#include "app/journal.h"
#include "app/session.h"
#include "cli/commands.h"
#include "cli/output.h"
#include "cli/progressline.h"

#include <cstddef>
#include <string_view>

namespace cli {

// The terminal's side of a session: the question is answered once, from
// --yes or the user, for every pair; errors, renames and the progress of a
// long run are printed. As a recorder it writes each rename into the journal
// beforehand and prints it.
class TerminalView : public app::SessionView, public app::Recorder {
public:
    TerminalView(const Options& o, Output& out, Output& err) : line(out, err, o.quiet), o_(o), out_(out), err_(err) {}

    bool failed = false;    // a rename did not happen
    bool journalfailed = false;  // because the journal took no intents, as said
    bool declined = false;  // the user, or nobody, said no
    int renames = 0;
    // The plan went to the terminal before the question: on a terminal the
    // renames done get a heading of their own, so that the two lists are
    // not taken for one.
    bool planshown = false;
    app::JournalWriter* journal = nullptr;  // where each rename is written down
    ProgressLine line;

    // Whether a run goes on after the step just done: the one place that
    // decides it. A journal that took no line stops it.
    bool goon() override;

    bool progress(std::size_t done, std::size_t total) override;
    Answer ask(const core::RenamePlan& plan, std::u16string_view index, bool inrun) override;
    // The session's message, which says why.
    void error(std::u16string_view text, const app::RenameFailure&) override;
    // The batch's intents are written down and synced, or the batch is
    // refused when the journal takes them not.
    bool intend(const std::vector<app::DoneRename>& batch) override;
    // The next batch's intents are written and synced meanwhile.
    void ahead(const std::vector<app::DoneRename>& batch) override;
    bool renamed(const app::DoneRename& r) override;
    // A .sub whose index file could not follow, given back: no longer done.
    void givenback(const app::DoneRename& r, platform::errcode back) override;

    // The user's yes, asked on the terminal (stderr, so that the question
    // is seen when stdout goes to a file).
    bool confirmed(std::u16string_view prompt = u"Переименовать? (д/н) ");

private:
    void printrename(const app::DoneRename& r);

    bool headed_ = false;  // the renames' heading is out
    const Options& o_;
    Output& out_;
    Output& err_;
};

}  // namespace cli
