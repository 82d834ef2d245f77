// The folder box's inline completion: a character typed at the end of the
// text completes it to the first remembered folder it begins, case ignored.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace app {

struct Completion {
    int entry;                // the entry that completes the text
    std::u16string text;      // the entry itself
    std::size_t selstart;     // the completed rest, selected, runs from here to the end
};

// Only for a character typed at the end (`typedatend`); deleting, pasting or
// typing in the middle never completes.
std::optional<Completion> complete(const std::vector<std::u16string>& entries, std::u16string_view typed,
                                   bool typedatend);

}  // namespace app
