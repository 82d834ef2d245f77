#include "cli.h"

#include "build.h"

#include "journal.h"
#include "plan.h"
#include "platform.h"
#include "rename.h"
#include "view.h"
#include "window.h"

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
    u"  velmora-cli list [--json] [КАТАЛОГ]\n"
    u"      фильмы и субтитры без пары, бок о бок, через табуляцию\n"
    u"  velmora-cli plan [--film-as-subs] [--json] [КАТАЛОГ]\n"
    u"      что сделает rename-all, ничего не переименовывая\n"
    u"  velmora-cli rename-all [--film-as-subs] [--yes] [--quiet] [--journal ФАЙЛ] [КАТАЛОГ]\n"
    u"      переименовать все пары по порядку, спросив один раз\n"
    u"  velmora-cli rename [--film-as-subs] [--quiet] [--journal ФАЙЛ] ФИЛЬМ СУБТИТРЫ [КАТАЛОГ]\n"
    u"      переименовать одну пару из списков\n"
    u"  velmora-cli undo [--all] [--yes] [--quiet] ФАЙЛ\n"
    u"      вернуть прежние имена файлам последнего запуска из журнала ФАЙЛ\n"
    u"      (с --all всех запусков), с последнего переименования к первому\n"
    u"\n"
    u"--journal ФАЙЛ дописывает в ФАЙЛ каждое сделанное переименование, сразу после\n"
    u"него: строка JSON с каталогом, старым и новым именем, временем (UTC) и меткой\n"
    u"запуска. undo ничего не заменяет и отмечает отменённое в том же журнале, так\n"
    u"что следующий undo идёт дальше назад. Без --journal не пишется ничего, кроме\n"
    u"самих переименований.\n"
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
    u"команде, каталог не открыть или не прочитать, журнал не прочитать, не записать\n"
    u"или он испорчен.\n";

// One of the standard streams. On a terminal a name's control characters
// are shown escaped, so that a file name cannot steer the terminal.
class Output {
public:
    explicit Output(platform::stream s) : s_(s), terminal_(platform::isterminal(s)) {}

    Output& operator<<(std::u16string_view text) {
        platform::writetext(s_, text);
        return *this;
    }
    Output& operator<<(std::string_view ascii) {
        return *this << std::u16string(ascii.begin(), ascii.end());
    }
    // A name, as it is or escaped on a terminal.
    Output& name(std::u16string_view text) { return *this << (terminal_ ? visible(text) : std::u16string(text)); }
    void flush() { platform::flush(s_); }

