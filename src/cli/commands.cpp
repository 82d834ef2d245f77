/*
 * Turns the argument list into Options and builds the help, both driven by two tables. readargs()
 * matches arguments against the option table, sets the field the row points to and keeps the rest
 * as the command's name and operands; check() then finds the command and tests options and
 * operands against its entry. The same entries feed helptext() and, unless an option words it
 * itself, takers(), so help and acceptance stay in step. A returned status ends the program; no
 * value means that the options are ready for Command.
 */
#include "cli/commands.h"

#include "cli/cli.h"
#include "cli/command.h"

#include "build.h"

#include <algorithm>

namespace cli {

namespace {

// Each row sets exactly one of flag, rule and value, the pointer to the field it fills. given()
// goes on to value when the first two are null, so a row with none of them would dereference a
// null pointer.
struct Option {
    Opt id;
    std::u16string_view name;
    std::u16string_view shortname = {};  // or none
    bool Options::*flag = nullptr;  // a switch
    bool core::RenameRules::*rule = nullptr;  // or a switch of the rules of a name
    std::optional<std::u16string> Options::*value = nullptr;  // or an option with a value:
    std::u16string_view operand = {};                         // its name in --help
    std::u16string_view novalue = {};                         // the usage error when it has none
    std::u16string_view emptyvalue = {};                      // and when it is empty, if that is wrong
    // The usage error for a command that does not take it: "бывает только
    // у" the commands that do, in the table's order unless `takenby` names
    // them otherwise; or with `notneeded`, "не нужен" the command.
    std::u16string_view takenby = {};
    bool notneeded = false;
    // An option it does not go with, and the usage error when both come.
    Opt excludes = Opt::none;
    // It is enough to name the other option in one of the two rows: check() meets that row
    // whenever both are given.
    std::u16string_view conflict = {};
};

// In the order a command line is checked against them.
const Option options[] = {
    {.id = Opt::json, .name = u"--json", .flag = &Options::asjson},
    {.id = Opt::yes, .name = u"--yes", .shortname = u"-y", .flag = &Options::yes},
    {.id = Opt::quiet, .name = u"--quiet", .shortname = u"-q", .flag = &Options::quiet},
    {.id = Opt::filmassubs, .name = u"--film-as-subs", .flag = &Options::filmassubs, .notneeded = true},
    {.id = Opt::journal,
     .name = u"--journal",
     .value = &Options::journal,
     .operand = u"ФАЙЛ",
     .novalue = u"после --journal нужен файл",
     .emptyvalue = u"пустое имя журнала",
     .takenby = u"rename-all, rename и plan"},
    {.id = Opt::skiprun,
     .name = u"--skip-run",
     .value = &Options::skiprun,
     .operand = u"МЕТКА",
     .novalue = u"после --skip-run нужна метка запуска",
     .excludes = Opt::all,
     .conflict = u"--skip-run откладывает один запуск, без --all"},
    {.id = Opt::all, .name = u"--all", .flag = &Options::all},
    {.id = Opt::byepisode, .name = u"--by-episode", .flag = &Options::byepisode},
    {.id = Opt::keeplanguage, .name = u"--keep-language", .rule = &core::RenameRules::keeplanguage},
    {.id = Opt::subfolders, .name = u"--subfolders", .rule = &core::RenameRules::subfolders},
};

// The search result is dereferenced at once, so id must have a row in the table. Opt::none has no
// row, which is why callers test for it first.
const Option& option(Opt id) {
    return *std::find_if(std::begin(options), std::end(options), [&](const Option& o) { return o.id == id; });
}

constexpr std::u16string_view countwrong = u"не то число аргументов";

// In the order --help shows them.
const CommandEntry commands[] = {
    {.name = u"list",
     .usages = {{.shown = {Opt::byepisode, Opt::keeplanguage, Opt::subfolders, Opt::json},
                 .operands = u"\n[КАТАЛОГ]",
                 .help = u"фильмы и субтитры без пары, бок о бок (в канал или файл через табуляцию)"}},
     .least = 0,
     .most = 1,
     .wrongcount = countwrong,
     .folder = true,
     .handler = &Command::list},
    {.name = u"plan",
     .usages = {{.shown = {Opt::filmassubs, Opt::byepisode, Opt::keeplanguage, Opt::subfolders, Opt::json,
                           Opt::journal},
                 .operands = u"\n[КАТАЛОГ]",
                 .help = u"что сделает rename-all, ничего не переименовывая"}},
     .least = 0,
     .most = 1,
     .wrongcount = countwrong,
     .folder = true,
     .handler = &Command::plan},
    {.name = u"rename-all",
     .usages = {{.shown = {Opt::filmassubs, Opt::byepisode, Opt::keeplanguage, Opt::subfolders, Opt::yes,
                           Opt::quiet, Opt::journal},
                 .operands = u"\n[КАТАЛОГ]",
                 .help = u"переименовать все пары по порядку, спросив один раз"}},
     .least = 0,
     .most = 1,
     .wrongcount = countwrong,
     .renames = true,
     .folder = true,
     .handler = &Command::renameall},
    {.name = u"rename",
     .usages = {{.shown = {Opt::filmassubs, Opt::keeplanguage, Opt::subfolders, Opt::quiet, Opt::journal},
                 .operands = u"\nФИЛЬМ СУБТИТРЫ [КАТАЛОГ]",
                 .help = u"переименовать одну пару из списков"}},
     .least = 2,
     .most = 3,
     .wrongcount = countwrong,
     .renames = true,
     .folder = true,
     .answered = true,
     .handler = &Command::renameone},
    {.name = u"undo",
     .usages = {{.shown = {Opt::all, Opt::yes, Opt::quiet},
                 .operands = u"ФАЙЛ",
                 .help = u"вернуть прежние имена файлам последнего запуска из журнала ФАЙЛ\n"
                         u"(с --all всех запусков), с последнего переименования к первому"},
                {.shown = {},
                 .form = Opt::skiprun,
                 .operands = u"ФАЙЛ",
                 .help = u"отложить запуск МЕТКА навсегда, чтобы undo шёл к тем, что раньше"}},
     .least = 1,
     .most = 1,
     .wrongcount = u"undo ждёт один файл журнала",
     .renames = true,
     .journaloperand = true,
     .handler = &Command::undo},
};

// Fixed text, unlike the usage lines put before it. It restates the exit statuses, the order of
// journal writes and the streams used, so a change to those in the code has to be made here too.
constexpr std::u16string_view helpend =
    u"--journal ФАЙЛ дописывает в ФАЙЛ каждое переименование ещё до него, на диск\n"
    u"(строка JSON с каталогом, старым и новым именем, временем (UTC), меткой\n"
    u"запуска и тем, какой это файл), а после него ещё строку, так что и после\n"
    u"kill или отключения питания всё сделанное можно вернуть. Журнал пишет один\n"
    u"velmora-cli за раз; второй ждёт несколько секунд и выходит с кодом 2.\n"
    u"undo ничего не заменяет и отмечает отменённое в том же журнале, так\n"
    u"что следующий undo идёт дальше назад; прерванный undo можно просто повторить.\n"
    u"Сам журнал никогда не переименовывается, даже если лежит в КАТАЛОГЕ (plan с тем\n"
    u"же --journal его тоже пропускает). Без --journal не пишется ничего, кроме\n"
    u"самих переименований. Ctrl+C (SIGINT, SIGTERM, SIGHUP) останавливает после\n"
    u"переименования, которое уже идёт, и его записи в журнал.\n"
    u"\n"
    u"--by-episode выстраивает списки по номерам серий (S01E02, 1x02, \"Season 1 Episode 2\",\n"
    u"\"1 сезон 2 серия\"): остаются только фильмы и субтитры с одним и тем же сезоном\n"
    u"и серией, друг против друга, в порядке фильмов; прочие в эти списки не попадают.\n"
    u"Без сезона номером серии считается то единственное число, которым различаются\n"
    u"имена одной стороны (\"[Группа] Название - 05 [1080p].mkv\", \"Название - 05.ass\").\n"
    u"\n"
    u"--keep-language оставляет субтитрам метку языка (Фильм.rus.srt, Фильм.en.forced.srt):\n"
    u"субтитры с именем фильма и меткой уходят из списков вместе с ним, субтитры, чьи\n"
    u"имена различаются только метками, идут одной строкой к одному фильму, и каждый\n"
    u"получает имя фильма со своей меткой. --subfolders добавляет субтитры из папок,\n"
    u"в имени которых есть \"sub\" или \"суб\" (Subs/x.srt, Subs/Фильм/x.srt); при\n"
    u"переименовании они переезжают к фильмам, undo возвращает их обратно.\n"
    u"\n"
    u"Субтитры получают имя фильма; с --film-as-subs фильм получает имя субтитров.\n"
    u"План перед вопросом и сам вопрос идут в стандартный поток ошибок (в Windows в\n"
    u"консоль), так что остаются в терминале и при выводе в файл; в стандартный вывод\n"
    u"идут только итоги: каждое сделанное переименование (старое → новое) и их число.\n"
    u"--quiet молчит, если всё удалось. КАТАЛОГ по умолчанию текущий.\n"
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

std::u16string withoperand(const Option& o) {
    return std::u16string(o.name) + (o.operand.empty() ? u"" : u" " + std::u16string(o.operand));
}

// Makes one block for each usage, so undo, which has two, appears twice. The head's length sets
// the indent of the lines that continue it.
std::u16string helptext() {
    std::u16string text = u"velmora-cli: имена субтитров в лад с фильмами, из терминала\n\n";
    for (const CommandEntry& c : commands)
        for (const Usage& u : c.usages) {
            const std::u16string head = u"  velmora-cli " + std::u16string(c.name);
            text += head;
            if (u.form != Opt::none)
                text += u" " + withoperand(option(u.form));
            // Options that would run past 80 columns go on under the first.
            std::size_t column = head.size() + (u.form != Opt::none ? 1 + withoperand(option(u.form)).size() : 0);
            for (const Opt o : u.shown) {
                const std::u16string item = u"[" + withoperand(option(o)) + u"]";
                // The 1 is the space before the item. For rename-all column starts at 24 and the
                // first three options bring it to 41, 56 and 74; [--subfolders] would end at 89,
                // so it opens a new line and column goes back to 24.
                if (column + 1 + item.size() > 80) {
                    // One space short of the first option's place, since the item added below
                    // brings its own leading space.
                    text += u"\n" + std::u16string(head.size(), u' ');
                    column = head.size();
                }
                text += u" " + item;
                column += 1 + item.size();
            }
            // A leading line break in operands asks for a line of their own, indented like the
            // options; without it they follow on the same line.
            if (u.operands.starts_with(u'\n'))
                text += u"\n" + std::u16string(head.size() + 1, u' ') + std::u16string(u.operands.substr(1));
            else if (!u.operands.empty())
                text += u" " + std::u16string(u.operands);
            text += u"\n";
            // find() gives npos on the last line, so the end and the step past the break are both
            // limited to what is left. For two lines of two characters the prefixes removed are 3
            // and then 2.
            for (std::u16string_view help = u.help; !help.empty();) {
                const std::size_t end = std::min(help.find(u'\n'), help.size());
                text += u"      " + std::u16string(help.substr(0, end)) + u"\n";
                help.remove_prefix(std::min(end + 1, help.size()));
            }
        }
    return text + u"\n" + std::u16string(helpend);
}

// The commands that take an option, as a message names them: "a, b и c".
std::u16string takers(const Option& o) {
    // A set takenby wins over the table: for --journal it puts plan last, where the table would
    // put it first.
    if (!o.takenby.empty())
        return std::u16string(o.takenby);
    std::vector<std::u16string_view> names;
    for (const CommandEntry& c : commands)
        if (c.takes(o.id))
            names.push_back(c.name);
    std::u16string text;
    // The first name gets no separator, the last one "и" and those between a comma: --yes gives
    // "rename-all и undo", --quiet gives "rename-all, rename и undo".
    for (std::size_t k = 0; k < names.size(); ++k)
        text += (k == 0 ? u"" : k + 1 == names.size() ? u" и " : u", ") + std::u16string(names[k]);
    return text;
}

// An option with a value counts as given even when that value is empty. Switches have only their
// field to go by, which works because the parser sets them and never clears them.
bool given(const Options& o, const Option& opt) {
    if (opt.flag)
        return o.*opt.flag;
    if (opt.rule)
        return o.rules.*opt.rule;
    return (o.*opt.value).has_value();
}

// What the command line asks of the command it names, checked against the table.
std::optional<int> check(Options& o, std::u16string_view name, Output& err) {
    if (name.empty())
        return usageerror(err, u"нет команды");
    const auto c = std::find_if(std::begin(commands), std::end(commands),
                                [&](const CommandEntry& e) { return e.name == name; });
    if (c == std::end(commands))
        return usageerror(err, u"нет такой команды: " + Output::visible(name));
    o.command = c;
    // Goes by the table, not by the order typed, so of two wrong options the one higher in the
    // table is reported.
    for (const Option& opt : options) {
        if (!given(o, opt))
            continue;
        if (!c->takes(opt.id))
            return usageerror(err, opt.notneeded ? std::u16string(opt.name) + u" не нужен " + std::u16string(c->name)
                                                 : std::u16string(opt.name) + u" бывает только у " + takers(opt));
        // takes() does not cover this: undo takes both --skip-run and --all, though in different
        // usages.
        if (opt.excludes != Opt::none && given(o, option(opt.excludes)))
            return usageerror(err, opt.conflict);
    }
    if (o.operands.size() < c->least || o.operands.size() > c->most)
        return usageerror(err, c->wrongcount);
    // Must stay after the options loop: with journal filled in earlier, given() would report
    // --journal, and undo, which does not take it, would be refused. front() exists because undo
    // needs at least one operand.
    if (c->journaloperand)
        o.journal = o.operands.front();
    return std::nullopt;
}

}  // namespace

// The usages shown in help are also the list of what is accepted. An option counts whether it is
// among those shown or, like --skip-run, marks a form of its own.
bool CommandEntry::takes(Opt o) const {
    return std::any_of(usages.begin(), usages.end(), [&](const Usage& u) {
        return u.form == o || std::find(u.shown.begin(), u.shown.end(), o) != u.shown.end();
    });
}

// name is kept apart from why so that the user's own text goes through err.name(); an empty one is
// left out.
int usageerror(Output& err, std::u16string_view why, std::u16string_view name) {
    err << u"velmora-cli: " << why;
    if (!name.empty())
        err.name(name);
    err << u"; velmora-cli --help расскажет, как надо\n";
    return usage;
}

// Options may stand before the command, so everything is gathered first and check() runs at the
// end. --help and --version end the reading where they are met: an unknown option before them is
// still an error, and what follows them is not looked at.
std::optional<int> readargs(const std::vector<std::u16string>& args, Options& o, Output& out, Output& err) {
    std::u16string name;
    bool operandsonly = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::u16string& arg = args[i];
        if (operandsonly || arg.size() < 2 || arg[0] != u'-') {
            if (name.empty())
                name = arg;
            else
                o.operands.push_back(arg);
            continue;
        }
        if (arg == u"--") {
            // From here on an argument that begins with a dash is a name or an operand, even a
            // second "--".
            operandsonly = true;
            continue;
        }
        if (arg == u"--help" || arg == u"-h") {
            out << helptext();
            return done;
        }
        if (arg == u"--version") {
            out << u"velmora-cli " << build::version << u"\n" << build::copyright << u"\n" << build::licence << u"\n";
            return done;
        }
        const Option* opt = nullptr;
        bool joined = false;  // --journal=FILE
        for (const Option& candidate : options) {
            // Worked out anew for each row, and the break keeps it for the row that matched. Only
            // options with a value can be joined, so "--yes=1" matches nothing and is reported as
            // unknown.
            joined = candidate.value && arg.starts_with(std::u16string(candidate.name) + u"=");
            if (arg == candidate.name || (!candidate.shortname.empty() && arg == candidate.shortname) || joined) {
                opt = &candidate;
                break;
            }
        }
        if (!opt)
            return usageerror(err, u"нет такого ключа: ", arg);
        if (opt->flag) {
            o.*opt->flag = true;
            continue;
        }
        if (opt->rule) {
            o.rules.*opt->rule = true;
            continue;
        }
        // Only the end of the line counts as a missing value: in "--journal --yes" the next
        // argument becomes the file's name, dashes and all.
        if (!joined && i + 1 == args.size())
            return usageerror(err, opt->novalue);
        // In "--journal=a=b" the name is 9 long, so the value starts at 10 and is "a=b". Otherwise
        // ++i takes the next argument and keeps the loop from reading it again.
        std::u16string value = joined ? arg.substr(opt->name.size() + 1) : args[++i];
        if (!opt->emptyvalue.empty() && value.empty())
            return usageerror(err, opt->emptyvalue);
        // A repeated option replaces its earlier value, so the last one counts.
        o.*opt->value = std::move(value);
    }
    return check(o, name, err);
}

}  // namespace cli
