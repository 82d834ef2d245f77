/*
 * Runs one window command at a time and shows its progress at a limited pace, with some controls
 * disabled meanwhile. A close asked for during the command becomes a stop, which progress()
 * reports as false. run() closes the window only after the command has returned.
 */
#include "app/longrun.h"

namespace app {

const std::array<std::u16string_view, 7> LongRun::heldcontrols{
    u"Button1", u"Button2", u"Button3", u"Button4", u"RadioButton1", u"RadioButton2", u"ComboBox1"};

void LongRun::run(void (Window::*command)()) {
    if (window_.running())
        return;
    stopasked_ = closeasked_ = false;
    pace_ = Pace(every);
    (window_.*command)();
    if (captioned_) {
        shown_.showended(window_.caption());
        for (const std::u16string_view name : heldcontrols)
            shown_.enablecontrol(name, true);
        captioned_ = false;
    }
    if (closeasked_)
        shown_.closewindow();
}

bool LongRun::progress(std::size_t done, std::size_t total) {
    if (!pace_.due())
        return !stopasked_;
    if (!captioned_)
        for (const std::u16string_view name : heldcontrols)
            shown_.enablecontrol(name, false);
    shown_.showprogress(windowcaption(done, total), done, total);
    captioned_ = true;
    // Comes before stopasked_ is read, so a stop asked for while events are handled is returned by
    // this very call.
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
