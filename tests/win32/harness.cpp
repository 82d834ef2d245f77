/*
 * Drives real windows from a test by posting or sending messages to controls and pumping the queue
 * through the dialog key handling. A modal window runs its own loop and holds up its caller, so a
 * thread timer carries the test's step into that loop. The step, its deadline, its timer and its
 * outcome sit in shared variables that hold one step at a time. So whileopen goes before the call
 * that opens the window, and stepsdone is read after it.
 */
#include "harness.h"

namespace harness {

void pump(HWND top) {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (!win32::dialogkeys(top, msg)) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
    }
}

void presskey(HWND top, UINT vk) {
    HWND to = GetFocus();
    PostMessageW(to, WM_KEYDOWN, vk, 1);
    // Bit 30 says the key was down before, bit 31 that it is now being released; the low 1 is the
    // repeat count.
    PostMessageW(to, WM_KEYUP, vk, 1 | (1u << 30) | (1u << 31));
    pump(top);
}

void type(HWND top, HWND control, std::wstring_view text) {
    for (wchar_t c : text) {
        PostMessageW(control, WM_CHAR, c, 1);
        pump(top);
    }
}

void click(HWND button) { SendMessageW(button, BM_CLICK, 0, 0); }

namespace {

std::function<bool()> pending;
// A guard against a window that never comes, not a measurement: a loaded
// machine may take long to show one.
constexpr ULONGLONG patience = 5 * 60 * 1000;
ULONGLONG giveupat = 0;
bool done = true;
UINT_PTR timer = 0;

void CALLBACK tick(HWND, UINT, UINT_PTR id, DWORD) {
    // A step that pumps messages (a key pressed) may see the timer again
    // inside it on a slow machine: that turn waits for the step to end.
    static bool running = false;
    if (running)
        return;
    running = true;
    // No step counts as finished, which also avoids calling an empty function.
    const bool finished = !pending || pending();
    running = false;
    if (!finished && GetTickCount64() < giveupat)
        return;
    KillTimer(nullptr, id);
    // False here means that the time ran out before the step returned true.
    done = finished;
    pending = nullptr;
    timer = 0;
}

}  // namespace

void whileopen(std::function<bool()> step) {
    pending = std::move(step);
    giveupat = GetTickCount64() + patience;
    done = false;
    // Without a window the timer belongs to this thread, so any loop here that dispatches messages
    // calls tick, about every 20 ms.
    timer = SetTimer(nullptr, 0, 20, tick);
}

void stopsteps() {
    if (timer)
        KillTimer(nullptr, timer);
    // done keeps its value: after a dropped step stepsdone still answers false.
    timer = 0;
    pending = nullptr;
}

bool stepsdone() { return done; }

MenuSeen choosefrommenu(HWND top, HWND control, POINT at, int down) {
    MenuSeen seen;
    whileopen([&] {
        HWND menu = FindWindowExW(nullptr, nullptr, L"#32768", nullptr);
        if (!menu || !IsWindowVisible(menu))
            return false;
        HMENU m = reinterpret_cast<HMENU>(SendMessageW(menu, MN_GETHMENU, 0, 0));
        for (int k = 0; k < GetMenuItemCount(m); ++k) {
            wchar_t text[64] = {};
            GetMenuStringW(m, static_cast<UINT>(k), text, 64, MF_BYPOSITION);
            seen.entries.push_back(text);
            seen.ticked.push_back(GetMenuState(m, static_cast<UINT>(k), MF_BYPOSITION) & MF_CHECKED);
        }
        for (int k = 0; k < down; ++k)
            PostMessageW(menu, WM_KEYDOWN, VK_DOWN, 1);
        PostMessageW(menu, WM_KEYDOWN, VK_RETURN, 1);
        return true;
    });
    const LPARAM where = MAKELPARAM(at.x, at.y);
    // The menu's loop runs inside pump below, where the timer fills `seen`; if no menu opens, it
    // comes back empty.
    PostMessageW(control, WM_RBUTTONDOWN, MK_RBUTTON, where);
    PostMessageW(control, WM_RBUTTONUP, 0, where);
    pump(top);
    return seen;
}

win32::Box placeof(HWND control) {
    RECT r;
    GetWindowRect(control, &r);
    // A RECT is two POINTs in a row, so a count of 2 maps both corners.
    MapWindowPoints(HWND_DESKTOP, GetParent(control), reinterpret_cast<POINT*>(&r), 2);
    return {r.left, r.top, r.right - r.left, r.bottom - r.top};
}

LOGFONTW fontof(HWND control) {
    LOGFONTW lf{};
    GetObjectW(reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0)), sizeof lf, &lf);
    return lf;
}

std::wstring fontface(HWND control) { return fontof(control).lfFaceName; }

}  // namespace harness
