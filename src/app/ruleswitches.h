// The options that change the rules of a name, as the windows offer them.
// Each is a member of core::RenameRules, a switch on the window's command
// line, a checkable entry of the lists' menu with its function key, and a
// word in the caption while it is on. A new option is one more row here.
#pragma once

#include "app/forms.h"
#include "core/rules.h"

#include <span>
#include <string_view>

namespace app {

struct RuleSwitch {
    bool core::RenameRules::*rule;
    std::u16string_view flag;      // on the command line
    const forms::MenuItem* item;   // in the lists' menu, its key after a tab
    int functionkey;               // 7 for F7
    std::u16string_view shown;     // in the caption
};

std::span<const RuleSwitch> ruleswitches();

}  // namespace app
