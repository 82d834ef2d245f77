#include "plan.h"

#include "names.h"
#include "platform.h"

#include <algorithm>
#include <unordered_set>

namespace app {

namespace {

// The index file of a subtitle among the folder's names: its base name and
// ".idx" in any case, the lower-case one first.
std::u16string findindex(const std::unordered_set<std::u16string>& names, const core::RenamePlan& plan) {
    if (names.count(plan.indexfrom))
        return plan.indexfrom;
    const std::u16string_view base = core::basename(plan.from);
    for (const auto& name : names)
        if (name.size() == base.size() + 4 && std::u16string_view(name).substr(0, base.size()) == base &&
            core::upperascii(std::u16string_view(name).substr(base.size())) == u".IDX")
            return name;
    return {};
}

}  // namespace

std::vector<PlanStep> makeplan(const std::vector<std::u16string>& films,
                               const std::vector<std::u16string>& subtitles, core::Direction dir) {
    std::unordered_set<std::u16string> names;
    platform::listfolder(u"", platform::maskall, [&](std::u16string&& n) { names.insert(std::move(n)); });

    std::vector<PlanStep> steps;
    const std::size_t n = std::min(films.size(), subtitles.size());
    for (std::size_t k = 0; k < n; ++k) {
        PlanStep step;
        step.rename = core::composerename(films[k], subtitles[k], dir);
        const core::RenamePlan& r = step.rename;
        if (platform::checkname(r.to) != platform::success)
            step.outcome = PlanStep::badname;
        else if (names.count(r.to))
            step.outcome = PlanStep::exists;
        if (step.outcome == PlanStep::ok) {
            names.erase(r.from);
            names.insert(r.to);
            if (r.withindex) {
                step.indexfrom = findindex(names, r);
                if (!step.indexfrom.empty() && !names.count(r.indexto)) {
                    names.erase(step.indexfrom);
                    names.insert(r.indexto);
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
