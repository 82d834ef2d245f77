/*
 * Fills the plan's list and heading, then fits the window to them. setplan() measures in the
 * pixels of the window's DPI, converts to design pixels for planfit() and hands the result to
 * setclientsize(). The measures come from the controls' own fonts, so the controls must exist by
 * then.
 */
#include "win32/planwindow.h"

#include <algorithm>

namespace win32 {

PlanWindow::PlanWindow() : QuestionDialog(L"PlanForm", app::forms::planform, ListBox1) { setfirstfocus(ListBox1); }

void PlanWindow::setplan(const app::PlanShown& plan) {
    HWND list = control(ListBox1);
    SendMessageW(list, WM_SETREDRAW, FALSE, 0);
    SendMessageW(list, LB_RESETCONTENT, 0, 0);
    int widest = 0;
    for (const app::PlanRow& row : plan.rows) {
        const std::wstring text = wstr(row.text);
        SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
        // A list box does not work out its own scroll width, so the widest row is kept for the
        // extent set below.
        widest = std::max(widest, static_cast<int>(textextent(list, text).cx));
    }
    // An empty plan selects nothing, for there is no row 0.
    SendMessageW(list, LB_SETCURSEL, plan.rows.empty() ? static_cast<WPARAM>(-1) : 0, 0);
    const UINT dpi = dpiof(hwnd());
    SendMessageW(list, LB_SETHORIZONTALEXTENT, static_cast<WPARAM>(widest + scale(16, dpi)), 0);
    SendMessageW(list, WM_SETREDRAW, TRUE, 0);
    InvalidateRect(list, nullptr, TRUE);
    SetWindowTextW(control(Label1), wstr(plan.heading).c_str());
    EnableWindow(control(Button1), plan.canstart);

    // In design pixels, within the work area of the monitor it shows on,
    // less its frame.
    const std::wstring heading = wstr(plan.heading);
    const int headingwidth = static_cast<int>(textextent(control(Label1), heading).cx);
    const int rowheight = static_cast<int>(SendMessageW(list, LB_GETITEMHEIGHT, 0, 0));
    // Without an owner, the active window tells which monitor counts.
    HWND over = GetWindow(hwnd(), GW_OWNER);
    if (!over)
        over = GetActiveWindow();
    MONITORINFO info{};
    info.cbSize = sizeof info;
    // This size holds only if the monitor cannot be queried.
    app::forms::Size most{1024, 768};
    if (GetMonitorInfoW(MonitorFromWindow(over ? over : hwnd(), MONITOR_DEFAULTTOPRIMARY), &info)) {
        const SIZE frame = framesize(hwnd(), 0, 0);
        most = {static_cast<int>(info.rcWork.right - info.rcWork.left - frame.cx),
                static_cast<int>(info.rcWork.bottom - info.rcWork.top - frame.cy)};
    }
    // The reverse of scale(): 150 pixels at 144 DPI are 100 design pixels.
    const auto design = [dpi](int pixels) { return MulDiv(pixels, 96, static_cast<int>(dpi)); };
    const app::forms::Size size = app::planfit(design(widest), design(headingwidth), plan.rows.size(),
                                               design(std::max(rowheight, 1)), {design(most.w), design(most.h)});
    setclientsize(size.w, size.h);
    // The heading's place depends on its text and the client area, so it comes after both are set.
    placecontrol(Label1);
}

}  // namespace win32
