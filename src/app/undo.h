// The way back: renames that were done, given their former names again.
#pragma once

#include "app/state.h"

#include "platform/files.h"

#include <cstring>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace app {

// One rename that was done: in `folder` (a full path), `from` became `to`;
// `file` is which file it was, so that an undo can tell a file it gave back
// already (an undo cut short before it could say so) from one that is gone.
struct DoneRename {
    std::u16string folder;
    std::u16string from;
    std::u16string to;
    platform::FileId file = {};
    // Written down before it was done, and maybe never done: it was done
    // exactly when its file, by its identity, is under the new name and the
    // old name is free.
    bool intended = false;
    // The same rename, whichever file it was.
    bool operator==(const DoneRename& o) const {
        return sameunits(from, o.from) && sameunits(to, o.to) && sameunits(folder, o.folder);
    }
    // Equal code units, compared as bytes: runs compare names by the
    // thousand, and the units' own comparison goes one at a time.
    static bool sameunits(std::u16string_view a, std::u16string_view b) {
        return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(char16_t)) == 0);
    }
};

// The full path of `name` in `folder`.
std::u16string inside(std::u16string_view folder, std::u16string_view name);

// Gives one rename its former name in its folder, never replacing a file.
// A rename already given back counts as undone: its new name is gone (or
// holds another file) and its old name holds the very file it moved. Where
// the identity is known, a new name that holds another file is left alone:
// notthefileerror.
// An intended rename that was never done is left as it is: `given` says
// whether a file got its former name (or had it back already).
platform::errcode undorename(const DoneRename& r, bool* given = nullptr);

// Whether there is anything to give back: an intended rename that was
// done, or any rename recorded as done.
bool isdone(const DoneRename& r);

// Gives the renames their former names, last first, never replacing a file;
// each one settled leaves the back of `renames`, and `undone` hears of it
// with whether it was given back (false for an intended rename never
// done), and may end the undo there by saying false. Stops at the first that
// cannot be undone, which stays with those before it: what went wrong, by
// full paths.
using UndoneHook = std::function<bool(const DoneRename&, bool given)>;
std::optional<RenameFailure> undorenames(std::vector<DoneRename>& renames, const UndoneHook& undone = {});

// The message of an undo that stopped, naming the file (shown()).
std::u16string undoerrortext(const RenameFailure& failure);

// "1 файлу", "3 файлам": how many files get their names back.
std::u16string filecount(std::size_t n);

}  // namespace app
