/*
 * Carries one checked command line from its options to an exit status. run() sets up the signals,
 * has listfolder() fill the lists and then calls the handler that the command table names.
 * listfolder() deals with the journal first, enters the folder next and lists last, and that order
 * matters. list and plan print without renaming; the renaming handlers act through the session,
 * flush the journal and let finish() choose the status; undo works from the journal instead of a
 * listing. The handlers read the counts and flags of the shared view to decide what to report.
 */
#include "cli/command.h"

#include "app/failreason.h"
#include "app/progress.h"
#include "cli/cli.h"
#include "platform/console.h"
#include "platform/datafiles.h"
#include "platform/errors.h"
#include "platform/files.h"
#include "platform/process.h"
#include "text/json.h"

#include <algorithm>
#include <string>

namespace cli {

namespace {

// Trailing separators are dropped but one character is kept, so "logs/a.jsonl/" gives "a.jsonl"
// and "/" gives an empty name. Where the separator is not a slash, a colon cuts too: "C:a.jsonl"
// gives "a.jsonl".
std::u16string lastname(std::u16string_view path) {
    while (path.size() > 1 && (path.back() == u'/' || path.back() == platform::pathseparator()))
        path.remove_suffix(1);
    const auto cut = path.find_last_of(platform::pathseparator() == u'/' ? u"/" : u"/\\:");
    return std::u16string(cut == std::u16string_view::npos ? path : path.substr(cut + 1));
}

// The status of a command that a signal stopped.
int signalstatus(int sig) { return 128 + sig; }

std::u16string_view signalname(int sig) {
    switch (sig) {
    case 1: return u"SIGHUP";
    case 2: return u"SIGINT";
    case 15: return u"SIGTERM";
    default: return u"сигнал";
    }
}

}  // namespace

// undo has no folder to list, so it goes from the signal setup straight to its handler and opens
// the journal itself. For the others a status from listfolder() ends the command before its
// handler runs.
int Command::run() {
    // Renames and undos stop between two renames, never inside one. The
    // way back is the journal: the session keeps no copy of the renames.
    if (o_.command->renames) {
        platform::catchstops();
        session_.forgetrenames();
    }
    if (o_.command->folder)
        if (const std::optional<int> status = listfolder())
            return *status;
    return (this->*o_.command->handler)();
}

std::optional<int> Command::listfolder() {
    // An operand beyond the least count is the folder. rename needs two, so in "rename a.mkv b.srt
    // films" the third is the folder; with two the folder stays empty and the current directory is
    // listed.
    const std::u16string folder = o_.operands.size() > o_.command->least ? o_.operands.back() : u"";
    // The journal opens before the folder is entered, so that a relative
    // path counts from where the command was given. It is never one of
    // the files renamed: the listing leaves it out by its identity, and
    // plan, which writes nothing, leaves out the same file.
    if (o_.journal && !o_.command->renames) {
        // plan asks only for the identity and neither opens nor locks the journal. When no
        // identity is known nothing is left out, and that is not an error.
        if (const platform::FileId id = platform::fileid(*o_.journal, true); id.known) {
            leaveoutname_ = lastname(*o_.journal);
            leaveout_ = id;
            session_.leaveout(leaveoutname_, id);
        }
    } else if (o_.journal) {
        if (const std::optional<int> status = openjournal())
            return status;
        view_.journal = &journal_;
        leaveoutname_ = lastname(*o_.journal);
        leaveout_ = journal_.id();
        session_.leaveout(leaveoutname_, leaveout_);
    }
    if (!folder.empty() && platform::setcurdir(folder) != platform::success) {
        err_ << u"velmora-cli: не удалось открыть каталог ";
        err_.name(folder) << u"\n";
        return usage;
    }
    // The direction is set afresh from --film-as-subs. The rules must reach the session before the
    // listing, as the byte listing below reads them back from it.
    core::RenameRules rules = o_.rules;
    rules.direction = o_.filmassubs ? core::Direction::filmassubs : core::Direction::subsasfilm;
    session_.setrules(rules);
    platform::errcode listed;
    // In this branch the session's lists are not filled, so films() and subtitles() are of no use
    // afterwards; listbytes() reads bytes_ instead.
    if (bytelisting()) {
        bytes_ = core::readfolderbytes(session_.rules(), leaveout_.known ? &leaveoutname_ : nullptr, leaveout_);
        listed = bytes_.error;
    } else {
        session_.list();  // the history and the start folder are the window's
        listed = session_.listerror();
    }
    if (listed != platform::success) {
        err_ << u"velmora-cli: не удалось прочитать каталог ";
        err_.name(folder.empty() ? platform::getcurdir() : folder) << u"\n";
        return usage;
    }
    // Works on the lists just made, so it has to follow list(). bytelisting() is false under
    // --by-episode, so the session's lists were the ones filled.
    if (o_.byepisode)
        session_.byepisode();
    return std::nullopt;
}

int Command::stoppedby(int sig) {
    err_ << u"velmora-cli: остановлено (" << signalname(sig) << u")\n";
    return signalstatus(sig);
}

int Command::journalerror(std::u16string_view what, platform::errcode code) {
    err_ << u"velmora-cli: не удалось " << what << u" журнал ";
    err_.name(*o_.journal) << u". " << app::reason(platform::kindoferror(code)) << u"\n";
    return usage;
}

// Called before any file is renamed or given back, so a status from here means nothing was
// touched. journal_ stays open for the handlers, and flushjournal() tells by isopen() whether
// there is one.
std::optional<int> Command::openjournal() {
    if (const platform::errcode code = journal_.open(*o_.journal); code != platform::success)
        return journalerror(u"записать", code);
    // One writer at a time: another run or undo of this journal is given a
    // few seconds to end, and then this one stops before touching anything.
    if (const platform::errcode code = journal_.lock(journalwaitms); code != platform::success) {
        err_ << u"velmora-cli: журналом ";
        err_.name(*o_.journal) << u" занят другой velmora-cli (переименование или отмена); ничего не тронуто\n";
        return usage;
    }
    return std::nullopt;
}

// Nothing is given back until the journal has been read under the lock, parsed without damage, the
// chosen runs' identities checked and the question, if any, answered. Each earlier exit leaves the
// files as they were.
int Command::undo() {
    std::string bytes;
    // This first read makes an unreadable journal fail before it is opened for writing. Its bytes
    // are replaced by the second read, made under the lock.
    if (const platform::errcode code = platform::readwhole(*o_.journal, bytes); code != platform::success)
        return journalerror(u"прочитать", code);
    // Read again once it is held: what another writer did meanwhile counts.
    if (const std::optional<int> status = openjournal())
        return *status;
    if (const platform::errcode code = platform::readwhole(*o_.journal, bytes); code != platform::success)
        return journalerror(u"прочитать", code);
    app::Journal journal;
    // Damage stops the whole undo, while torn lines are only reported below and skipped.
    if (const auto damage = app::readjournal(bytes, journal)) {
        err_ << u"velmora-cli: журнал ";
        err_.name(*o_.journal) << u" испорчен, строка " << std::to_string(damage->line) << u": ";
        err_.name(damage->why) << u"; ничего не тронуто\n";
        return usage;
    }
    for (const std::size_t line : journal.torn) {
        err_ << u"velmora-cli: журнал ";
        err_.name(*o_.journal) << u", строка " << std::to_string(line)
                               << u": запись оборвана (сбой или полный диск), пропускаю её\n";
    }
    if (o_.skiprun)
        return skiprun(journal);
    const std::vector<app::JournalRun*> runs = app::runstoundo(journal, o_.all);
    if (const auto damage = app::checkidentities(runs)) {
        err_ << u"velmora-cli: журнал ";
        err_.name(*o_.journal) << u" испорчен, строка " << std::to_string(damage->line) << u": ";
        err_.name(damage->why) << u"; ничего не тронуто\n";
        return usage;
    }
    if (runs.empty()) {
        if (!o_.quiet)
            out_ << u"Отменять нечего.\n";
        return done;
    }
    // As with rename-all: what will be given back is part of the question.
    const bool listed = !o_.yes;
    if (listed) {
        Batch b(err_);
        b << u"Будут возвращены прежние имена:\n";
        // Shown from the last rename to the first within a run. The index is tested before it is
        // lowered, so a left() of 3 visits 2, 1, 0 and ends without the unsigned value wrapping
        // round.
        for (const app::JournalRun* run : runs)
            for (std::size_t k = run->left(); k-- > 0;) {
                const app::DoneRename& r = run->renames[k];
                if (!app::isdone(r))
                    continue;
                b.name(app::inside(r.folder, r.to)) << u" -> ";
                b.name(r.from) << u"\n";
            }
    }
    bool headed = false;
    // A refusal gives failed. A stop signal during the question also ends up here and must give
    // its own status instead, such as 130 for SIGINT.
    if (!o_.yes && !view_.confirmed(u"Вернуть прежние имена? (д/н) "))
        return platform::stopsignal() ? stoppedby(platform::stopsignal()) : failed;
    // total is counted with the same isdone() test as the list above. Counting entries that were
    // not done would keep given from ever reaching it.
    std::size_t total = 0, given = 0;
    for (const app::JournalRun* run : runs)
        for (std::size_t k = 0; k < run->left(); ++k)
            total += app::isdone(run->renames[k]) ? 1 : 0;
    view_.line.start();
    const app::JournalUndo result = app::undoruns(
        runs, journal_,
        [&](const app::DoneRename& r) {
            if (!o_.quiet) {
                view_.line.giveway();
                if (listed && !headed && out_.terminal())
                    out_ << u"Возвращены прежние имена:\n";
                headed = true;
                out_.name(app::inside(r.folder, r.to)) << u" → ";
                out_.name(r.from) << u"\n";
            }
            // A stop signal: the rename in hand is back and marked.
            return view_.progress(++given, total);
        },
        o_.all);
    view_.line.end();
    for (const app::RunFailure& f : result.failures) {
        err_.name(app::undoerrortext(f.failure)) << u"\n";
        err_ << u"velmora-cli: запуск ";
        err_.name(f.run) << u" не отменён до конца; если его файлы уже не вернуть, «velmora-cli undo "
                            u"--skip-run ";
        err_.name(f.run) << u" ";
        err_.name(*o_.journal) << u"» отложит его, и undo пойдёт к запускам раньше\n";
    }
    for (const std::u16string& run : result.blocked) {
        err_ << u"velmora-cli: запуск ";
        err_.name(run) << u" не тронут: он касается тех же файлов\n";
    }
    if (result.writeerror != platform::success) {
        err_ << u"velmora-cli: не удалось отметить отмену в журнале ";
        err_.name(*o_.journal) << u". " << app::reason(platform::kindoferror(result.writeerror))
                               << u" Дальше не отменяю, а следующий undo узнает уже возвращённое.\n";
    }
    // After a failed run or a stop the count is printed even under --quiet, since the user has to
    // know how much was given back.
    if (!o_.quiet || !result.failures.empty() || result.stopped)
        out_ << u"Возвращено имён: " << app::grouped(result.undone) << u"\n";
    // Tested before the failures, so a stopped undo answers with the signal's status even if some
    // run failed too.
    if (result.stopped)
        return stoppedby(platform::stopsignal());
    if (!result.failures.empty() || result.writeerror != platform::success)
        return failed;
    return done;
}

// Called from undo() with the journal already locked and parsed. The run is looked up in that
// parsed copy, and the mark is then written to the journal itself.
int Command::skiprun(app::Journal& journal) {
    app::JournalRun* run = app::findrun(journal, *o_.skiprun);
    if (!run) {
        err_ << u"velmora-cli: в журнале ";
        err_.name(*o_.journal) << u" нет запуска ";
        err_.name(*o_.skiprun) << u"\n";
        return usage;
    }
    // Setting a run aside twice is not an error: the second call finds the mark, writes nothing
    // and returns done.
    if (run->left() == 0 || run->setaside) {
        if (!o_.quiet)
            out_ << u"Запуск уже отменён или отложен.\n";
        return done;
    }
    if (const platform::errcode code = journal_.setaside(run->id); code != platform::success)
        return journalerror(u"записать", code);
    if (!o_.quiet) {
        out_ << u"Запуск ";
        out_.name(run->id) << u" отложен; его файлы (" << app::grouped(run->left())
                           << u") остаются под новыми именами.\n";
    }
    return done;
}

// Asked twice, by listfolder() to choose what to read and by list() to choose what to print, and
// the two answers must agree. They do because it depends on the options alone, which are const
// here.
bool Command::bytelisting() const {
    return o_.command->handler == &Command::list && !o_.asjson && !o_.byepisode && o_.rules.original();
}

int Command::listbytes() {
    const core::ByteNames& films = bytes_.films;
    const core::ByteNames& subtitles = bytes_.subtitles;
    const std::size_t rows = std::max(films.size(), subtitles.size());
    if (out_.terminal()) {
        // On a terminal the two columns line up, the names escaped as they
        // show, which takes their text.
        std::vector<std::u16string> shown;
        std::size_t width = 0;
        std::u16string name;
        for (std::size_t k = 0; k < films.size(); ++k) {
            platform::namefrombytes(films[k], name);
            shown.push_back(Output::visible(name));
            width = std::max(width, Output::columns(shown.back()));
        }
        std::u16string block;
        for (std::size_t k = 0; k < rows; ++k) {
            const std::size_t start = block.size();
            if (k < shown.size())
                block += shown[k];
            if (k < subtitles.size()) {
                // Pads the film to the widest one plus two. With a width of 10 and a film of 7
                // columns, 3 + 2 = 5 spaces put the subtitle 12 columns in; a row without a film
                // gets all 12 spaces.
                block.append(width - Output::columns(std::u16string_view(block).substr(start)) + 2, u' ');
                platform::namefrombytes(subtitles[k], name);
                block += Output::visible(name);
            }
            block += u'\n';
            // 32768 UTF-16 units, tested after a whole row, so that no row is split between two
            // writes.
            if (block.size() >= std::size_t{1} << 15) {
                out_.control(block);
                block.clear();
            }
        }
        out_.control(block);
        return done;
    }
    // A pipe or a file: the tab-separated rows, the names' own bytes, through
    // one buffer a block at a time.
    constexpr std::size_t blocksize = std::size_t{1} << 16;
    // The spare 1024 bytes take the row that crosses the block size without a reallocation; a
    // longer row makes the string grow.
    std::string block;
    block.reserve(blocksize + 1024);
    for (std::size_t k = 0; k < rows; ++k) {
        if (k < films.size())
            block += films[k];
        // Written even when there is no film, so that a subtitle alone still stands in the second
        // column.
        block += '\t';
        if (k < subtitles.size())
            block += subtitles[k];
        block += '\n';
        if (block.size() >= blocksize) {
            platform::writebytes(platform::stream::out, block);
            block.clear();
        }
    }
    platform::writebytes(platform::stream::out, block);
    return done;
}

int Command::list() {
    if (bytelisting())
        return listbytes();
    if (o_.asjson) {
        text::JsonWriter json;
        json.object().key(u"folder").value(platform::getcurdir());
        json.key(u"films").array().values(films()).end();
        // One string a file, a group's too.
        std::vector<std::u16string> files;
        // An entry may stand for several files, so this array can be longer than subtitles(),
        // whereas the plain form prints one row an entry.
        for (std::size_t k = 0; k < subtitles().size(); ++k)
            for (std::u16string& f : app::filesof(session_.subtitles(), k))
                files.push_back(std::move(f));
        json.key(u"subtitles").array().values(files).end();
        out_ << json.end().text() << u"\n";
        return done;
    }
    const std::size_t rows = std::max(films().size(), subtitles().size());
    // The rows go out through one buffer, a block at a time, not a write a name.
    std::u16string block;
    constexpr std::size_t blocksize = std::size_t{1} << 15;
    block.reserve(blocksize + 512);
    // Called with false after each row and with true at the end, which lets out a block below the
    // size. An empty block is never written.
    auto spill = [&](bool last) {
        if (block.size() >= blocksize || (last && !block.empty())) {
            out_.control(block);
            block.clear();
        }
    };
    if (out_.terminal()) {
        // On a terminal the two columns line up, the names escaped as they
        // show; a pipe or a file gets the tab-separated form.
        std::vector<std::u16string> shown;
        std::size_t width = 0;
        for (const std::u16string& film : films()) {
            shown.push_back(Output::visible(film));
            width = std::max(width, Output::columns(shown.back()));
        }
        for (std::size_t k = 0; k < rows; ++k) {
            const std::size_t start = block.size();
            if (k < shown.size())
                block += shown[k];
            if (k < subtitles().size()) {
                // The same padding as in listbytes(). The unsigned subtraction cannot wrap, as
                // width is the maximum over these very films.
                block.append(width - Output::columns(std::u16string_view(block).substr(start)) + 2, u' ');
                block += Output::visible(subtitles()[k]);
            }
            block += u'\n';
            spill(false);
        }
        spill(true);
        return done;
    }
    for (std::size_t k = 0; k < rows; ++k) {
        if (k < films().size())
            block += films()[k];
        block += u'\t';
        if (k < subtitles().size())
            block += subtitles()[k];
        block += u'\n';
        spill(false);
    }
    spill(true);
    return done;
}

// plan passes stdout and renameall() stderr. A step that should work gets no remark, the others
// their reason on the same line. A second line follows when the step has an index to rename along
// with it.
void Command::printplan(const std::vector<app::PlanStep>& steps, Output& to) {
    Batch b(to);
    for (const app::PlanStep& s : steps) {
        b.name(s.rename.from) << u" -> ";
        b.name(s.rename.to);
        if (s.outcome == app::PlanStep::exists) {
            b << u": не выйдет, ";
            b.name(s.rename.to) << u" уже есть";
        } else if (s.outcome == app::PlanStep::badname) {
            b << u": не выйдет, такое имя файла система не примет";
        } else if (s.outcome == app::PlanStep::indextaken) {
            b << u": не выйдет, ";
            b.name(s.rename.indexto) << u" уже есть";
        } else if (s.outcome == app::PlanStep::reserved) {
            b << u": не выйдет, такое имя Windows не разрешает";
        }
        b << u"\n";
        if (!s.indexfrom.empty()) {
            b.name(s.indexfrom) << u" -> ";
            b.name(s.rename.indexto) << u"\n";
        }
    }
}

// The status is done even if some steps would fail; the output carries each one's outcome. The
// left-out journal is passed on so that the plan is made without it, as rename-all with the same
// --journal would be.
int Command::plan() {
    const auto steps =
        app::makeplan(films(), subtitles(), session_.rules(), session_.subtitles().groups, session_.leftoutfile());
    if (!o_.asjson) {
        printplan(steps, out_);
        return done;
    }
    text::JsonWriter json;
    json.object().key(u"folder").value(platform::getcurdir()).key(u"renames").array();
    for (const app::PlanStep& s : steps) {
        json.object().key(u"from").value(s.rename.from).key(u"to").value(s.rename.to).key(u"index");
        if (!s.indexfrom.empty())
            json.object().key(u"from").value(s.indexfrom).key(u"to").value(s.rename.indexto).end();
        else
            json.null();
        // badname is what remains when the other four are ruled out, so a new outcome needs a
        // branch of its own here and in printplan().
        const char16_t* outcome = s.outcome == app::PlanStep::ok           ? u"ok"
                                  : s.outcome == app::PlanStep::exists     ? u"exists"
                                  : s.outcome == app::PlanStep::indextaken ? u"indextaken"
                                  : s.outcome == app::PlanStep::reserved   ? u"reserved"
                                                                           : u"badname";
        json.key(u"outcome").value(outcome).end();
    }
    out_ << json.end().end().text() << u"\n";
    return done;
}

// A failed flush is reported but does not change the exit status, which finish() takes from the
// view and the stop signal.
void Command::flushjournal() {
    if (!journal_.isopen())
        return;
    const platform::errcode code = journal_.flush();
    if (code == platform::success || view_.journalfailed)
        return;
    // The intents of every rename done went to the disk before it: undo
    // knows them all the same.
    err_ << u"velmora-cli: не удалось записать в журнал ";
    err_.name(*o_.journal) << u". " << app::reason(platform::kindoferror(code))
                           << u" Переименованное записано в нём заранее, undo вернёт всё.\n";
}

// The signal comes first, so a stopped run answers with it even if a rename failed or the question
// was declined, and the count is then printed under --quiet too. After a plain failure no count is
// printed.
int Command::finish() {
    if (const int sig = platform::stopsignal()) {
        out_ << u"Переименовано файлов: " << app::grouped(view_.renames) << u"\n";
        return stoppedby(sig);
    }
    if (view_.failed || view_.declined)
        return failed;
    if (!o_.quiet)
        out_ << u"Переименовано файлов: " << app::grouped(view_.renames) << u"\n";
    return done;
}

int Command::renameall() {
    if (films().empty() || subtitles().empty()) {
        if (!o_.quiet)
            out_ << u"Переименовывать нечего.\n";
        return done;
    }
    // The plan is part of the question: it goes where the question goes,
    // and stdout keeps the renames done. With --yes nothing is asked, and
    // the renames done are the one list.
    // The plan shown is the one run: should the folder change while the
    // user answers, the run stops before anything that was not shown.
    if (!o_.yes) {
        const std::vector<app::PlanStep> steps = session_.plan();
        err_ << u"Будет переименовано:\n";
        printplan(steps, err_);
        view_.planshown = true;
        // A signal that came while the plan was printed skips the question. declined is set in
        // both cases, and finish() tells a signal from a refusal.
        if (platform::stopsignal() != 0 || !view_.confirmed()) {
            view_.declined = true;
            return finish();
        }
        view_.line.start();
        session_.renameall(steps);
    } else {
        view_.line.start();
        session_.renameall();
    }
    view_.line.end();
    flushjournal();
    return finish();
}

int Command::renameone() {
    const std::u16string& film = o_.operands[0];
    const std::u16string& subtitle = o_.operands[1];
    auto at = [](const core::FileNames& list, const std::u16string& name) {
        // A missing name gives the list's size, not -1; the tests below rely on that.
        return static_cast<int>(std::find(list.begin(), list.end(), name) - list.begin());
    };
    const int i = at(films(), film);
    int j = at(subtitles(), subtitle);
    // A file of a group names its entry.
    for (std::size_t k = 0; k < session_.subtitles().groups.size() && j == static_cast<int>(subtitles().size()); ++k) {
        // Group k belongs to entry k of the list. With three entries j is 3 while the name is
        // missing; found in group 1 it becomes 1, which also ends the loop.
        const auto& g = session_.subtitles().groups[k];
        if (std::find(g.begin(), g.end(), subtitle) != g.end())
            j = static_cast<int>(k);
    }
    if (i == static_cast<int>(films().size())) {
        err_ << u"velmora-cli: фильма «";
        err_.name(film) << u"» нет в списке фильмов без пары\n";
        return failed;
    }
    if (j == static_cast<int>(subtitles().size())) {
        err_ << u"velmora-cli: субтитров «";
        err_.name(subtitle) << u"» нет в списке субтитров без пары\n";
        return failed;
    }
    // renameselected() takes no arguments and works on the selection, so both sides have to be
    // selected before it.
    session_.select(app::Side::films, i);
    session_.select(app::Side::subtitles, j);
    session_.renameselected();
    flushjournal();
    return finish();
}

}  // namespace cli
