/*
 * Gives renamed files their former names back, newest first. The list is worked from its back, one
 * record at a time, through a folder handle that compares file identities where one was recorded.
 * A failure carries both full paths and the kind of error, from which the message is built.
 */
#include "app/undo.h"

#include "app/progress.h"

#include "platform/files.h"
#include "app/failreason.h"
#include "app/shown.h"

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
    if (r.file.known) {
        // Only the very file that was renamed goes back: another one put
        // under the new name since stays where it is.
        const platform::FileId now = folder.id(r.to);
        // An unknown identity under the new name falls through to the move, whose error is then
        // judged below.
        if (now.known && now != r.file)
            return folder.id(r.from) == r.file ? platform::success : platform::notthefileerror;
    }
    const platform::errcode code = folder.move(r.to, r.from);
    if (code == platform::success)
        return code;
    // A failed move still counts as success when the new name is free and the old one holds the
    // recorded file.
    if (r.file.known && !folder.has(r.to) && folder.id(r.from) == r.file)
        return platform::success;
    return code;
}

std::optional<RenameFailure> undorenames(std::vector<DoneRename>& renames,
                                         const std::function<bool(const DoneRename&)>& undone) {
    while (!renames.empty()) {
        // A copy, because the callback still needs the record after it is popped.
        const DoneRename r = renames.back();
        // Returning before the pop keeps the failed record at the back, so a later call begins
        // with it.
        if (const platform::errcode code = undorename(r); code != platform::success)
            return RenameFailure{inside(r.folder, r.to), inside(r.folder, r.from), code, platform::kindoferror(code)};
        renames.pop_back();
        if (undone && !undone(r))
            break;
    }
    // A stop asked for by the callback ends here too; records left in the list tell it from a full
    // undo.
    return std::nullopt;
}

std::u16string undoerrortext(const RenameFailure& failure) {
    return u"Не удалось вернуть файлу " + shown(failure.name) + u" прежнее имя " + shown(failure.newname) + u". " +
           std::u16string(reason(failure.kind));
}

std::u16string filecount(std::size_t n) {
    const std::u16string digits = grouped(n);
    // 1, 21 and 101 take the singular; 11 and 111 end in 1 as well, but their remainder by 100 is
    // 11.
    const bool one = n % 10 == 1 && n % 100 != 11;
    return digits + (one ? u" файлу" : u" файлам");
}

}  // namespace app
