#include "cli.h"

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
    u"  velmora-cli rename-all [--film-as-subs] [--yes] [--quiet] [КАТАЛОГ]\n"
    u"      переименовать все пары по порядку, спросив один раз\n"
    u"  velmora-cli rename [--film-as-subs] [--quiet] ФИЛЬМ СУБТИТРЫ [КАТАЛОГ]\n"
    u"      переименовать одну пару из списков\n"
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
    u"команде или каталог не открыть или не прочитать.\n";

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

// A JSON string of exactly these code units: a lone surrogate (a byte of a
// name that was not UTF-8) stays as its \u escape, so it can be recovered,
// and no control character goes out raw.
std::u16string json(std::u16string_view text) {
    std::u16string out = u"\"";
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t c = text[i];
        const bool pair = c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
                          text[i + 1] <= 0xDFFF;
        if (c == u'"') {
            out += u"\\\"";
        } else if (c == u'\\') {
            out += u"\\\\";
        } else if (c == u'\t') {
            out += u"\\t";
        } else if (c == u'\n') {
            out += u"\\n";
        } else if (c < 0x20 || c == 0x7F || (c >= 0x80 && c <= 0x9F) || (c >= 0xD800 && c <= 0xDFFF && !pair)) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\u%04x", static_cast<unsigned>(c));
            for (const char* p = buf; *p; ++p)
                out.push_back(static_cast<char16_t>(*p));
        } else {
            out.append(text.substr(i, pair ? 2 : 1));
            i += pair ? 1 : 0;
        }
    }
    return out + u"\"";
}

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

    void renamed(std::u16string_view, std::u16string_view from, std::u16string_view to) override {
        ++renames;
        if (o_.quiet)
            return;
        out_.name(from) << u" → ";
        out_.name(to) << u"\n";
    }

private:
    bool confirmed() {
        if (!platform::isterminal(platform::stream::in)) {
            err_ << u"velmora-cli: спросить некого (ввод не терминал), ничего не переименовано; "
                    u"--yes переименует без вопроса\n";
            return false;
        }
        for (;;) {
            out_ << u"Переименовать? (д/н) ";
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

    const Options& o_;
    Output& out_;
    Output& err_;
};

class Command {
public:
    explicit Command(const Options& options)
        : o_(options), out_(platform::stream::out), err_(platform::stream::err), view_(o_, out_, err_), window_(view_) {}

    int run() {
        const std::size_t most = o_.command == u"rename" ? 3 : 1;
        const std::size_t least = o_.command == u"rename" ? 2 : 0;
        if (o_.operands.size() < least || o_.operands.size() > most)
            return usageerror(u"не то число аргументов");
        const std::u16string folder = o_.operands.size() > least ? o_.operands.back() : u"";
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
};

}  // namespace

int run(const std::vector<std::u16string>& args) {
    Output out(platform::stream::out);
    Output err(platform::stream::err);
    Options o;
    bool operandsonly = false;
    for (const auto& arg : args) {
        if (!operandsonly && arg.size() > 1 && arg[0] == u'-') {
            if (arg == u"--") {
                operandsonly = true;
            } else if (arg == u"--help" || arg == u"-h") {
                out << helptext;
                return done;
            } else if (arg == u"--version") {
                out << u"velmora-cli 1.0.0.0\n";
                return done;
            } else if (arg == u"--film-as-subs") {
                o.filmassubs = true;
            } else if (arg == u"--yes" || arg == u"-y") {
                o.yes = true;
            } else if (arg == u"--json") {
                o.asjson = true;
            } else if (arg == u"--quiet" || arg == u"-q") {
                o.quiet = true;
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
    static const std::set<std::u16string> commands = {u"list", u"plan", u"rename-all", u"rename"};
    if (o.command.empty())
        return usageerror(u"нет команды");
    if (!commands.count(o.command))
        return usageerror(u"нет такой команды: " + Output::visible(o.command));
    if (o.asjson && o.command != u"list" && o.command != u"plan")
        return usageerror(u"--json бывает только у list и plan");
    if (o.yes && o.command != u"rename-all")
        return usageerror(u"--yes бывает только у rename-all");
    if (o.quiet && o.command != u"rename-all" && o.command != u"rename")
        return usageerror(u"--quiet бывает только у rename-all и rename");
    if (o.filmassubs && o.command == u"list")
        return usageerror(u"--film-as-subs не нужен list");
    Command command(o);
    return command.run();
}

}  // namespace cli
