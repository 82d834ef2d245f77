// Controls at their design places, moved or stretched with the edges they
// are anchored to when the window is resized, at the window's DPI.
#pragma once

#include "app/forms.h"

#include <windows.h>

#include <string>
#include <vector>

namespace win32 {

using app::forms::Anchor;
using app::forms::bottom;
using app::forms::left;
using app::forms::right;
using app::forms::top;

struct Box {
    int x, y, w, h;
    bool operator==(const Box&) const = default;
};

// A design size of a control sized to its text is the most it may grow to
// (0: no bound).
using Sizing = app::forms::Sizing;

// Where a control of this design goes in a client area of size `now`:
// anchored to both opposite edges it stretches, to one it keeps its distance
// to that edge, to neither its middle keeps its fraction. All in pixels.
Box place(Box design, unsigned anchors, SIZE designsize, SIZE now);

class Layout {
public:
    explicit Layout(SIZE designclient) : design_(designclient) {}

    void add(HWND control, Box design, unsigned anchors, Sizing sizing = Sizing::fixed);
    // Places every control for the parent's client area at the parent's DPI.
    void apply(HWND parent) const;
    // Places one control anew (a label whose text changed).
    void apply(HWND parent, HWND control) const;

    SIZE designclient() const { return design_; }

private:
    struct Entry {
        HWND control;
        Box design;
        unsigned anchors;
        Sizing sizing;
    };
    void applyone(const Entry& e, UINT dpi, SIZE designsize, SIZE now) const;

    SIZE design_;
    std::vector<Entry> entries_;
};

}  // namespace win32
