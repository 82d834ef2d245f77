#include "app/plan.h"

#include "app/progress.h"
#include "app/shown.h"
#include "core/langtag.h"
#include "core/names.h"
#include "platform/files.h"

#include <algorithm>
#include <unordered_map>

namespace app {

std::vector<PlanStep> makeplan(const core::FileNames& films, const core::FileNames& subtitles,
                               const core::RenameRules& rules) {
    return makeplan(films, subtitles, rules, {});
}

std::vector<PlanStep> makeplan(const core::FileNames& films, const core::FileNames& subtitles,
                               const core::RenameRules& rules,
                               const std::vector<std::vector<std::u16string>>& groups,
                               const platform::FileId& leaveout) {
    const std::size_t n = std::min(films.size(), subtitles.size());
    std::vector<core::RenamePlan> renames;
    renames.reserve(n);
    for (std::size_t k = 0; k < n; ++k) {
        if (groups.empty()) {
            renames.push_back(core::composerename(films[k], subtitles[k], rules));
            continue;
        }
        for (core::RenamePlan& r : core::composerenames(films[k], groups[k], rules))
            renames.push_back(std::move(r));
    }

    // The folder is not listed again: the command's one listing made the
    // lists, and the few names the plan asks about are asked of the system
    // one by one, over what the steps before have renamed.
    std::unordered_map<std::u16string, bool> renamed;  // a name an earlier step took or freed
    auto there = [&](const std::u16string& name) {
        if (const auto at = renamed.find(name); at != renamed.end())
            return at->second;
        return platform::fileid(name).known;
    };
    // The file left out (the journal) is no index file, whatever it is called.
    auto isindex = [&](const std::u16string& name) {
        if (!there(name))
            return false;
        return renamed.count(name) != 0 || !leaveout.known || platform::fileid(name) != leaveout;
    };

    std::vector<PlanStep> steps;
    for (core::RenamePlan& r : renames) {
        PlanStep step;
        step.rename = std::move(r);
        const core::RenamePlan& s = step.rename;
        if (const platform::errcode code = platform::checkname(s.to); code != platform::success)
            step.outcome = platform::kindoferror(code) == platform::errorkind::reserved ? PlanStep::reserved
                                                                                      : PlanStep::badname;
        else if (there(s.to))
            step.outcome = PlanStep::exists;
        if (step.outcome == PlanStep::ok && s.withindex) {
            step.indexfrom = core::findindex(s, isindex);
            // Where case does not count, the name as the folder holds it, as
            // the rename will find it.
            if (!step.indexfrom.empty() && !renamed.count(step.indexfrom))
                step.indexfrom = platform::storedname(step.indexfrom);
            if (!step.indexfrom.empty() && step.indexfrom != s.indexto && there(s.indexto))
                step.outcome = PlanStep::indextaken;
        }
        if (step.outcome == PlanStep::ok) {
            step.file = platform::fileid(s.from);
            if (!step.indexfrom.empty())
                step.index = platform::fileid(step.indexfrom);
            renamed[s.from] = false;
            renamed[s.to] = true;
            if (!step.indexfrom.empty()) {
                renamed[step.indexfrom] = false;
                renamed[s.indexto] = true;
            }
        }
        steps.push_back(std::move(step));
        if (steps.back().outcome != PlanStep::ok)
            break;
    }
    return steps;
}

std::u16string whynot(const PlanStep& step) {
    switch (step.outcome) {
    case PlanStep::ok:
        break;
    case PlanStep::exists:
        return u"не выйдет, " + shown(step.rename.to) + u" уже есть";
    case PlanStep::badname:
        return u"не выйдет, такое имя файла система не примет";
    case PlanStep::indextaken:
        return u"не выйдет, " + shown(step.rename.indexto) + u" уже есть";
    case PlanStep::reserved:
        return u"не выйдет, такое имя Windows не разрешает";
    }
    return {};
}

forms::Size planfit(int widest, int heading, std::size_t rows, int rowheight, forms::Size most) {
    const forms::Form& f = forms::planform;
    const forms::Control& list = *f.find(u"ListBox1");
    // Around the rows: the list's frame and scroll bars, and the window's
    // room around the list, as the design has them.
    constexpr int rowroom = 32;
    const int aroundw = f.client.w - list.at.w;
    const int aroundh = f.client.h - list.at.h;
    const int needw = std::max(widest + rowroom, heading) + aroundw;
    const long needh = static_cast<long>(rows) * rowheight + rowroom + aroundh;
    auto fit = [](long need, int design, int room) {
        return static_cast<int>(std::max<long>(design, std::min<long>(need, std::max(room, design))));
    };
    return {fit(needw, f.client.w, most.w), fit(needh, f.client.h, most.h)};
}

PlanShown planshown(const std::vector<PlanStep>& steps) {
    PlanShown out;
    std::size_t files = 0;
    bool stops = false;
    for (const PlanStep& s : steps) {
        const bool marked = s.outcome != PlanStep::ok;
        PlanRow row{shown(s.rename.from) + u" → " + shown(s.rename.to), marked};
        if (marked)
            row.text += u": " + whynot(s);
        out.rows.push_back(std::move(row));
        // The index file that would follow, or that cannot.
        if (!s.indexfrom.empty())
            out.rows.push_back({shown(s.indexfrom) + u" → " + shown(s.rename.indexto), marked});
        if (marked) {
            stops = true;
            break;
        }
        files += s.indexfrom.empty() ? 1 : 2;
    }
    out.canstart = files > 0;
    out.heading = u"Будет переименовано по порядку, файлов: " + grouped(files);
    if (stops)
        out.heading += u"; на отмеченном всё остановится";
    return out;
}

}  // namespace app
