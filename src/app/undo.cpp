#include "undo.h"

#include "platform.h"
#include "failreason.h"

namespace app {

std::u16string inside(std::u16string_view folder, std::u16string_view name) {
    std::u16string path(folder);
    const char16_t sep = platform::pathseparator();
    // A root ("/", "C:\") ends in its separator already.
    if (!path.empty() && path.back() != sep && path.back() != u'/')
        path.push_back(sep);
    return path + std::u16string(name);
}

std::optional<RenameFailure> undorenames(std::vector<DoneRename>& renames,
                                         const std::function<bool(const DoneRename&)>& undone) {
    while (!renames.empty()) {
        const DoneRename r = renames.back();
        const std::u16string now = inside(r.folder, r.to);
        const std::u16string before = inside(r.folder, r.from);
        const platform::errcode code = platform::movefile(now, before);
        if (code != platform::success)
            return RenameFailure{now, before, code, platform::kindoferror(code)};
        renames.pop_back();
        if (undone && !undone(r))
            break;
    }
    return std::nullopt;
}

std::u16string undoerrortext(const RenameFailure& failure) {
    return u"Не удалось вернуть файлу " + failure.name + u" прежнее имя " + failure.newname + u". " +
           std::u16string(reason(failure.kind));
}

std::u16string filecount(std::size_t n) {
    std::u16string digits;
    for (const char c : std::to_string(n))
        digits.push_back(static_cast<char16_t>(c));
    const bool one = n % 10 == 1 && n % 100 != 11;
    return digits + (one ? u" файлу" : u" файлам");
}

}  // namespace app
