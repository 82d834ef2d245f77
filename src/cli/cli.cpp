#include "cli.h"

#include "listing.h"
#include "platform.h"
#include "rename.h"

#include <algorithm>
#include <optional>
#include <set>
#include <string_view>

namespace cli {

namespace {

constexpr const char* helptext =
    "velmora-cli: имена субтитров в лад с фильмами, из терминала\n"
    "\n"
    "  velmora-cli list [--json] [КАТАЛОГ]\n"
    "      фильмы и субтитры без пары, бок о бок, через табуляцию\n"
    "  velmora-cli plan [--film-as-subs] [--json] [КАТАЛОГ]\n"
    "      что сделает rename-all, ничего не переименовывая\n"
    "  velmora-cli rename-all [--film-as-subs] [--yes] [КАТАЛОГ]\n"
    "      переименовать все пары по порядку, спросив один раз\n"
    "  velmora-cli rename [--film-as-subs] ФИЛЬМ СУБТИТРЫ [КАТАЛОГ]\n"
    "      переименовать одну пару из списков\n"
    "\n"
    "Субтитры получают имя фильма; с --film-as-subs фильм получает имя субтитров.\n"
    "КАТАЛОГ по умолчанию текущий. Коды выхода: 0 готово, 1 переименование не\n"
    "удалось или отменено, 2 ошибка в команде или каталог не открыть.\n";

class Output {
public:
    explicit Output(std::FILE* f) : f_(f) {}
    Output& operator<<(std::string_view text) {
        std::fwrite(text.data(), 1, text.size(), f_);
        return *this;
    }
    Output& operator<<(std::u16string_view text) { return *this << platform::tooutput(text); }

private:
    std::FILE* f_;
};

// A JSON string of exactly these code units: a lone surrogate (a byte of a
// name that was not UTF-8) stays as its \u escape, so it can be recovered.
std::string json(std::u16string_view text) {
    std::string out = "\"";
    char buf[8];
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t c = text[i];
        const bool pair = c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
                          text[i + 1] <= 0xDFFF;
        if (c == u'"') {
            out += "\\\"";
        } else if (c == u'\\') {
            out += "\\\\";
        } else if (c == u'\t') {
            out += "\\t";
        } else if (c == u'\n') {
            out += "\\n";
        } else if (c < 0x20 || (c >= 0xD800 && c <= 0xDFFF && !pair)) {
            std::snprintf(buf, sizeof buf, "\\u%04x", static_cast<unsigned>(c));
            out += buf;
        } else {
            out += platform::tooutput(text.substr(i, pair ? 2 : 1));
            i += pair ? 1 : 0;
        }
    }
    return out + "\"";
}

std::string json(const std::vector<std::u16string>& names) {
    std::string out = "[";
    for (std::size_t i = 0; i < names.size(); ++i)
        out += (i ? ", " : "") + json(names[i]);
    return out + "]";
}

struct Options {
    std::u16string command;
    std::vector<std::u16string> operands;
    bool filmassubs = false;
    bool yes = false;
    bool asjson = false;
};

// One step of the renames of all pairs in order, as it would go.
struct Step {
    core::RenamePlan plan;
    bool targetexists = false;  // the rename would fail here, and stop
    bool indexfollows = false;  // an index file is there to follow
};

// What the renames of all pairs would do, on the names the folder holds now;
// it ends at the first rename whose target exists, as the renames do.
std::vector<Step> makeplan(const core::FolderLists& lists, core::Direction dir) {
    std::set<std::u16string> names;
    platform::listfolder(u"", platform::maskall, [&](std::u16string&& n) { names.insert(std::move(n)); });
    std::vector<Step> steps;
    const std::size_t n = std::min(lists.films.size(), lists.subtitles.size());
    for (std::size_t k = 0; k < n; ++k) {
        Step step{core::composerename(lists.films[k], lists.subtitles[k], dir)};
        step.targetexists = names.count(step.plan.to) != 0;
        if (!step.targetexists) {
            names.erase(step.plan.from);
            names.insert(step.plan.to);
            if (step.plan.withindex && names.count(step.plan.indexfrom) && !names.count(step.plan.indexto)) {
                step.indexfollows = true;
                names.erase(step.plan.indexfrom);
                names.insert(step.plan.indexto);
            }
        }
        steps.push_back(step);
        if (step.targetexists)
            break;
    }
    return steps;
}

class Command {
public:
    Command(const Options& options, const Io& io) : o_(options), io_(io), out_(io.out), err_(io.err) {}

    int run() {
        const std::size_t most = o_.command == u"rename" ? 3 : 1;
        const std::size_t least = o_.command == u"rename" ? 2 : 0;
        if (o_.operands.size() < least || o_.operands.size() > most)
            return usageerror("не то число аргументов");
        folder_ = o_.operands.size() > least ? o_.operands.back() : u"";
        if (!folder_.empty() && platform::setcurdir(folder_) != platform::success) {
            err_ << "velmora-cli: не удалось открыть каталог " << folder_ << "\n";
            return usage;
        }
        lists_ = core::readfolder();
        if (o_.command == u"list")
            return list();
        if (o_.command == u"plan")
            return plan();
        if (o_.command == u"rename-all")
            return renameall();
        return renameone();
    }

    int usageerror(std::string_view why) {
        err_ << "velmora-cli: " << why << "; velmora-cli --help расскажет, как надо\n";
        return usage;
    }

private:
    core::Direction direction() const {
        return o_.filmassubs ? core::Direction::filmassubs : core::Direction::subsasfilm;
    }

