#include "undo.h"

#include "platform.h"

namespace app {

std::u16string inside(std::u16string_view folder, std::u16string_view name) {
    std::u16string path(folder);
    const char16_t sep = platform::pathseparator();
    // A root ("/", "C:\") ends in its separator already.
    if (!path.empty() && path.back() != sep && path.back() != u'/')
        path.push_back(sep);
    return path + std::u16string(name);
}

platform::errcode undorename(const DoneRename& r) {
    platform::FolderHandle folder;
    if (const platform::errcode code = folder.open(r.folder); code != platform::success)
        return code;
    const platform::errcode code = folder.move(r.to, r.from);
    if (code == platform::success)
        return code;
    if (r.file.known && !folder.has(r.to) && folder.id(r.from) == r.file)
        return platform::success;
    return code;
}

std::optional<RenameFailure> undorenames(std::vector<DoneRename>& renames,
                                         const std::function<bool(const DoneRename&)>& undone) {
    while (!renames.empty()) {
        const DoneRename r = renames.back();
        if (const platform::errcode code = undorename(r); code != platform::success)
            return RenameFailure{inside(r.folder, r.to), inside(r.folder, r.from), code, platform::kindoferror(code)};
        renames.pop_back();
        if (undone && !undone(r))
            break;
    }
    return std::nullopt;
}

std::u16string undoerrortext(const RenameFailure& failure) {
    std::u16string why;
    switch (failure.kind) {
    case platform::errorkind::exists: why = u"это имя уже занято другим файлом"; break;
    case platform::errorkind::missing: why = u"файла нет, наверное, его переместили или удалили"; break;
    case platform::errorkind::inuse: why = u"файл чем-то открыт"; break;
    default: why = errorreason(failure.kind); break;
    }
    return u"Не удалось вернуть файлу " + failure.name + u" прежнее имя " + failure.newname + u": " + why + u".";
}

std::u16string_view errorreason(platform::errorkind kind) {
    switch (kind) {
    case platform::errorkind::exists: return u"файл с таким именем уже есть";
    case platform::errorkind::denied: return u"нет прав";
    case platform::errorkind::inuse: return u"файл занят";
    case platform::errorkind::missing: return u"файла нет";
    case platform::errorkind::nospace: return u"на диске нет места";
    case platform::errorkind::isfolder: return u"это каталог, а не файл";
    case platform::errorkind::notfile: return u"это не обычный файл";
    case platform::errorkind::toolong: return u"слишком длинное имя";
    case platform::errorkind::readonly: return u"диск только для чтения";
    case platform::errorkind::ioerror: return u"ошибка ввода-вывода";
    case platform::errorkind::other: break;
    }
    return u"ошибка системы";
}

std::u16string filecount(std::size_t n) {
    std::u16string digits;
    for (const char c : std::to_string(n))
        digits.push_back(static_cast<char16_t>(c));
    const bool one = n % 10 == 1 && n % 100 != 11;
    return digits + (one ? u" файлу" : u" файлам");
}

}  // namespace app
