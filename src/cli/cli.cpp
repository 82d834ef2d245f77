#include "cli/cli.h"

#include "build.h"

#include "app/journal.h"
#include "app/plan.h"
#include "app/failreason.h"
#include "platform/console.h"
#include "platform/datafiles.h"
#include "platform/files.h"
#include "platform/process.h"
#include "app/progress.h"
#include "core/rename.h"
#include "app/view.h"
#include "app/window.h"

#include <algorithm>
#include <cstdio>
#include <optional>
#include <set>
#include <string>
#include <string_view>

namespace cli {

namespace {

constexpr std::u16string_view helptext =
    u"velmora-cli: имена субтитров в лад с фильмами, из терминала\n"
    u"\n"
    u"  velmora-cli list [--by-episode] [--json] [КАТАЛОГ]\n"
    u"      фильмы и субтитры без пары, бок о бок, через табуляцию\n"
    u"  velmora-cli plan [--film-as-subs] [--by-episode] [--json] [--journal ФАЙЛ]\n"
    u"                   [КАТАЛОГ]\n"
    u"      что сделает rename-all, ничего не переименовывая\n"
    u"  velmora-cli rename-all [--film-as-subs] [--by-episode] [--yes] [--quiet] [--journal ФАЙЛ]\n"
    u"                         [КАТАЛОГ]\n"
    u"      переименовать все пары по порядку, спросив один раз\n"
    u"  velmora-cli rename [--film-as-subs] [--quiet] [--journal ФАЙЛ] ФИЛЬМ СУБТИТРЫ [КАТАЛОГ]\n"
    u"      переименовать одну пару из списков\n"
    u"  velmora-cli undo [--all] [--yes] [--quiet] ФАЙЛ\n"
    u"      вернуть прежние имена файлам последнего запуска из журнала ФАЙЛ\n"
    u"      (с --all всех запусков), с последнего переименования к первому\n"
    u"  velmora-cli undo --skip-run МЕТКА ФАЙЛ\n"
    u"      отложить запуск МЕТКА навсегда, чтобы undo шёл к тем, что раньше\n"
    u"\n"
    u"--journal ФАЙЛ дописывает в ФАЙЛ каждое сделанное переименование, сразу после\n"
    u"него: строка JSON с каталогом, старым и новым именем, временем (UTC) и меткой\n"
    u"запуска. undo ничего не заменяет и отмечает отменённое в том же журнале, так\n"
    u"что следующий undo идёт дальше назад; прерванный undo можно просто повторить.\n"
    u"Сам журнал никогда не переименовывается, даже если лежит в КАТАЛОГЕ (plan с тем\n"
    u"же --journal его тоже пропускает). Без --journal не пишется ничего, кроме\n"
    u"самих переименований. Ctrl+C (SIGINT, SIGTERM, SIGHUP) останавливает после\n"
    u"переименования, которое уже идёт, и его записи в журнал.\n"
    u"\n"
    u"--by-episode выстраивает списки по номерам серий (S01E02, 1x02, \"Season 1 Episode 2\",\n"
    u"\"1 сезон 2 серия\"): остаются только фильмы и субтитры с одним и тем же сезоном\n"
    u"и серией, друг против друга, в порядке фильмов; прочие в эти списки не попадают.\n"
    u"\n"
    u"Субтитры получают имя фильма; с --film-as-subs фильм получает имя субтитров.\n"
    u"После переименований выводится каждое (старое → новое) и их число; --quiet\n"
    u"молчит, если всё удалось. КАТАЛОГ по умолчанию текущий.\n"
    u"\n"
    u"В терминал (в Windows в консоль, какая бы ни была у неё кодовая страница) имена\n"
    u"выводятся как есть, их управляющие символы видимыми escape-последовательностями.\n"
    u"В файл или канал имена идут байт в байт, в UTF-8: скрипт читает их как UTF-8\n"
    u"(в PowerShell [Console]::OutputEncoding = [Text.Encoding]::UTF8) или берёт --json.\n"
    u"Имена могут содержать табуляции и переводы строк: однозначный вид даёт --json.\n"
    u"\n"
    u"Коды выхода: 0 готово, 1 переименование не удалось или отменено, 2 ошибка в\n"
    u"команде, каталог не открыть или не прочитать, журнал не прочитать, не записать,\n"
    u"он не обычный файл или испорчен; 128 + номер сигнала (130 для Ctrl+C), если\n"
    u"остановлено сигналом.\n";

// One of the standard streams. On a terminal every control character is
// shown escaped, so that neither a file name nor anything else that goes out
// can steer the terminal: the program's own text keeps its line ends and
// tabs, a name (or a message holding one) is escaped whole.
class Output {
public:
    explicit Output(platform::stream s) : s_(s), terminal_(platform::isterminal(s)) {}

