// The main window's messages: the window procedure, the keys that are the
// window's at every control, the commands of its controls, its context menu,
// the files dropped on it and the lists' tooltips.
#include "win32/form1.h"

#include <commctrl.h>
#include <shellapi.h>
#include <windowsx.h>

#include <string>

namespace win32 {

namespace {

bool down(int vk) { return GetKeyState(vk) < 0; }

// The keys that are the window's, not a control's.
enum class Key { none, undo, reread, byepisode, option, plan };

// The option of a function key, or null.
const app::RuleSwitch* optionofkey(WPARAM wparam) {
    for (const app::RuleSwitch& option : app::ruleswitches())
        if (wparam == static_cast<WPARAM>(VK_F1 + option.functionkey - 1))
            return &option;
    return nullptr;
}

Key windowkeyof(UINT msg, WPARAM wparam) {
    if (msg != WM_KEYDOWN)
        return Key::none;
    if (wparam == 'Z' && down(VK_CONTROL) && !down(VK_SHIFT) && !down(VK_MENU))
        return Key::undo;
    if (wparam == VK_F5 && !down(VK_CONTROL) && !down(VK_SHIFT) && !down(VK_MENU))
        return Key::reread;
    if (wparam == VK_F6 && !down(VK_CONTROL) && !down(VK_SHIFT) && !down(VK_MENU))
        return Key::byepisode;
    if (optionofkey(wparam) && !down(VK_CONTROL) && !down(VK_SHIFT) && !down(VK_MENU))
        return Key::option;
    if (wparam == VK_F9 && !down(VK_CONTROL) && !down(VK_SHIFT) && !down(VK_MENU))
        return Key::plan;
    return Key::none;
}

// The controls that hear the window's keys for it; the folder box's edit

}  // namespace

LRESULT CALLBACK TForm1::proc(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
    if (msg == WM_NCCREATE) {
        // The object that made the window, passed through CreateWindowExW.
        auto* made = static_cast<TForm1*>(reinterpret_cast<CREATESTRUCTW*>(lparam)->lpCreateParams);
        made->hwnd_ = hwnd;
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(made));
    }
    auto* self = reinterpret_cast<TForm1*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    return self ? self->handle(msg, wparam, lparam) : DefWindowProcW(hwnd, msg, wparam, lparam);
}

LRESULT CALLBACK TForm1::editproc(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam, UINT_PTR, DWORD_PTR data) {
    auto* self = reinterpret_cast<TForm1*>(data);
    // F5 and F6 are the window's here too; Ctrl+Z stays the edit's, for its
    // typing.
    switch (windowkeyof(msg, wparam)) {
    case Key::reread:
        self->readdir(self->control(Button4));
        return 0;
    case Key::byepisode:
        self->byepisode();
        return 0;
    case Key::option:
        self->toggle(*optionofkey(wparam));
        return 0;
    case Key::plan:
        self->showplan();
        return 0;
    default:
        break;
    }
    if (msg != WM_CHAR)
        return DefSubclassProc(hwnd, msg, wparam, lparam);
    // The box's change notice comes while the edit handles the character.
    const bool was = self->typing_;
    self->typing_ = wparam >= 0x20 && wparam != 0x7f;
    const LRESULT r = DefSubclassProc(hwnd, msg, wparam, lparam);
    self->typing_ = was;
    return r;
}

LRESULT CALLBACK TForm1::controlproc(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam, UINT_PTR,
                                     DWORD_PTR data) {
    auto* self = reinterpret_cast<TForm1*>(data);
    if (self->windowkey(msg, wparam))
        return 0;
    const bool list = hwnd == self->control(ListBox1) || hwnd == self->control(ListBox2);
    // Alt+Up and Alt+Down move the list's selected entry; Alt makes them
    // system keys.
    if (list && msg == WM_SYSKEYDOWN && (wparam == VK_UP || wparam == VK_DOWN) && !down(VK_CONTROL) &&
        !down(VK_SHIFT)) {
        self->window_.moveselected(hwnd == self->control(ListBox1) ? app::Side::films : app::Side::subtitles,
                                   wparam == VK_UP ? -1 : 1);
        return 0;
    }
    if (msg == WM_MOUSEMOVE && (hwnd == self->control(ListBox1) || hwnd == self->control(ListBox2))) {
        // Another entry under the mouse: the tooltip asks for its text anew.
        const LRESULT at = SendMessageW(hwnd, LB_ITEMFROMPOINT, 0, lparam);
        const int item = HIWORD(at) ? -1 : LOWORD(at);
        if (item != self->tipitem_) {
            self->tipitem_ = item;
            SendMessageW(self->tooltip_, TTM_POP, 0, 0);
        }
    }
    // The character Ctrl+Z makes is no search in a list.
    if (msg == WM_CHAR && wparam == 0x1A)
        return 0;
    return DefSubclassProc(hwnd, msg, wparam, lparam);
}

