/*
 * Sorts out the program's arguments and answers those that need no window. windowstart takes the
 * rule switches off the front and leaves the next argument in arg; entryoption turns such an
 * argument into a text with an exit status, or returns nothing when it is for the window. Both
 * look on the disk first, so a folder wins over an option spelled the same.
 */
#include "app/entryoptions.h"

#include "app/ruleswitches.h"

#include "build.h"
#include "platform/files.h"

#include <algorithm>

namespace app {

// Ends at the first argument that is no switch and ignores what follows it: --subfolders D
// --keep-language sets one rule and gives D as arg.
WindowStart windowstart(const std::vector<std::u16string>& args) {
    WindowStart start;
    std::size_t k = 0;
    for (; k < args.size() && !platform::findpath(args[k], 16); ++k) {
        const auto switches = ruleswitches();
        const auto on = std::find_if(switches.begin(), switches.end(),
                                     [&](const RuleSwitch& s) { return args[k] == s.flag; });
        if (on == switches.end())
            break;
        // rule is a pointer to member, so a new switch needs no branch here.
        start.options.*on->rule = true;
    }
    if (k < args.size())
        start.arg = args[k];
    return start;
}

// A bare "--" counts as an option too and ends as an unknown one, with status 2.
std::optional<EntryAnswer> entryoption(std::u16string_view arg, std::u16string_view history) {
    // A folder of that name is still a folder to start in.
    if (!arg.starts_with(u"--") || platform::findpath(arg, 16))
        return std::nullopt;
    const std::u16string version = std::u16string(u"velmora ") + build::version + u"\n" + build::copyright + u"\n" +
                                   build::licence + u"\n";
    if (arg == u"--version")
        return EntryAnswer{version, 0};
    const std::u16string help =
        std::u16string(u"velmora: имена субтитров в лад с фильмами\n"
                       u"\n"
                       u"  velmora [КАТАЛОГ]    окно на КАТАЛОГЕ (он запоминается) или на последнем\n"
                       u"                       запомненном каталоге\n"
                       u"  velmora --keep-language --subfolders [КАТАЛОГ]\n"
                       u"                       то же, сразу с метками языков (F7) и субтитрами\n"
                       u"                       из папок Subs (F8); каждый ключ можно и отдельно\n"
                       u"  velmora --help       эта справка\n"
                       u"  velmora --version    версия и лицензия\n"
                       u"\n"
                       u"Клавиши в окне:\n"
                       u"  Ctrl+Z     вернуть прежние имена последнего переименования\n"
                       u"  F5         перечитать каталог\n"
                       u"  F6         выстроить списки по номерам серий\n"
                       u"  F7         метки языков, вкл. и выкл. (--keep-language)\n"
                       u"  F8         субтитры из папок Subs, вкл. и выкл. (--subfolders)\n"
                       u"  Enter      нажать кнопку, на которой фокус\n"
                       u"  Escape     остановить долгое переименование\n"
                       u"Каталог можно бросить на окно.\n"
                       u"\n"
                       u"Запомненные каталоги: ") +
        (history.empty() ? std::u16string(u"нигде (некуда писать)") : std::u16string(history)) + u"\n";
    if (arg == u"--help")
        return EntryAnswer{help, 0};
    std::u16string shown(arg);
    // Works on a copy, since arg is only a view. One character replaces one, so a tab shows as a
    // question mark.
    for (char16_t& c : shown)
        if (c < 0x20 || c == 0x7F)
            c = u'?';  // a name cannot steer the terminal
    return EntryAnswer{u"velmora: нет такого ключа: " + shown + u"; velmora --help расскажет, как надо\n", 2};
}

}  // namespace app