    static std::u16string visible(std::u16string_view text) {
        std::u16string out;
        out.reserve(text.size());
        for (const char16_t c : text) {
            if (c >= 0x20 && c != 0x7F && (c < 0x80 || c > 0x9F)) {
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

std::u16string_view reason(platform::errorkind kind) {
    switch (kind) {
    case platform::errorkind::exists: return u"файл с таким именем уже есть";
    case platform::errorkind::denied: return u"нет прав";
    case platform::errorkind::inuse: return u"файл занят";
    case platform::errorkind::missing: return u"файла нет";
    case platform::errorkind::other: break;
    }
    return u"ошибка системы";
}

struct Options {
    std::u16string command;
    std::vector<std::u16string> operands;
    bool filmassubs = false;
    bool yes = false;
    bool asjson = false;
    bool quiet = false;
    bool all = false;
    std::optional<std::u16string> journal;
};

// The terminal's view of the window's commands: the question is answered
// once, from --yes or the user, as ticking "ДА для всех" would; errors and
// renames are printed.
class TerminalView : public app::View {
public:
    TerminalView(const Options& o, Output& out, Output& err) : o_(o), out_(out), err_(err) {}

    bool failed = false;    // a rename did not happen
    bool declined = false;  // the user, or nobody, said no
    int renames = 0;
    app::JournalWriter* journal = nullptr;  // where each rename is written down
    app::Window* window = nullptr;

    void listsfilled(const app::PairList&, const app::PairList&) override {}
    void entriesremoved(app::Side, std::size_t, std::size_t, int) override {}
    void folderlabel(std::u16string_view) override {}
    void foldertext(std::u16string_view) override {}
    void folderentries(const std::vector<std::u16string>&) override {}
    void folderentryadded(std::u16string_view) override {}
    void foldercompleted(int, std::u16string_view, std::size_t) override {}
    std::optional<std::u16string> pickfolder() override { return std::nullopt; }

    bool ask(app::Question& q) override {
        // Both names were given for one pair: that is the answer.
        if (o_.command == u"rename" || o_.yes || confirmed()) {
            q.checkboxticked = true;
            return true;
        }
        declined = true;
        return false;
    }

    void error(std::u16string_view text, const app::RenameFailure& f) override {
        failed = true;
        err_ << text << u" (" << reason(f.kind) << u")\n";
    }

    void renamed(std::u16string_view folder, std::u16string_view from, std::u16string_view to) override {
        ++renames;
        if (journal && !failed &&
            journal->renamed({std::u16string(folder), std::u16string(from), std::u16string(to)}) != platform::success) {
            // Nothing more is renamed that the journal would not know of.
            failed = true;
            err_ << u"velmora-cli: не удалось записать в журнал ";
            err_.name(*o_.journal) << u"; переименование ";
            err_.name(from) << u" → ";
            err_.name(to) << u" в нём не отмечено, дальше не переименовываю\n";
            if (window)
                window->stop();
        }
        if (o_.quiet)
            return;
        out_.name(from) << u" → ";
        out_.name(to) << u"\n";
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
        : o_(options), out_(platform::stream::out), err_(platform::stream::err), view_(o_, out_, err_), window_(view_) {
        view_.window = &window_;
    }

    int run() {
        if (o_.command == u"undo")
            return undo();
        const std::size_t most = o_.command == u"rename" ? 3 : 1;
        const std::size_t least = o_.command == u"rename" ? 2 : 0;
        if (o_.operands.size() < least || o_.operands.size() > most)
            return usageerror(u"не то число аргументов");
        const std::u16string folder = o_.operands.size() > least ? o_.operands.back() : u"";
        // The journal opens before the folder is entered, so that a relative
        // path counts from where the command was given.
        if (o_.journal) {
            if (const platform::errcode code = journal_.open(*o_.journal); code != platform::success)
                return journalerror(u"записать", code);
            view_.journal = &journal_;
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
    int journalerror(std::u16string_view what, platform::errcode code) {
        err_ << u"velmora-cli: не удалось " << what << u" журнал ";
        err_.name(*o_.journal) << u" (" << reason(platform::kindoferror(code)) << u")\n";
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
            err_.name(*o_.journal) << u" испорчен, строка " << std::to_string(damage->line) << u": " << damage->why
                                   << u"; ничего не тронуто\n";
            return usage;
        }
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
            return failed;
        if (const platform::errcode code = journal_.open(*o_.journal); code != platform::success)
            return journalerror(u"записать", code);
        const app::JournalUndo result = app::undoruns(runs, journal_, [&](const app::DoneRename& r) {
            if (o_.quiet)
                return;
            out_.name(app::inside(r.folder, r.to)) << u" → ";
            out_.name(r.from) << u"\n";
        });
        if (result.failure) {
            err_ << app::undoerrortext(*result.failure) << u"\n";
            return failed;
        }
        if (result.writeerror != platform::success) {
            err_ << u"velmora-cli: не удалось отметить отмену в журнале ";
            err_.name(*o_.journal) << u" (" << reason(platform::kindoferror(result.writeerror))
                                   << u"); дальше не отменяю\n";
            return failed;
        }
        if (!o_.quiet)
            out_ << u"Возвращено имён: " << std::to_string(result.undone) << u"\n";
        return done;
    }

    const std::vector<std::u16string>& films() const { return window_.films().items; }
    const std::vector<std::u16string>& subtitles() const { return window_.subtitles().items; }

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
        window_.batchrename();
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
    if (o.journal && !renames)
        return usageerror(u"--journal бывает только у rename-all и rename");
    if (o.all && o.command != u"undo")
        return usageerror(u"--all бывает только у undo");
    if (o.command == u"undo") {
        if (o.operands.size() != 1)
            return usageerror(u"undo ждёт один файл журнала");
        o.journal = o.operands.front();
    }
    Command command(o);
    return command.run();
}

}  // namespace cli
