/*
 * Answers a rename session's callbacks for the terminal: it settles whether the plan goes ahead,
 * has the journal take a batch's intents before its renames, then confirms and prints each rename
 * done. The public flags carry the outcome between calls, and while failed is set no more intents
 * are taken. Errors and finished renames make the progress line give way before they print.
 */
#include "cli/terminalview.h"

#include "app/failreason.h"
#include "platform/console.h"
#include "platform/errors.h"
#include "platform/files.h"
#include "platform/process.h"

#include <string>

namespace cli {

bool TerminalView::goon() { return !failed && platform::stopsignal() == 0; }

bool TerminalView::progress(std::size_t done, std::size_t total) {
    line.show(done, total);
    return goon();
}

// The conditions are tried left to right, so confirmed() is not called for an answered command or
// under --yes, and both work without a terminal on stdin.
app::SessionView::Answer TerminalView::ask(const core::RenamePlan&, std::u16string_view, bool) {
    // A stop asked for before the first rename: nothing is renamed.
    if (platform::stopsignal() != 0) {
        declined = true;
        return Answer::no;
    }
    // Both names were given for one pair: that is the answer; one answer
    // serves every pair.
    if (o_.command->answered || o_.yes || confirmed())
        return Answer::all;
    declined = true;
    return Answer::no;
}

void TerminalView::error(std::u16string_view text, const app::RenameFailure&) {
    line.giveway();
    // From here goon() and intend() return false.
    failed = true;
    err_.name(text) << u"\n";
}

void TerminalView::printrename(const app::DoneRename& r) {
    // Counted under --quiet too; givenback() takes it off again.
    ++renames;
    if (!o_.quiet) {
        if (planshown && !headed_ && out_.terminal())
            out_ << u"Переименовано:\n";
        // Set at the first rename printed, heading or not, so that no heading can turn up in
        // mid-list.
        headed_ = true;
        out_.names(r.from, u" → ", r.to, u"\n");
    }
}

bool TerminalView::intend(const std::vector<app::DoneRename>& batch) {
    // With no journal a batch passes unless a rename has failed; after a failure the journal is
    // not touched.
    if (!journal || failed)
        return !failed;
    if (const platform::errcode code = journal->intend(batch); code != platform::success) {
        // Nothing is renamed that the journal does not know of beforehand.
        line.giveway();
        // The message below reads the path from the options, so they must hold one whenever
        // journal is set.
        failed = journalfailed = true;
        err_ << u"velmora-cli: не удалось записать в журнал ";
        err_.name(*o_.journal) << u". " << app::reason(platform::kindoferror(code))
                               << u" Дальше не переименовываю.\n";
        return false;
    }
    return true;
}

void TerminalView::ahead(const std::vector<app::DoneRename>& batch) {
    if (journal && !failed)
        journal->ahead(batch);
}

bool TerminalView::renamed(const app::DoneRename& r) {
    line.giveway();
    if (journal)
        journal->confirm(r);
    printrename(r);
    return true;
}

void TerminalView::givenback(const app::DoneRename& r, platform::errcode back) {
    if (back != platform::success)
        return;  // still renamed, as its line says
    --renames;
    // Back under its old name, its intent reads as never done.
    if (journal)
        journal->forget(r);
}

bool TerminalView::confirmed(std::u16string_view prompt) {
    if (!platform::isterminal(platform::stream::in)) {
        err_ << u"velmora-cli: спросить некого (ввод не терминал), ничего не переименовано; "
                u"--yes переименует без вопроса\n";
        return false;
    }
    for (;;) {
        err_ << prompt;
        err_.flush();
        std::u16string answer;
        // With no line to read, the loop ends as a no instead of asking for ever.
        if (!platform::readline(answer))
            break;
        // For blanks only, npos erases everything and npos + 1 wraps to 0 in the next line; the
        // empty answer matches neither list, so the question comes again.
        answer.erase(0, answer.find_first_not_of(u" \t"));
        answer.erase(answer.find_last_not_of(u" \t") + 1);
        // Both alphabets' capitals here lie 32 below their small letters: Д, 0x0414, becomes д,
        // 0x0434.
        for (auto& c : answer) {
            if (c >= u'A' && c <= u'Z')
                c = static_cast<char16_t>(c + 32);
            else if (c >= u'А' && c <= u'Я')
                c = static_cast<char16_t>(c + 32);
        }
        if (answer == u"д" || answer == u"да" || answer == u"y" || answer == u"yes")
            return true;
        if (answer == u"н" || answer == u"нет" || answer == u"n" || answer == u"no")
            break;
    }
    err_ << u"velmora-cli: ничего не переименовано\n";
    return false;
}

}  // namespace cli
