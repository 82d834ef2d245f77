#include "cli/terminalview.h"

#include "app/failreason.h"
#include "platform/console.h"
#include "platform/errors.h"
#include "platform/files.h"
#include "platform/process.h"

#include <string>

namespace cli {

bool TerminalView::goon() const { return !failed && platform::stopsignal() == 0; }

bool TerminalView::progress(std::size_t done, std::size_t total) {
    line.show(done, total);
    return goon();
}

bool TerminalView::ask(app::Question& q) {
    // A stop asked for before the first rename: nothing is renamed.
    if (platform::stopsignal() != 0) {
        declined = true;
        return false;
    }
    // Both names were given for one pair: that is the answer.
    if (o_.command->answered || o_.yes || confirmed()) {
        q.checkboxticked = true;
        return true;
    }
    declined = true;
    return false;
}

void TerminalView::error(std::u16string_view text, const app::RenameFailure&) {
    line.giveway();
    failed = true;
    err_.name(text) << u"\n";
}

bool TerminalView::renamed(std::u16string_view folder, std::u16string_view from, std::u16string_view to) {
    ++renames;
    line.giveway();
    if (journal && !failed) {
        // The file's identity as it is now, under its new name in the
        // current folder, for an undo to know it by.
        const app::DoneRename done{std::u16string(folder), std::u16string(from), std::u16string(to),
                                   platform::fileid(to)};
        if (const platform::errcode code = journal->renamed(done); code != platform::success) {
            // A rename the journal does not know of could never be undone:
            // the file gets its name back at once (never over another file),
            // and nothing more is renamed.
            failed = true;
            err_ << u"velmora-cli: не удалось записать в журнал ";
            err_.name(*o_.journal) << u". " << app::reason(platform::kindoferror(code)) << u" Переименование ";
            err_.name(from) << u" → ";
            err_.name(to);
            if (const platform::errcode back = platform::movefile(to, from); back == platform::success) {
                --renames;
                err_ << u" в нём не отмечено и потому отменено; дальше не переименовываю.\n";
                return false;
            } else {
                err_ << u" в нём не отмечено, и вернуть имя ";
                err_.name(from) << u" не удалось. " << app::reason(platform::kindoferror(back))
                                << u" Дальше не переименовываю.\n";
            }
        }
    }
    if (!o_.quiet) {
        out_.name(from) << u" → ";
        out_.name(to) << u"\n";
    }
    return goon();
}

bool TerminalView::confirmed(std::u16string_view prompt) {
    if (!platform::isterminal(platform::stream::in)) {
        err_ << u"velmora-cli: спросить некого (ввод не терминал), ничего не переименовано; "
                u"--yes переименует без вопроса\n";
        return false;
    }
    for (;;) {
        out_ << prompt;
        out_.flush();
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
