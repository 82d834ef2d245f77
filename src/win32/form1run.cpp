// A long run in the main window: its progress in the caption and on the
// taskbar button, the window's messages handled meanwhile, the user's input
// but Escape and the close held back.
#include "win32/form1.h"

#include "win32/taskbar.h"

#include <shellapi.h>

#include <algorithm>

namespace win32 {

void TForm1::showprogress(std::u16string_view caption, std::size_t done, std::size_t total) {
    if (!taskbar_)
        taskbar_ = std::make_unique<TaskbarButton>();
    SetWindowTextW(hwnd_, wstr(caption).c_str());
    taskbar_->show(hwnd_, done, total);
}

void TForm1::handleevents() {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (msg.message == WM_QUIT) {
            // For the program's own loop, once the run has ended.
            PostQuitMessage(static_cast<int>(msg.wParam));
            run_.stop();
            break;
        }
        if (heldback(msg))
            continue;
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
}

void TForm1::showended(std::u16string_view caption) {
    SetWindowTextW(hwnd_, wstr(caption).c_str());
    taskbar_->clear(hwnd_);
}

void TForm1::enablecontrol(std::u16string_view name, bool enabled) {
    const auto& controls = app::forms::form1.controls;
    const auto at = std::find_if(controls.begin(), controls.end(),
                                 [&](const app::forms::Control& c) { return c.name == name; });
    if (at == controls.end())
        return;
    HWND h = control(static_cast<Id>(ListBox1 + (at - controls.begin())));
    HWND focus = GetFocus();
    if (!enabled && focus && (focus == h || IsChild(h, focus))) {
        // A greyed control loses the focus to nothing, and then Escape
        // would reach no window: the film list, never greyed, takes it
        // meanwhile.
        if (!runfocus_)
            runfocus_ = focus;
        SetFocus(control(ListBox1));
    }
    EnableWindow(h, enabled);
    if (enabled && runfocus_ && (runfocus_ == h || IsChild(h, runfocus_))) {
        SetFocus(runfocus_);
        runfocus_ = nullptr;
    }
}

void TForm1::closewindow() { PostMessageW(hwnd_, WM_CLOSE, 0, 0); }

bool TForm1::heldback(const MSG& msg) {
    if (msg.hwnd != hwnd_ && !IsChild(hwnd_, msg.hwnd))
        return false;
    // Alt+F4 and the system menu stay: they close the window, which stops.
    const bool key = msg.message == WM_KEYDOWN || msg.message == WM_KEYUP || msg.message == WM_CHAR ||
                     msg.message == WM_DEADCHAR;
    const bool click = msg.message > WM_MOUSEMOVE && msg.message <= WM_MOUSELAST;
    if (msg.message == WM_KEYDOWN && msg.wParam == VK_ESCAPE)
        run_.stop();
    if (msg.message == WM_DROPFILES) {
        DragFinish(reinterpret_cast<HDROP>(msg.wParam));
        return true;
    }
    return key || click;
}

}  // namespace win32
