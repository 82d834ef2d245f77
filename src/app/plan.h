// What the renames of all pairs in order would do, played out on the names
// the folder holds now, without renaming anything.
#pragma once

#include "app/forms.h"
#include "core/filenames.h"
#include "core/rename.h"
#include "platform/files.h"

#include <string>
#include <vector>

namespace app {

struct PlanStep {
    // indextaken: the .sub's index file is there and its new name is taken;
    // reserved: a name Windows does not allow.
    enum Outcome { ok, exists, badname, indextaken, reserved };
    core::RenamePlan rename;
    Outcome outcome = ok;          // anything but ok: the run stops here
    std::u16string indexfrom;      // the index file that would follow, if there is one
    // The files under rename.from and indexfrom when the plan was made: a
    // file put under a shown name later is not the one the user saw.
    platform::FileId file, index;
};

// One step per pair, from the top down, ending at the first rename that
// would fail: its target exists (one an earlier step made counts), the
// system cannot hold the new name or (on Windows) does not allow it, or the
// index file that would follow a .sub finds its new name taken.
std::vector<PlanStep> makeplan(const core::FileNames& films, const core::FileNames& subtitles,
                               const core::RenameRules& rules);
// `groups`, when not empty, holds each subtitle entry's files
// (app::PairList::groups, with keeplanguage), whose renames are steps one
// by one.
std::vector<PlanStep> makeplan(const core::FileNames& films, const core::FileNames& subtitles,
                               const core::RenameRules& rules,
                               const std::vector<std::vector<std::u16string>>& groups,
                               const platform::FileId& leaveout = {});

// The plan as the window shows it before the run: one row a rename, in the
// order the run makes them, an index file's on its own row after its
// subtitle's; a rename that would fail is marked and ends the plan, as it
// ends the run.
struct PlanRow {
    std::u16string text;  // "old → new", and why it would fail; names shown()
    bool marked = false;  // it would fail: the run stops here
};
struct PlanShown {
    std::u16string heading;  // how many files, and whether it stops on a marked one
    std::vector<PlanRow> rows;
    bool canstart = false;  // there is something to rename before any mark
};
PlanShown planshown(const std::vector<PlanStep>& steps);
// The plan window's client size for `rows` rows of `rowheight`, the widest
// `widest` wide, and its heading `heading` wide: as large as they need,
// from the form's design size up to `most` (the work area less the frame);
// beyond that its list scrolls. All in the same pixels.
forms::Size planfit(int widest, int heading, std::size_t rows, int rowheight, forms::Size most);
// Why the step would fail, as velmora-cli's plan says it ("не выйдет, X уже
// есть"), the name shown(); empty for a step that would go.
std::u16string whynot(const PlanStep& step);

}  // namespace app