    int list() {
        if (o_.asjson) {
            out_ << "{\"folder\": " << json(platform::getcurdir()) << ", \"films\": " << json(lists_.films)
                 << ", \"subtitles\": " << json(lists_.subtitles) << "}\n";
            return done;
        }
        const std::size_t rows = std::max(lists_.films.size(), lists_.subtitles.size());
        std::string text;
        for (std::size_t k = 0; k < rows; ++k) {
            if (k < lists_.films.size())
                text += platform::tooutput(lists_.films[k]);
            text += '\t';
            if (k < lists_.subtitles.size())
                text += platform::tooutput(lists_.subtitles[k]);
            text += '\n';
        }
        out_ << text;
        return done;
    }

    void printplan(const std::vector<Step>& steps) {
        for (const Step& s : steps) {
            out_ << s.plan.from << " -> " << s.plan.to;
            if (s.targetexists)
                out_ << ": не выйдет, " << s.plan.to << " уже есть";
            out_ << "\n";
            if (s.indexfollows)
                out_ << s.plan.indexfrom << " -> " << s.plan.indexto << "\n";
        }
    }

    int plan() {
        const auto steps = makeplan(lists_, direction());
        if (!o_.asjson) {
            printplan(steps);
            return done;
        }
        out_ << "{\"folder\": " << json(platform::getcurdir()) << ", \"renames\": [";
        for (std::size_t k = 0; k < steps.size(); ++k) {
            const Step& s = steps[k];
            out_ << (k ? ", " : "") << "{\"from\": " << json(s.plan.from) << ", \"to\": " << json(s.plan.to)
                 << ", \"index\": ";
            if (s.indexfollows)
                out_ << "{\"from\": " << json(s.plan.indexfrom) << ", \"to\": " << json(s.plan.indexto) << "}";
            else
                out_ << "null";
            out_ << ", \"outcome\": \"" << (s.targetexists ? "exists" : "ok") << "\"}";
        }
        out_ << "]}\n";
        return done;
    }

    bool confirmed() {
        if (o_.yes)
            return true;
        if (!io_.interactive) {
            err_ << "velmora-cli: спросить некого (ввод не терминал), ничего не переименовано; "
                    "--yes переименует без вопроса\n";
            return false;
        }
        out_ << "Переименовать? (y/n) ";
        std::fflush(io_.out);
        char answer[16] = {};
        if (!std::fgets(answer, sizeof answer, io_.in) || (answer[0] != 'y' && answer[0] != 'Y')) {
            err_ << "velmora-cli: ничего не переименовано\n";
            return false;
        }
        return true;
    }

    int renameall() {
        const std::size_t n = std::min(lists_.films.size(), lists_.subtitles.size());
        if (n == 0) {
            out_ << "Переименовывать нечего.\n";
            return done;
        }
        printplan(makeplan(lists_, direction()));
        if (!confirmed())
            return failed;
        for (std::size_t k = 0; k < n; ++k) {
            const auto plan = core::composerename(lists_.films[k], lists_.subtitles[k], direction());
            if (core::renamefile(plan) != platform::success) {
                err_ << core::errortext(plan.from) << "\n";
                return failed;
            }
            core::renameindex(plan);
        }
        return done;
    }

    int renameone() {
        const std::u16string& film = o_.operands[0];
        const std::u16string& subtitle = o_.operands[1];
        auto has = [](const std::vector<std::u16string>& list, const std::u16string& name) {
            return std::find(list.begin(), list.end(), name) != list.end();
        };
        if (!has(lists_.films, film)) {
            err_ << "velmora-cli: фильма «" << film << "» нет в списке фильмов без пары\n";
            return failed;
        }
        if (!has(lists_.subtitles, subtitle)) {
            err_ << "velmora-cli: субтитров «" << subtitle << "» нет в списке субтитров без пары\n";
            return failed;
        }
        const auto plan = core::composerename(film, subtitle, direction());
        if (core::renamefile(plan) != platform::success) {
            err_ << core::errortext(plan.from) << "\n";
            return failed;
        }
        core::renameindex(plan);  // only after the subtitle itself went
        out_ << plan.from << " -> " << plan.to << "\n";
        return done;
    }

    const Options& o_;
    const Io& io_;
    Output out_;
    Output err_;
    std::u16string folder_;
    core::FolderLists lists_;
};

}  // namespace

int run(const std::vector<std::u16string>& args, const Io& io) {
    Output out(io.out);
    Output err(io.err);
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
                out << "velmora-cli 1.0.0.0\n";
                return done;
            } else if (arg == u"--film-as-subs") {
                o.filmassubs = true;
            } else if (arg == u"--yes" || arg == u"-y") {
                o.yes = true;
            } else if (arg == u"--json") {
                o.asjson = true;
            } else {
                err << "velmora-cli: нет такого ключа: " << arg << "; velmora-cli --help расскажет, как надо\n";
                return usage;
            }
        } else if (o.command.empty()) {
            o.command = arg;
        } else {
            o.operands.push_back(arg);
        }
    }
    Command command(o, io);
    static const std::set<std::u16string> commands = {u"list", u"plan", u"rename-all", u"rename"};
    if (o.command.empty())
        return command.usageerror("нет команды");
    if (!commands.count(o.command))
        return command.usageerror("нет такой команды");
    if (o.asjson && o.command != u"list" && o.command != u"plan")
        return command.usageerror("--json бывает только у list и plan");
    if (o.yes && o.command != u"rename-all")
        return command.usageerror("--yes бывает только у rename-all");
    if (o.filmassubs && o.command == u"list")
        return command.usageerror("--film-as-subs не нужен list");
    return command.run();
}

}  // namespace cli
