#include "core/rename.h"

#include "core/names.h"
#include "platform/files.h"

namespace core {

RenamePlan composerename(std::u16string_view film, std::u16string_view subtitle, Direction dir) {
    RenamePlan plan;
    if (dir == Direction::subsasfilm) {
        plan.from = subtitle;
        plan.to = std::u16string(basename(film)) + std::u16string(fileext(subtitle));
        if (upperascii(fileext(subtitle)) == u".SUB") {
            plan.withindex = true;
            plan.indexfrom = std::u16string(basename(subtitle)) + u".idx";
            plan.indexto = std::u16string(basename(film)) + u".idx";
        }
    } else {
        plan.from = film;
        plan.to = std::u16string(basename(subtitle)) + std::u16string(fileext(film));
    }
    return plan;
}

std::u16string question(const RenamePlan& plan) { return plan.to + u" ?"; }

platform::errcode renamefile(const RenamePlan& plan) { return platform::movefile(plan.from, plan.to); }

std::u16string findindex(const RenamePlan& plan, const std::function<bool(const std::u16string&)>& exists) {
    if (!plan.withindex)
        return {};
    const std::u16string_view given = plan.indexfrom;
    if (given.size() < 4 || upperascii(given.substr(given.size() - 4)) != u".IDX")
        return exists(plan.indexfrom) ? plan.indexfrom : std::u16string();
    // Where case tells names apart the suffix may be written in any case; the
    // base name is the subtitle's exactly. Eight spellings at most, lower
    // case first; where case does not count the first one finds them all.
    std::u16string name = plan.indexfrom;
    const std::size_t dot = name.size() - 4;
    for (const unsigned upper : {0u, 7u, 1u, 2u, 3u, 4u, 5u, 6u}) {
        for (unsigned k = 0; k < 3; ++k)
            name[dot + 1 + k] = static_cast<char16_t>(u"idx"[k] - ((upper >> (2 - k)) & 1u) * 32);
        if (exists(name))
            return name;
    }
    return {};
}

std::u16string indexfile(const RenamePlan& plan) {
    // The name as the folder holds it: where case does not count it may
    // differ from the spelling found, and an undo must give that one back.
    const std::u16string found =
        findindex(plan, [](const std::u16string& name) { return platform::findpath(name, platform::maskall); });
    return found.empty() ? found : platform::storedname(found);
}

std::optional<std::u16string> renameindex(const RenamePlan& plan) {
    const std::u16string from = indexfile(plan);
    if (!from.empty() && platform::movefile(from, plan.indexto) == platform::success)
        return from;
    return std::nullopt;
}

}  // namespace core
