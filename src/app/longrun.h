// A long run as a window shows it: the command started only when none is
// going on, its progress in the caption at a pace, Escape or the close box
// stopping it after the step in hand, and the close carried out once it
// has stopped, and the controls that do nothing meanwhile greyed. The
// window keeps only its toolkit's calls, in RunWindow.
#pragma once

#include "app/progress.h"
#include "app/window.h"

#include <array>
#include <cstddef>
#include <string_view>

namespace app {

// What a window does for its run.
class RunWindow {
public:
    virtual ~RunWindow() = default;
    // The caption during the run, with the figures it shows.
    virtual void showprogress(std::u16string_view caption, std::size_t done, std::size_t total) = 0;
    // Paints, and hears Escape and the close box; the user's other input
    // goes unheard.
    virtual void handleevents() = 0;
    // The caption back as it was before the run.
    virtual void showended(std::u16string_view caption) = 0;
    // Greys (false) or gives back (true) the control of that name in the
    // main window's table.
    virtual void enablecontrol(std::u16string_view name, bool enabled) = 0;
    // The close the user asked for during the run.
    virtual void closewindow() = 0;
};

class LongRun {
public:
    // The controls greyed while a run shows its progress: the commands, the
    // direction and the folder box, which do nothing until it ends.
    static const std::array<std::u16string_view, 7> heldcontrols;

    LongRun(Window& window, RunWindow& shown) : window_(window), shown_(shown) {}

    // Runs `command` of the window, unless a run is going on already.
    void run(void (Window::*command)());
    // The window's Prompter::progress: whether the run goes on.
    bool progress(std::size_t done, std::size_t total);
    // Escape during the run.
    void stop() { stopasked_ = true; }
    // The user closes the window: true when a run is going on, which then
    // stops, and the window closes once it has.
    bool holdsclose();

private:
    Window& window_;
    RunWindow& shown_;
    // How often the run shows itself, and what the user asked.
    Pace pace_{every};
    bool stopasked_ = false;
    bool closeasked_ = false;
    bool captioned_ = false;  // the caption shows the run's progress, the controls are greyed

    // Shown and painted some twenty times a second, whatever the pace of
    // the steps.
    static constexpr std::chrono::milliseconds every{50};
};

}  // namespace app
