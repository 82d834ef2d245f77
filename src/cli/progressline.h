// A long run's progress on a terminal.
#pragma once

#include "app/progress.h"
#include "cli/output.h"

#include <chrono>
#include <cstddef>

namespace cli {

// One line on stderr, rewritten in place, once the run has taken about half
// a second; never into a file or a pipe, where it would be noise.
class ProgressLine {
public:
    ProgressLine(Output& out, Output& err, bool quiet) : out_(out), err_(err), on_(err.terminal() && !quiet) {}
    ProgressLine(const ProgressLine&) = delete;
    ProgressLine& operator=(const ProgressLine&) = delete;

    // A run begins now.
    void start() { pace_ = app::Pace(std::chrono::milliseconds(100), std::chrono::milliseconds(500)); }
    void show(std::size_t done, std::size_t total);
    // Before a line goes to the same terminal: the progress line gives way,
    // to be drawn again at its pace.
    void giveway();
    // At the end of the run.
    void end();

private:
    void clear();

    Output& out_;
    Output& err_;
    bool on_;
    app::Pace pace_{std::chrono::milliseconds(100), std::chrono::milliseconds(500)};
    std::size_t shown_ = 0;  // the length of the line on the terminal, 0 while none
    bool hidden_ = false;    // taken away for a line of output
};

}  // namespace cli
