/*
 * Works out each control's place from its design box every time apply() is called. Both overloads
 * scale the design client size to the parent's DPI, read its present client area and leave the
 * rest to applyone(), which gets the final box from place(). The computed places are not stored,
 * so rounding does not add up over many resizes.
 */
#include "win32/layout.h"

#include "win32/look.h"

#include "app/anchors.h"

#include <algorithm>

namespace win32 {

Box place(Box design, unsigned anchors, SIZE designsize, SIZE now) {
    const auto [x, w] = app::placeaxis(design.x, design.w, anchors & left, anchors & right, designsize.cx, now.cx);
    const auto [y, h] = app::placeaxis(design.y, design.h, anchors & top, anchors & bottom, designsize.cy, now.cy);
    return {x, y, w, h};
}

void Layout::add(HWND control, Box design, unsigned anchors, Sizing sizing) {
    entries_.push_back({control, design, anchors, sizing});
}

void Layout::applyone(const Entry& e, UINT dpi, SIZE designsize, SIZE now) const {
    // All sizes become pixels at the parent's DPI before they are compared: a design x of 16 is 24
    // at 144 DPI.
    Box design{scale(e.design.x, dpi), scale(e.design.y, dpi), scale(e.design.w, dpi), scale(e.design.h, dpi)};
    unsigned anchors = e.anchors;
    if (e.sizing == Sizing::totext) {
        const SIZE text = textextent(e.control, textof(e.control));
        // With a bound of 200 at 96 DPI, a text 260 pixels wide gets 200 and one of 120 gets 120;
        // with a bound of 0 it gets its full width.
        design.w = e.design.w > 0 ? std::min<int>(text.cx, design.w) : text.cx;
        design.h = e.design.h > 0 ? std::min<int>(text.cy, design.h) : text.cy;
    }
    // Without the bottom anchor the height cannot stretch with the window.
    if (e.sizing == Sizing::keepheight)
        anchors &= ~static_cast<unsigned>(bottom);
    const Box b = place(design, anchors, designsize, now);
    int height = b.h;
    if (e.sizing == Sizing::keepheight)
        height = b.h + scale(240, dpi);  // the folder box's drop-down list below its one line
    SetWindowPos(e.control, nullptr, b.x, b.y, b.w, height, SWP_NOZORDER | SWP_NOACTIVATE);
}

void Layout::apply(HWND parent) const {
    const UINT dpi = dpiof(parent);
    RECT client;
    GetClientRect(parent, &client);
    const SIZE designsize{scale(design_.cx, dpi), scale(design_.cy, dpi)};
    const SIZE now{client.right, client.bottom};
    for (const Entry& e : entries_)
        applyone(e, dpi, designsize, now);
}

void Layout::apply(HWND parent, HWND control) const {
    const UINT dpi = dpiof(parent);
    RECT client;
    GetClientRect(parent, &client);
    const SIZE designsize{scale(design_.cx, dpi), scale(design_.cy, dpi)};
    for (const Entry& e : entries_)
        if (e.control == control)
            applyone(e, dpi, designsize, {client.right, client.bottom});
}

}  // namespace win32
