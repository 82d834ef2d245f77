#include "rename.h"

#include "names.h"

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

std::u16string errortext(std::u16string_view oldname) {
    return u"Не удалось переименовать " + std::u16string(oldname) + u". Наверное, файл чем-то открыт.";
}

platform::errcode renamefile(const RenamePlan& plan) { return platform::movefile(plan.from, plan.to); }

std::optional<std::u16string> renameindex(const RenamePlan& plan) {
    if (plan.withindex && platform::movefile(plan.indexfrom, plan.indexto) == platform::success)
        return plan.indexfrom;
    return std::nullopt;
}

}  // namespace core