bool TForm1::windowkey(UINT msg, WPARAM wparam) {
    switch (windowkeyof(msg, wparam)) {
    case Key::undo:
        undo();
        return true;
    case Key::reread:
        readdir(control(Button4));
        return true;
    case Key::byepisode:
        byepisode();
        return true;
    case Key::option:
        toggle(*optionofkey(wparam));
        return true;
    case Key::plan:
        showplan();
        return true;
    case Key::none:
        break;
    }
    return false;
}

void TForm1::dropped(HDROP drop) {
    std::vector<std::u16string> paths;
    const UINT count = DragQueryFileW(drop, 0xFFFFFFFF, nullptr, 0);
    for (UINT k = 0; k < count; ++k) {
        const UINT length = DragQueryFileW(drop, k, nullptr, 0);
        std::wstring path(length + 1, L'\0');
        path.resize(DragQueryFileW(drop, k, path.data(), length + 1));
        paths.push_back(u16(path));
    }
    DragFinish(drop);
    window_.dropped(paths);
}

void TForm1::contextmenu(HWND list, POINT at) {
    const app::Side side = list == control(ListBox1) ? app::Side::films : app::Side::subtitles;
    if (at.x == -1 && at.y == -1) {
        RECT r;
        GetWindowRect(list, &r);
        at = {r.left + 8, r.top + 8};
    } else if (const int item = LBItemFromPt(list, at, FALSE); item >= 0) {
        // The right button selects the entry it is on first, as the left one does.
        SendMessageW(list, LB_SETCURSEL, static_cast<WPARAM>(item), 0);
        window_.select(side, item);
    }
    // Two spaces before the shortcut's tab: Wine's menus set the shortcut
    // right after the text ("серийF6"), where Windows leaves a gap.
    std::u16string text(app::forms::menuitem1.text);
    if (const std::size_t tab = text.find(u'\t'); tab != std::u16string::npos)
        text.insert(tab, u"  ");
    HMENU menu = CreatePopupMenu();
    AppendMenuW(menu, MF_STRING, MenuItem1, wide(text));
    // The ticks show the window's options, whatever turned them on.
    const auto options = app::ruleswitches();
    for (std::size_t k = 0; k < options.size(); ++k) {
        std::u16string more(options[k].item->text);
        if (const std::size_t tab = more.find(u'\t'); tab != std::u16string::npos)
            more.insert(tab, u"  ");
        const bool ticked = window_.rules().*options[k].rule;
        AppendMenuW(menu, MF_STRING | (ticked ? MF_CHECKED : MF_UNCHECKED), firstoptionitem + k, wide(more));
    }
    AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
    std::u16string plan(app::forms::menuitem4.text);
    if (const std::size_t tab = plan.find(u'\t'); tab != std::u16string::npos)
        plan.insert(tab, u"  ");
    AppendMenuW(menu, MF_STRING, MenuItem4, wide(plan));
    AppendMenuW(menu, MF_STRING, MenuItem5, wide(app::forms::menuitem5.text));
    const BOOL chosen = TrackPopupMenu(menu, TPM_RETURNCMD | TPM_RIGHTBUTTON | TPM_NONOTIFY, at.x, at.y, 0, hwnd_,
                                       nullptr);
    DestroyMenu(menu);
    if (chosen == MenuItem1)
        byepisode();
    else if (chosen >= firstoptionitem && static_cast<std::size_t>(chosen - firstoptionitem) < options.size())
        toggle(options[static_cast<std::size_t>(chosen - firstoptionitem)]);
    else if (chosen == MenuItem4)
        showplan();
    else if (chosen == MenuItem5)
        window_.takeout(side);
}

