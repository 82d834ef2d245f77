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
    // Each name is made in place, once a pair of a run.
    RenamePlan plan;
    if (rules.direction == Direction::subsasfilm) {
        plan.from = subtitle;
        const std::u16string_view filmbase = basename(film);
        const std::u16string_view ext = fileext(leaf);
        plan.to.reserve(filmbase.size() + tagged.tag.size() + ext.size());
        plan.to.append(filmbase).append(tagged.tag).append(ext);
        if (ext.size() == 4 && upperascii(ext) == u".SUB") {
            plan.withindex = true;
            const std::u16string_view subbase = basename(leaf);
            plan.indexfrom.reserve(folder.size() + subbase.size() + 4);
            plan.indexfrom.append(folder).append(subbase).append(u".idx");
            plan.indexto.reserve(plan.to.size());
            plan.indexto.append(plan.to, 0, plan.to.size() - ext.size()).append(u".idx");
        }
    } else {
        plan.from = film;
        const std::u16string_view ext = fileext(film);
        plan.to.reserve(tagged.base.size() + ext.size());
        plan.to.append(tagged.base).append(ext);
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
