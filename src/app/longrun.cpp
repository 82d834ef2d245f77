#include "app/longrun.h"

namespace app {

void LongRun::run(void (Window::*command)()) {
    if (window_.running())
        return;
    stopasked_ = closeasked_ = false;
    pace_ = Pace(every);
    (window_.*command)();
    if (captioned_) {
        shown_.showended(window_.caption());
        captioned_ = false;
    }
    if (closeasked_)
        shown_.closewindow();
}

bool LongRun::progress(std::size_t done, std::size_t total) {
    if (!pace_.due())
        return !stopasked_;
    shown_.showprogress(windowcaption(done, total), done, total);
    captioned_ = true;
    shown_.handleevents();
    return !stopasked_;
}

bool LongRun::holdsclose() {
    if (!window_.running())
        return false;
    stopasked_ = closeasked_ = true;
    return true;
}

}  // namespace app