LRESULT TForm1::dragged(int id, const DRAGLISTINFO& info) {
    HWND list = control(static_cast<Id>(id));
    const app::Side side = id == ListBox1 ? app::Side::films : app::Side::subtitles;
    // Where the entry would go: before the entry under the pointer, or
    // below the last one at the end.
    auto before = [&]() -> int {
        const int item = LBItemFromPt(list, info.ptCursor, FALSE);
        if (item >= 0)
            return item;
        POINT at = info.ptCursor;
        ScreenToClient(list, &at);
        RECT client;
        GetClientRect(list, &client);
        return PtInRect(&client, at) ? static_cast<int>(SendMessageW(list, LB_GETCOUNT, 0, 0)) : -1;
    };
    switch (info.uNotification) {
    case DL_BEGINDRAG: {
        dragfrom_ = LBItemFromPt(list, info.ptCursor, FALSE);
        if (dragfrom_ < 0 || window_.running())
            return FALSE;
        // The entry dragged is the selected one, as after a click.
        SendMessageW(list, LB_SETCURSEL, static_cast<WPARAM>(dragfrom_), 0);
        window_.select(side, dragfrom_);
        return TRUE;
    }
    case DL_DRAGGING: {
        // Scrolls the list at its edges too.
        const int item = LBItemFromPt(list, info.ptCursor, TRUE);
        DrawInsert(hwnd_, list, item);
        return item >= 0 || before() >= 0 ? DL_MOVECURSOR : DL_STOPCURSOR;
    }
    case DL_DROPPED: {
        DrawInsert(hwnd_, list, -1);
        const int to = before();
        if (dragfrom_ >= 0 && to >= 0)
            window_.move(side, static_cast<std::size_t>(dragfrom_), static_cast<std::size_t>(to));
        dragfrom_ = -1;
        return 0;
    }
    case DL_CANCELDRAG:
        DrawInsert(hwnd_, list, -1);
        dragfrom_ = -1;
        return 0;
    default:
        return 0;
    }
}

