#include "plan.h"

#include "names.h"
#include "platform.h"

#include <algorithm>
#include <unordered_set>

namespace app {

namespace {

using Names = std::unordered_set<std::u16string>;

// The index file of a subtitle among the names: its base name and ".idx" in
// any case, the lower-case one first, as the rename finds it.
std::u16string findindex(const Names& names, const core::RenamePlan& plan) {
    std::u16string name = plan.indexfrom;
    if (name.size() < 4)
        return {};
    const std::size_t dot = name.size() - 4;
    for (const unsigned upper : {0u, 7u, 1u, 2u, 3u, 4u, 5u, 6u}) {
        for (unsigned k = 0; k < 3; ++k)
            name[dot + 1 + k] = static_cast<char16_t>(u"idx"[k] - ((upper >> (2 - k)) & 1u) * 32);
        if (names.count(name))
            return name;
    }
    return {};
}

}  // namespace

std::vector<PlanStep> makeplan(const std::vector<std::u16string>& films,
                               const std::vector<std::u16string>& subtitles, core::Direction dir) {
    const std::size_t n = std::min(films.size(), subtitles.size());
    std::vector<core::RenamePlan> renames;
    renames.reserve(n);
    for (std::size_t k = 0; k < n; ++k)
        renames.push_back(core::composerename(films[k], subtitles[k], dir));

    // Only the names the plan asks about are kept from the folder, not the
    // whole folder: the renames' own names and the index files.
    Names wanted;
    for (const auto& r : renames) {
        wanted.insert(r.from);
        wanted.insert(r.to);
        if (r.withindex)
            wanted.insert(r.indexto);
    }
    Names names;
    platform::listfolder(u"", platform::maskall, [&](std::u16string&& name) {
        if (wanted.count(name) || core::upperascii(core::fileext(name)) == u".IDX")
            names.insert(std::move(name));
    });

    std::vector<PlanStep> steps;
    for (core::RenamePlan& r : renames) {
        PlanStep step;
        step.rename = std::move(r);
        const core::RenamePlan& s = step.rename;
        if (platform::checkname(s.to) != platform::success)
            step.outcome = PlanStep::badname;
        else if (names.count(s.to))
            step.outcome = PlanStep::exists;
        if (step.outcome == PlanStep::ok) {
            names.erase(s.from);
            names.insert(s.to);
            if (s.withindex) {
                step.indexfrom = findindex(names, s);
                if (!step.indexfrom.empty() && !names.count(s.indexto)) {
                    names.erase(step.indexfrom);
                    names.insert(s.indexto);
                } else {
                    step.indexfrom.clear();
                }
            }
        }
        steps.push_back(std::move(step));
        if (steps.back().outcome != PlanStep::ok)
            break;
    }
    return steps;
}

}  // namespace app
