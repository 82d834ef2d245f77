// Text too wide for its label, shortened in the middle so that the start and
// the end of a name stay in sight: "Начало…конец.srt ?".
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace app {

// Each line of `text` that `fits` says is too wide loses characters from its
// middle, which an ellipsis stands for. Its extension (from the last dot, and
// what follows it, such as " ?") always stays; the rest is shared between
// the start and the end. A line that fits, and every line break, stay.
std::u16string shortenmiddle(std::u16string_view text, const std::function<bool(std::u16string_view)>& fits);

}  // namespace app