LRESULT TForm1::handle(UINT msg, WPARAM wparam, LPARAM lparam) {
    if (msg == draglist_ && draglist_ != 0)
        return dragged(static_cast<int>(wparam), *reinterpret_cast<const DRAGLISTINFO*>(lparam));
    switch (msg) {
    case WM_CONTEXTMENU: {
        const auto from = reinterpret_cast<HWND>(wparam);
        if (from == control(ListBox1) || from == control(ListBox2)) {
            contextmenu(from, POINT{GET_X_LPARAM(lparam), GET_Y_LPARAM(lparam)});
            return 0;
        }
        break;
    }
    case WM_KEYDOWN:
        // With no control focused.
        if (windowkey(msg, wparam))
            return 0;
        break;
    case WM_DROPFILES:
        dropped(reinterpret_cast<HDROP>(wparam));
        return 0;
    case WM_NOTIFY: {
        auto* header = reinterpret_cast<NMHDR*>(lparam);
        if (header->hwndFrom == tooltip_ && header->code == TTN_GETDISPINFOW) {
            auto* info = reinterpret_cast<NMTTDISPINFOW*>(lparam);
            const auto list = reinterpret_cast<HWND>(header->idFrom);
            POINT at;
            GetCursorPos(&at);
            ScreenToClient(list, &at);
            tiptext_ = listtip(list == control(ListBox1) ? ListBox1 : ListBox2, at);
            info->lpszText = tiptext_.data();
            info->szText[0] = L'\0';
            return 0;
        }
        break;
    }
    case WM_COMMAND:
        if (lparam)
            command(LOWORD(wparam), HIWORD(wparam));
        return 0;
    case WM_SHOWWINDOW:
        if (wparam && lparam == 0) {
            // The show from the program, not from the taskbar: a new start.
            DefWindowProcW(hwnd_, msg, wparam, lparam);
            centre(hwnd_);
            // The folder is read once the window has painted itself: a
            // posted message comes before the paint, which it makes now.
            window_.shown();
            PostMessageW(hwnd_, startmessage, 0, 0);
            return 0;
        }
        break;
    case startmessage:
        if (window_.startwaits()) {
            RedrawWindow(hwnd_, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
            window_.startnow();
        }
        return 0;
    case WM_SIZE:
        if (wparam != SIZE_MINIMIZED)
            layout_.apply(hwnd_);
        return 0;
    case WM_GETMINMAXINFO: {
        auto* info = reinterpret_cast<MINMAXINFO*>(lparam);
        const SIZE least = framesize(hwnd_, layout_.designclient().cx, layout_.designclient().cy);
        info->ptMinTrackSize = {least.cx, least.cy};
        return 0;
    }
    case WM_DPICHANGED:
        rescale(HIWORD(wparam), *reinterpret_cast<const RECT*>(lparam));
        return 0;
    case WM_ACTIVATE:
        // The focus stays with the control that had it, as in a dialog.
        if (LOWORD(wparam) == WA_INACTIVE) {
            HWND f = GetFocus();
            if (f && IsChild(hwnd_, f))
                focus_ = f;
        } else if (!HIWORD(wparam)) {
            SetFocus(focus_ && IsWindow(focus_) ? focus_ : control(ListBox1));
        }
        return 0;
    case WM_SETFOCUS:
        SetFocus(focus_ && IsWindow(focus_) ? focus_ : control(ListBox1));
        return 0;
    case WM_CLOSE:
        // During a run: it stops after the pair in hand, then the window closes.
        if (run_.holdsclose())
            return 0;
        break;
    case WM_DESTROY:
        if (quitondestroy_)
            PostQuitMessage(0);
        break;
    default:
        break;
    }
    return DefWindowProcW(hwnd_, msg, wparam, lparam);
}

void TForm1::command(int id, int code) {
    switch (id) {
    case Button1:
    case Button2:
    case Button3:
    case Button4:
        if (code != BN_CLICKED)
            return;
        if (id == Button1)
            dorename();
        else if (id == Button2)
            batchrename();
        else if (id == Button3)
            chdirr();
        else
            readdir(control(Button4));
        return;
    case RadioButton1:
    case RadioButton2:
        if (code == BN_CLICKED) {
            const bool subs = SendMessageW(control(RadioButton1), BM_GETCHECK, 0, 0) == BST_CHECKED;
            window_.setdirection(subs ? core::Direction::subsasfilm : core::Direction::filmassubs);
            tabstops();
        }
        return;
    case ListBox1:
    case ListBox2:
        if (code == LBN_SELCHANGE) {
            const auto index = static_cast<int>(SendMessageW(control(static_cast<Id>(id)), LB_GETCURSEL, 0, 0));
            window_.select(id == ListBox1 ? app::Side::films : app::Side::subtitles, index);
        }
        return;
    case ComboBox1:
        // Only the user's edits and choices are changes.
        if (programsets_)
            return;
        if (code == CBN_EDITCHANGE)
            folderedited();
        else if (code == CBN_SELCHANGE)
            window_.folderpicked(static_cast<int>(SendMessageW(control(ComboBox1), CB_GETCURSEL, 0, 0)));
        return;
    default:
        return;
    }
}

std::wstring TForm1::listtip(Id list, POINT at) const {
    HWND box = control(list);
    const LRESULT hit = SendMessageW(box, LB_ITEMFROMPOINT, 0, MAKELPARAM(at.x, at.y));
    if (HIWORD(hit))
        return {};
    const auto item = static_cast<WPARAM>(LOWORD(hit));
    std::wstring text(static_cast<std::size_t>(SendMessageW(box, LB_GETTEXTLEN, item, 0)), L'\0');
    SendMessageW(box, LB_GETTEXT, item, reinterpret_cast<LPARAM>(text.data()));
    RECT row, client;
    SendMessageW(box, LB_GETITEMRECT, item, reinterpret_cast<LPARAM>(&row));
    GetClientRect(box, &client);
    // The list draws its text a few pixels in from the row's left edge, which
    // scrolling sideways moves out of sight.
    const int margin = GetSystemMetrics(SM_CXBORDER) * 2;
    const bool whole = row.left >= 0 && row.left + margin + textextent(box, text).cx <= client.right;
    return whole ? std::wstring() : text;
}

}  // namespace win32
