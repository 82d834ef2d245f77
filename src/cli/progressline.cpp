#include "cli/progressline.h"

#include <algorithm>
#include <string>

namespace cli {

void ProgressLine::show(std::size_t done, std::size_t total) {
    // At its pace only, even after a line of output took its place: a run
    // that prints each rename would otherwise draw it again after each.
    if (!on_ || !pace_.due())
        return;
    const double seconds = std::chrono::duration<double>(pace_.elapsed()).count();
    const auto rate = static_cast<std::size_t>(seconds > 0 ? static_cast<double>(done) / seconds : 0);
    std::u16string line =
        u"\rvelmora-cli: " + app::progresstext(done, total) + u", " + app::grouped(rate) + u" в секунду";
    const std::size_t length = line.size();
    // Spaces over what is left of a longer line before it.
    if (length < shown_)
        line.append(shown_ - length, u' ');
    err_.control(line);
    err_.flush();
    shown_ = std::max(shown_, length);
    hidden_ = false;
}

void ProgressLine::giveway() {
    if (shown_ == 0 || hidden_ || !out_.terminal())
        return;
    clear();
    hidden_ = true;
}

void ProgressLine::end() {
    // Given way or not, the line is wiped before the report, which thus
    // comes out the same.
    if (shown_ > 0)
        clear();
    shown_ = 0;
    hidden_ = false;
}

void ProgressLine::clear() {
    err_.control(u"\r" + std::u16string(shown_, u' ') + u"\r");
    err_.flush();
}

}  // namespace cli
