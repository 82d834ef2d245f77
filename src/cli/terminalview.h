// The terminal's side of the window's commands.
#pragma once

#include "app/journal.h"
#include "app/view.h"
#include "cli/commands.h"
#include "cli/output.h"
#include "cli/progressline.h"

#include <cstddef>
#include <string_view>

namespace cli {

// Shows no lists: the question is answered once, from --yes or the user, as
// ticking "ДА для всех" would; errors, renames and the progress of a long
// run are printed.
class TerminalView : public app::Prompter {
public:
    TerminalView(const Options& o, Output& out, Output& err) : line(out, err, o.quiet), o_(o), out_(out), err_(err) {}

    bool failed = false;    // a rename did not happen
    bool declined = false;  // the user, or nobody, said no
    int renames = 0;
    app::JournalWriter* journal = nullptr;  // where each rename is written down
    ProgressLine line;

    // Whether a run goes on after the step just done: the one place that
    // decides it. A journal that took no line stops it.
    bool goon() const;

    bool progress(std::size_t done, std::size_t total) override;
    bool ask(app::Question& q) override;
    // The window's message, which says why.
    void error(std::u16string_view text, const app::RenameFailure&) override;
    // The rename in hand is done and written down; a stop signal or a journal
    // that took no line ends the command here, before any index file.
    bool renamed(std::u16string_view folder, std::u16string_view from, std::u16string_view to) override;

    // The user's yes, asked on the terminal.
    bool confirmed(std::u16string_view prompt = u"Переименовать? (д/н) ");

private:
    const Options& o_;
    Output& out_;
    Output& err_;
};

}  // namespace cli
