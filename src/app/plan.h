// What the renames of all pairs in order would do, played out on the names
// the folder holds now, without renaming anything.
#pragma once

#include "core/filenames.h"
#include "core/rename.h"

#include <string>
#include <vector>

namespace app {

struct PlanStep {
    enum Outcome { ok, exists, badname, reserved };  // reserved: a name Windows does not allow
    core::RenamePlan rename;
    Outcome outcome = ok;          // anything but ok: the run stops here
    std::u16string indexfrom;      // the index file that would follow, if there is one
};

// One step per pair, from the top down, ending at the first rename that
// would fail: its target exists (one an earlier step made counts) or the
// system cannot hold the new name, or (on Windows) does not allow it.
std::vector<PlanStep> makeplan(const core::FileNames& films, const core::FileNames& subtitles,
                               core::Direction dir);

}  // namespace app
