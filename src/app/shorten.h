// Text too wide for its label, shortened so that what must be checked stays
// in sight: the start of a name, its episode's marker and its extension,
// "Начало…S01E02….srt ?". And a question that grows wider for its names
// before any of them is shortened.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace app {

// Each line of `text` that `fits` says is too wide loses characters, which
// an ellipsis stands for. Its extension (from the last dot, and what follows
// it, such as " ?") always stays. A line that carries an episode's marker
// (S01E02, 1x02, "Season 1 Episode 2", or an anime's " - 05", "[05]",
// "Ep05") keeps its start, the marker and the extension, losing first what
// lies between the marker and the extension, then what lies between the
// start and the marker; without one, or where even that is too wide, the
// rest is shared between the start and the end. A line that fits, and every
// line break, stay.
std::u16string shortenmiddle(std::u16string_view text, const std::function<bool(std::u16string_view)>& fits);

// A question's labels in a dialog that grows for them: the client width that
// shows every line of `texts` whole with `margin` on each side, from the
// design's `least` up to `most` (the work area), and the texts as they then
// show, a line wider than that shortened by shortenmiddle. All in the
// pixels of `widthof`, a line's width in the labels' font.
struct FittedLabels {
    int width = 0;
    std::vector<std::u16string> texts;
};
FittedLabels fitlabels(const std::vector<std::u16string>& texts, int least, int most, int margin,
                       const std::function<int(std::u16string_view)>& widthof);

}  // namespace app
