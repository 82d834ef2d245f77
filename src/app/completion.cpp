#include "app/completion.h"

#include "platform/text.h"

namespace app {

std::optional<Completion> complete(const std::vector<std::u16string>& entries, std::u16string_view typed,
                                   bool typedatend) {
    if (!typedatend || typed.empty())
        return std::nullopt;
    // The full upper-casing maps one code point to one, so the prefix keeps
    // its length.
    const std::u16string key = platform::upperfull(typed);
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const std::u16string& entry = entries[i];
        if (entry.size() >= typed.size() && platform::upperfull(std::u16string_view(entry).substr(0, typed.size())) == key)
            return Completion{static_cast<int>(i), entry, typed.size()};
    }
    return std::nullopt;
}

}  // namespace app
