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
    failed = true;
    err_.name(text) << u"\n";
}

void TerminalView::printrename(const app::DoneRename& r) {
    ++renames;
    if (!o_.quiet) {
        if (planshown && !headed_ && out_.terminal())
            out_ << u"Переименовано:\n";
        headed_ = true;
        out_.name(r.from) << u" → ";
        out_.name(r.to) << u"\n";
    }
}

bool TerminalView::renamed(const app::DoneRename& r) {
    line.giveway();
    if (journal && !failed) {
        if (const platform::errcode code = journal->renamed(r); code != platform::success) {
            // A rename the journal does not know of could never be undone:
            // the session gives it back and stops.
            failed = journalfailed_ = true;
            err_ << u"velmora-cli: не удалось записать в журнал ";
            err_.name(*o_.journal) << u". " << app::reason(platform::kindoferror(code)) << u" Переименование ";
            err_.name(r.from) << u" → ";
            err_.name(r.to);
            return false;
        }
    }
    printrename(r);
    return true;
}

void TerminalView::givenback(const app::DoneRename& r, platform::errcode back) {
    if (!journalfailed_) {
        if (back != platform::success)
            return;  // still renamed, as its line says
        --renames;
        // An undo would know it by its identity; the mark says so at once.
        if (journal)
            (void)journal->undone(journal->run(), r);
        return;
    }
    journalfailed_ = false;
    if (back == platform::success) {
        err_ << u" в нём не отмечено и потому отменено; дальше не переименовываю.\n";
        return;
    }
    err_ << u" в нём не отмечено, и вернуть имя ";
    err_.name(r.from) << u" не удалось. " << app::reason(platform::kindoferror(back)) << u" Дальше не переименовываю.\n";
    printrename(r);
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
        if (!platform::readline(answer))
            break;
        answer.erase(0, answer.find_first_not_of(u" \t"));
        answer.erase(answer.find_last_not_of(u" \t") + 1);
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
