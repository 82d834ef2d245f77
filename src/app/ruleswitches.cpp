/*
 * Keeps the rule options in one constant table and lends it out.
 */
#include "app/ruleswitches.h"

#include <array>

namespace app {

namespace {

constinit const std::array switches{
    RuleSwitch{&core::RenameRules::keeplanguage, u"--keep-language", &forms::menuitem2, 7, u"метки языков"},
    RuleSwitch{&core::RenameRules::subfolders, u"--subfolders", &forms::menuitem3, 8, u"папки субтитров"},
};

}  // namespace

// The table is static, so the span outlives the call.
std::span<const RuleSwitch> ruleswitches() { return switches; }

}  // namespace app