    Output& operator<<(std::u16string_view text) {
        platform::writetext(s_, terminal_ ? visible(text, true) : std::u16string(text));
        return *this;
    }
    Output& operator<<(std::string_view ascii) {
        return *this << std::u16string(ascii.begin(), ascii.end());
    }
    bool terminal() const { return terminal_; }
    // A name, as it is or escaped on a terminal.
    Output& name(std::u16string_view text) {
        platform::writetext(s_, terminal_ ? visible(text, false) : std::u16string(text));
        return *this;
    }
    void flush() { platform::flush(s_); }
    // The program's own terminal control (the progress line's carriage
    // returns), which holds no name and goes out as it is.
    Output& control(std::u16string_view text) {
        platform::writetext(s_, std::u16string(text));
        return *this;
    }

    // Every C0 and C1 control, DEL, a code unit that is no character (a byte
    // of a name that was not UTF-8, a lone surrogate) and the bidirectional
    // embeddings, overrides and isolates, as visible escapes; with `layout`
    // line ends and tabs stay.
    static std::u16string visible(std::u16string_view text, bool layout = false) {
        std::u16string out;
        out.reserve(text.size());
        for (std::size_t i = 0; i < text.size(); ++i) {
            const char16_t c = text[i];
            const bool high = c >= 0xD800 && c <= 0xDBFF;
            if (high && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
                out.append(text.substr(i++, 2));
                continue;
            }
            const bool bidi = (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069);
            const bool control = c < 0x20 || c == 0x7F || (c >= 0x80 && c <= 0x9F);
            if (!control && !bidi && !(c >= 0xD800 && c <= 0xDFFF)) {
                out.push_back(c);
                continue;
            }
            if (layout && (c == u'\n' || c == u'\t')) {
                out.push_back(c);
                continue;
            }
            switch (c) {
            case u'\t': out += u"\\t"; break;
            case u'\n': out += u"\\n"; break;
            case u'\r': out += u"\\r"; break;
            case 0x1B: out += u"\\e"; break;
            default: {
                char buf[8];
                std::snprintf(buf, sizeof buf, c < 0x80 ? "\\x%02x" : "\\u%04x", static_cast<unsigned>(c));
                for (const char* p = buf; *p; ++p)
                    out.push_back(static_cast<char16_t>(*p));
            }
            }
        }
        return out;
    }

private:
    platform::stream s_;
    bool terminal_;
};

std::u16string json(std::u16string_view text) { return app::jsonstring(text); }

std::u16string json(const std::vector<std::u16string>& names) {
    std::u16string out = u"[";
    for (std::size_t i = 0; i < names.size(); ++i)
        out += (i ? u", " : u"") + json(names[i]);
    return out + u"]";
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

struct Options {
    std::u16string command;
    std::vector<std::u16string> operands;
    bool filmassubs = false;
    bool yes = false;
    bool asjson = false;
    bool quiet = false;
    bool all = false;
    bool byepisode = false;
    std::optional<std::u16string> journal;
    std::optional<std::u16string> skiprun;
};

// A long run's progress on a terminal: one line on stderr, rewritten in
// place, once the run has taken about half a second; never into a file or a
// pipe, where it would be noise.
class ProgressLine {
public:
    ProgressLine(Output& out, Output& err, bool quiet) : out_(out), err_(err), on_(err.terminal() && !quiet) {}
    ProgressLine(const ProgressLine&) = delete;
    ProgressLine& operator=(const ProgressLine&) = delete;

    // A run begins now.
    void start() { pace_ = app::Pace(std::chrono::milliseconds(100), std::chrono::milliseconds(500)); }

    void show(std::size_t done, std::size_t total) {
        if (!on_ || (!pace_.due() && !(hidden_ && shown_ > 0)))
            return;
        const double seconds = std::chrono::duration<double>(pace_.elapsed()).count();
        const auto rate = static_cast<std::size_t>(seconds > 0 ? static_cast<double>(done) / seconds : 0);
        std::u16string line = u"\rvelmora-cli: " + app::progresstext(done, total) + u", " + app::grouped(rate) +
                              u" в секунду";
        const std::size_t length = line.size();
        // Spaces over what is left of a longer line before it.
        if (length < shown_)
            line.append(shown_ - length, u' ');
        err_.control(line);
        err_.flush();
        shown_ = std::max(shown_, length);
        hidden_ = false;
    }

    // Before a line goes to the same terminal: the progress line gives way,
    // to be drawn again at the next step.
    void giveway() {
        if (shown_ == 0 || hidden_ || !out_.terminal())
            return;
        clear();
        hidden_ = true;
    }

    // At the end of the run.
    void end() {
        if (shown_ > 0 && !hidden_)
            clear();
        shown_ = 0;
        hidden_ = false;
    }

private:
    void clear() {
        err_.control(u"\r" + std::u16string(shown_, u' ') + u"\r");
        err_.flush();
    }

    Output& out_;
    Output& err_;
    bool on_;
    app::Pace pace_{std::chrono::milliseconds(100), std::chrono::milliseconds(500)};
    std::size_t shown_ = 0;  // the length of the line on the terminal, 0 while none
    bool hidden_ = false;    // taken away for a line of output
};

// The terminal's side of the window's commands, which shows no lists: the
// question is answered once, from --yes or the user, as ticking "ДА для
// всех" would; errors, renames and the progress of a long run are printed.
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
    bool goon() const { return !failed && platform::stopsignal() == 0; }

    bool progress(std::size_t done, std::size_t total) override {
        line.show(done, total);
        return goon();
    }

    bool ask(app::Question& q) override {
        // A stop asked for before the first rename: nothing is renamed.
        if (platform::stopsignal() != 0) {
            declined = true;
            return false;
        }
        // Both names were given for one pair: that is the answer.
        if (o_.command == u"rename" || o_.yes || confirmed()) {
            q.checkboxticked = true;
            return true;
        }
        declined = true;
        return false;
    }

    // The window's message, which says why.
    void error(std::u16string_view text, const app::RenameFailure&) override {
        line.giveway();
        failed = true;
        err_.name(text) << u"\n";
    }

    // The rename in hand is done and written down; a stop signal or a journal
    // that took no line ends the command here, before any index file.
    bool renamed(std::u16string_view folder, std::u16string_view from, std::u16string_view to) override {
        ++renames;
        line.giveway();
        if (journal && !failed) {
            // The file's identity as it is now, under its new name in the
            // current folder, for an undo to know it by.
            const app::DoneRename done{std::u16string(folder), std::u16string(from), std::u16string(to),
                                       platform::fileid(to)};
            if (const platform::errcode code = journal->renamed(done); code != platform::success) {
                // Nothing more is renamed that the journal would not know of.
                failed = true;
                err_ << u"velmora-cli: не удалось записать в журнал ";
                err_.name(*o_.journal) << u". " << app::reason(platform::kindoferror(code)) << u" Переименование ";
                err_.name(from) << u" → ";
                err_.name(to) << u" в нём не отмечено, дальше не переименовываю.\n";
            }
        }
        if (!o_.quiet) {
            out_.name(from) << u" → ";
            out_.name(to) << u"\n";
        }
        return goon();
    }

    bool confirmed(std::u16string_view prompt = u"Переименовать? (д/н) ") {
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

private:
    const Options& o_;
    Output& out_;
    Output& err_;
};

class Command {
public:
    explicit Command(const Options& options)
        : o_(options), out_(platform::stream::out), err_(platform::stream::err), view_(o_, out_, err_), window_(view_) {}

    int run() {
        // Renames and undos stop between two renames, never inside one.
        if (o_.command != u"list" && o_.command != u"plan")
            platform::catchstops();
        if (o_.command == u"undo")
            return undo();
        const std::size_t most = o_.command == u"rename" ? 3 : 1;
        const std::size_t least = o_.command == u"rename" ? 2 : 0;
        if (o_.operands.size() < least || o_.operands.size() > most)
            return usageerror(u"не то число аргументов");
        const std::u16string folder = o_.operands.size() > least ? o_.operands.back() : u"";
        // The journal opens before the folder is entered, so that a relative
        // path counts from where the command was given. It is never one of
        // the files renamed: the listing leaves it out by its identity, and
        // plan, which writes nothing, leaves out the same file.
        if (o_.journal && o_.command == u"plan") {
            if (const platform::FileId id = platform::fileid(*o_.journal, true); id.known)
                window_.leaveout(lastname(*o_.journal), id);
        } else if (o_.journal) {
            if (const platform::errcode code = journal_.open(*o_.journal); code != platform::success)
                return journalerror(u"записать", code);
            view_.journal = &journal_;
            window_.leaveout(lastname(*o_.journal), journal_.id());
        }
        if (!folder.empty() && platform::setcurdir(folder) != platform::success) {
            err_ << u"velmora-cli: не удалось открыть каталог ";
            err_.name(folder) << u"\n";
            return usage;
        }
        window_.setdirection(o_.filmassubs ? core::Direction::filmassubs : core::Direction::subsasfilm);
        window_.readdir(app::Sender::button4);  // the lists alone: the history is the window's
        if (window_.listerror() != platform::success) {
            err_ << u"velmora-cli: не удалось прочитать каталог ";
            err_.name(folder.empty() ? platform::getcurdir() : folder) << u"\n";
            return usage;
        }
        if (o_.byepisode)
            window_.byepisode();
        if (o_.command == u"list")
            return list();
        if (o_.command == u"plan")
            return plan();
        if (o_.command == u"rename-all")
            return renameall();
        return renameone();
    }

    int usageerror(std::u16string_view why) {
        err_ << u"velmora-cli: " << why << u"; velmora-cli --help расскажет, как надо\n";
        return usage;
    }

private:
    static std::u16string lastname(std::u16string_view path) {
        while (path.size() > 1 && (path.back() == u'/' || path.back() == platform::pathseparator()))
            path.remove_suffix(1);
        const auto cut = path.find_last_of(platform::pathseparator() == u'/' ? u"/" : u"/\\:");
        return std::u16string(cut == std::u16string_view::npos ? path : path.substr(cut + 1));
    }

    // A command that a signal stopped: what was done is reported, and the
    // status says which signal.
    int stoppedby(int sig) {
        err_ << u"velmora-cli: остановлено (" << signalname(sig) << u")\n";
        return signalstatus(sig);
    }

    int journalerror(std::u16string_view what, platform::errcode code) {
        err_ << u"velmora-cli: не удалось " << what << u" журнал ";
        err_.name(*o_.journal) << u". " << app::reason(platform::kindoferror(code)) << u"\n";
        return usage;
    }

    int undo() {
        if (o_.operands.size() != 1)
            return usageerror(u"undo ждёт один файл журнала");
        std::string bytes;
        if (const platform::errcode code = platform::readwhole(*o_.journal, bytes); code != platform::success)
            return journalerror(u"прочитать", code);
        app::Journal journal;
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
        if (runs.empty()) {
            if (!o_.quiet)
                out_ << u"Отменять нечего.\n";
            return done;
        }
        if (!o_.quiet || !o_.yes) {
            for (const app::JournalRun* run : runs)
                for (std::size_t k = run->left(); k-- > 0;) {
                    const app::DoneRename& r = run->renames[k];
                    out_.name(app::inside(r.folder, r.to)) << u" -> ";
                    out_.name(r.from) << u"\n";
                }
        }
        if (!o_.yes && !view_.confirmed(u"Вернуть прежние имена? (д/н) "))
            return platform::stopsignal() ? stoppedby(platform::stopsignal()) : failed;
        if (const platform::errcode code = journal_.open(*o_.journal); code != platform::success)
            return journalerror(u"записать", code);
        std::size_t total = 0, given = 0;
        for (const app::JournalRun* run : runs)
            total += run->left();
        view_.line.start();
        const app::JournalUndo result = app::undoruns(
            runs, journal_,
            [&](const app::DoneRename& r) {
                if (!o_.quiet) {
                    view_.line.giveway();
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
        if (!o_.quiet || !result.failures.empty() || result.stopped)
            out_ << u"Возвращено имён: " << std::to_string(result.undone) << u"\n";
        if (result.stopped)
            return stoppedby(platform::stopsignal());
        if (!result.failures.empty() || result.writeerror != platform::success)
            return failed;
        return done;
    }

    // --skip-run: the run is set aside for good, no file touched.
    int skiprun(app::Journal& journal) {
        app::JournalRun* run = app::findrun(journal, *o_.skiprun);
        if (!run) {
            err_ << u"velmora-cli: в журнале ";
            err_.name(*o_.journal) << u" нет запуска ";
            err_.name(*o_.skiprun) << u"\n";
            return usage;
        }
        if (run->left() == 0 || run->setaside) {
            if (!o_.quiet)
                out_ << u"Запуск уже отменён или отложен.\n";
            return done;
        }
        if (const platform::errcode code = journal_.open(*o_.journal); code != platform::success)
            return journalerror(u"записать", code);
        if (const platform::errcode code = journal_.setaside(run->id); code != platform::success)
            return journalerror(u"записать", code);
        if (!o_.quiet) {
            out_ << u"Запуск ";
            out_.name(run->id) << u" отложен; его файлы (" << std::to_string(run->left())
                               << u") остаются под новыми именами.\n";
        }
        return done;
    }

    const core::FileNames& films() const { return window_.films().items; }
    const core::FileNames& subtitles() const { return window_.subtitles().items; }

    int list() {
        if (o_.asjson) {
            out_ << u"{\"folder\": " << json(platform::getcurdir()) << u", \"films\": " << json(films())
                 << u", \"subtitles\": " << json(subtitles()) << u"}\n";
            return done;
        }
        const std::size_t rows = std::max(films().size(), subtitles().size());
        for (std::size_t k = 0; k < rows; ++k) {
            if (k < films().size())
                out_.name(films()[k]);
            out_ << u"\t";
            if (k < subtitles().size())
                out_.name(subtitles()[k]);
            out_ << u"\n";
        }
        return done;
    }

    void printplan(const std::vector<app::PlanStep>& steps) {
        for (const app::PlanStep& s : steps) {
            out_.name(s.rename.from) << u" -> ";
            out_.name(s.rename.to);
            if (s.outcome == app::PlanStep::exists) {
                out_ << u": не выйдет, ";
                out_.name(s.rename.to) << u" уже есть";
            } else if (s.outcome == app::PlanStep::badname)
                out_ << u": не выйдет, такое имя файла система не примет";
            out_ << u"\n";
            if (!s.indexfrom.empty()) {
                out_.name(s.indexfrom) << u" -> ";
                out_.name(s.rename.indexto) << u"\n";
            }
        }
    }

    int plan() {
        const auto steps = app::makeplan(films(), subtitles(), window_.direction());
        if (!o_.asjson) {
            printplan(steps);
            return done;
        }
        out_ << u"{\"folder\": " << json(platform::getcurdir()) << u", \"renames\": [";
        for (std::size_t k = 0; k < steps.size(); ++k) {
            const app::PlanStep& s = steps[k];
            out_ << (k ? u", " : u"") << u"{\"from\": " << json(s.rename.from) << u", \"to\": " << json(s.rename.to)
                 << u", \"index\": ";
            if (!s.indexfrom.empty())
                out_ << u"{\"from\": " << json(s.indexfrom) << u", \"to\": " << json(s.rename.indexto) << u"}";
            else
                out_ << u"null";
            const char16_t* outcome = s.outcome == app::PlanStep::ok       ? u"ok"
                                      : s.outcome == app::PlanStep::exists ? u"exists"
                                                                           : u"badname";
            out_ << u", \"outcome\": \"" << outcome << u"\"}";
        }
        out_ << u"]}\n";
        return done;
    }

    int finish() {
        if (const int sig = platform::stopsignal()) {
            out_ << u"Переименовано файлов: " << std::to_string(view_.renames) << u"\n";
            return stoppedby(sig);
        }
        if (view_.failed || view_.declined)
            return failed;
        if (!o_.quiet)
            out_ << u"Переименовано файлов: " << std::to_string(view_.renames) << u"\n";
        return done;
    }

    int renameall() {
        if (films().empty() || subtitles().empty()) {
            if (!o_.quiet)
                out_ << u"Переименовывать нечего.\n";
            return done;
        }
        if (!o_.quiet || !o_.yes)
            printplan(app::makeplan(films(), subtitles(), window_.direction()));
        view_.line.start();
        window_.batchrename();
        view_.line.end();
        return finish();
    }

    int renameone() {
        const std::u16string& film = o_.operands[0];
        const std::u16string& subtitle = o_.operands[1];
        auto at = [](const std::vector<std::u16string>& list, const std::u16string& name) {
            return static_cast<int>(std::find(list.begin(), list.end(), name) - list.begin());
        };
        const int i = at(films(), film);
        const int j = at(subtitles(), subtitle);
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
        window_.select(app::Side::films, i);
        window_.select(app::Side::subtitles, j);
        window_.dorename();
        return finish();
    }

    const Options& o_;
    Output out_;
    Output err_;
    TerminalView view_;
    app::Window window_;
    app::JournalWriter journal_;
};

}  // namespace

int run(const std::vector<std::u16string>& args) {
    Output out(platform::stream::out);
    Output err(platform::stream::err);
    Options o;
    bool operandsonly = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::u16string& arg = args[i];
        if (!operandsonly && arg.size() > 1 && arg[0] == u'-') {
            if (arg == u"--") {
                operandsonly = true;
            } else if (arg == u"--help" || arg == u"-h") {
                out << helptext;
                return done;
            } else if (arg == u"--version") {
                out << u"velmora-cli " << build::version << u"\n"
                    << build::copyright << u"\n" << build::licence << u"\n";
                return done;
            } else if (arg == u"--film-as-subs") {
                o.filmassubs = true;
            } else if (arg == u"--yes" || arg == u"-y") {
                o.yes = true;
            } else if (arg == u"--json") {
                o.asjson = true;
            } else if (arg == u"--quiet" || arg == u"-q") {
                o.quiet = true;
            } else if (arg == u"--all") {
                o.all = true;
            } else if (arg == u"--by-episode") {
                o.byepisode = true;
            } else if (arg == u"--skip-run" || arg.starts_with(u"--skip-run=")) {
                if (arg == u"--skip-run" && i + 1 == args.size()) {
                    err << u"velmora-cli: после --skip-run нужна метка запуска; velmora-cli --help расскажет, как надо\n";
                    return usage;
                }
                o.skiprun = arg == u"--skip-run" ? args[++i] : arg.substr(11);
            } else if (arg == u"--journal" || arg.starts_with(u"--journal=")) {
                if (arg == u"--journal" && i + 1 == args.size()) {
                    err << u"velmora-cli: после --journal нужен файл; velmora-cli --help расскажет, как надо\n";
                    return usage;
                }
                o.journal = arg == u"--journal" ? args[++i] : arg.substr(10);
                if (o.journal->empty()) {
                    err << u"velmora-cli: пустое имя журнала; velmora-cli --help расскажет, как надо\n";
                    return usage;
                }
            } else {
                err << u"velmora-cli: нет такого ключа: ";
                err.name(arg) << u"; velmora-cli --help расскажет, как надо\n";
                return usage;
            }
        } else if (o.command.empty()) {
            o.command = arg;
        } else {
            o.operands.push_back(arg);
        }
    }
    auto usageerror = [&](std::u16string_view why) {
        err << u"velmora-cli: " << why << u"; velmora-cli --help расскажет, как надо\n";
        return usage;
    };
    static const std::set<std::u16string> commands = {u"list", u"plan", u"rename-all", u"rename", u"undo"};
    if (o.command.empty())
        return usageerror(u"нет команды");
    if (!commands.count(o.command))
        return usageerror(u"нет такой команды: " + Output::visible(o.command));
    if (o.asjson && o.command != u"list" && o.command != u"plan")
        return usageerror(u"--json бывает только у list и plan");
    const bool renames = o.command == u"rename-all" || o.command == u"rename";
    if (o.yes && o.command != u"rename-all" && o.command != u"undo")
        return usageerror(u"--yes бывает только у rename-all и undo");
    if (o.quiet && !renames && o.command != u"undo")
        return usageerror(u"--quiet бывает только у rename-all, rename и undo");
    if (o.filmassubs && (o.command == u"list" || o.command == u"undo"))
        return usageerror(u"--film-as-subs не нужен " + o.command);
    if (o.journal && !renames && o.command != u"plan")
        return usageerror(u"--journal бывает только у rename-all, rename и plan");
    if (o.skiprun && o.command != u"undo")
        return usageerror(u"--skip-run бывает только у undo");
    if (o.skiprun && o.all)
        return usageerror(u"--skip-run откладывает один запуск, без --all");
    if (o.all && o.command != u"undo")
        return usageerror(u"--all бывает только у undo");
    if (o.byepisode && o.command != u"list" && o.command != u"plan" && o.command != u"rename-all")
        return usageerror(u"--by-episode бывает только у list, plan и rename-all");
    if (o.command == u"undo") {
        if (o.operands.size() != 1)
            return usageerror(u"undo ждёт один файл журнала");
        o.journal = o.operands.front();
    }
    Command command(o);
    return command.run();
}

}  // namespace cli
