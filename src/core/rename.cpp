#include "core/rename.h"

#include "core/langtag.h"
#include "core/names.h"
#include "platform/files.h"

namespace core {

RenamePlan composerename(std::u16string_view film, std::u16string_view subtitle, const RenameRules& rules) {
    // Without a subfolder the leaf is the whole name.
    const std::u16string_view leaf = rules.subfolders ? leafof(subtitle) : subtitle;
    const std::u16string_view folder = subtitle.substr(0, subtitle.size() - leaf.size());
    const TaggedName tagged =
        rules.keeplanguage ? splittag(basename(leaf)) : TaggedName{basename(leaf), std::u16string_view()};
    RenamePlan plan;
    if (rules.direction == Direction::subsasfilm) {
        plan.from = subtitle;
        const std::u16string base = std::u16string(basename(film)) + std::u16string(tagged.tag);
        plan.to = base + std::u16string(fileext(leaf));
        if (upperascii(fileext(leaf)) == u".SUB") {
            plan.withindex = true;
            plan.indexfrom = std::u16string(folder) + std::u16string(basename(leaf)) + u".idx";
            plan.indexto = base + u".idx";
        }
    } else {
        plan.from = film;
        plan.to = std::u16string(tagged.base) + std::u16string(fileext(film));
    }
    return plan;
}

std::vector<RenamePlan> composerenames(std::u16string_view film, const std::vector<std::u16string>& subtitles,
                                       const RenameRules& rules) {
    std::vector<RenamePlan> plans;
    for (const std::u16string& s : subtitles) {
        plans.push_back(composerename(film, s, rules));
        if (rules.direction == Direction::filmassubs)
            break;  // one film, one new name
    }
    return plans;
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
