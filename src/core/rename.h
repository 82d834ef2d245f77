// How a pair of names becomes one rename on disk.
#pragma once

#include "core/rules.h"
#include "platform/errors.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace core {

struct RenamePlan {
    std::u16string from;  // the file to rename
    std::u16string to;    // its new name
    // A .sub subtitle's index file follows it, in lower case on both sides.
    bool withindex = false;
    std::u16string indexfrom;
    std::u16string indexto;
};

// The subtitle may be a subfolder's ("Subs/x.rus.srt"): its new name is
// beside the film, its index file comes from its own folder. With
// keeplanguage the subtitle keeps its tag, and a film taking a subtitle's
// name takes it without the tag.
RenamePlan composerename(std::u16string_view film, std::u16string_view subtitle, const RenameRules& rules);

// The renames of a film and a group of subtitles that differ only in their
// tags: each subtitle takes the film's name and keeps its tag; or the film
// takes the first one's name, without the tag.
std::vector<RenamePlan> composerenames(std::u16string_view film, const std::vector<std::u16string>& subtitles,
                                       const RenameRules& rules);

// The dialog's second line.
std::u16string question(const RenamePlan& plan);

// Never replaces an existing file; names count from the current folder.
platform::errcode renamefile(const RenamePlan& plan);
// The first spelling of indexfrom, its ".idx" in any case (lower case
// first), for which `exists` says yes; empty when none or no index.
std::u16string findindex(const RenamePlan& plan, const std::function<bool(const std::u16string&)>& exists);
// The index file on disk that renameindex would rename: indexfrom with its
// ".idx" in whatever case the folder has it (lower case first where several
// are there), or empty when there is none or the plan has no index.
std::u16string indexfile(const RenamePlan& plan);
// Renames indexfile(plan) to indexto, never replacing anything. Its outcome
// matters to nobody but a report: the name of the index file that moved.
std::optional<std::u16string> renameindex(const RenamePlan& plan);

}  // namespace core
