#include "win32/formcontrols.h"

namespace win32 {

namespace {

using app::forms::Control;
using app::forms::Kind;

const wchar_t* classof(Kind kind) {
    switch (kind) {
    case Kind::listbox:
        return L"LISTBOX";
    case Kind::combobox:
        return L"COMBOBOX";
    case Kind::label:
        return L"STATIC";
    case Kind::button:
    case Kind::radiobutton:
    case Kind::checkbox:
        break;
    }
    return L"BUTTON";
}

DWORD styleof(const Control& c, const Control* previous) {
    // Each control starts a group of its own, but radio buttons make one
    // together, and so do labels.
    const bool together = c.kind == Kind::radiobutton || c.kind == Kind::label;
    const DWORD group = previous && previous->kind == c.kind && together ? 0 : WS_GROUP;
    switch (c.kind) {
    case Kind::listbox:
        return group | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT | LBS_HASSTRINGS | WS_VSCROLL | WS_HSCROLL | WS_TABSTOP;
    case Kind::button:
        return group | BS_PUSHBUTTON | WS_TABSTOP;
    case Kind::radiobutton:
        return group | BS_AUTORADIOBUTTON;  // the window makes the ticked one its tab stop
    case Kind::checkbox:
        return group | BS_AUTOCHECKBOX | WS_TABSTOP;
    case Kind::combobox:
        return group | CBS_DROPDOWN | CBS_AUTOHSCROLL | WS_VSCROLL | WS_TABSTOP;
    case Kind::label:
        // A label that may be cut hears the mouse, for its tooltip.
        return group | SS_LEFT | SS_NOPREFIX | (c.shortened ? SS_NOTIFY : 0);
    }
    return group;
}

HMENU idmenu(int id) { return reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)); }

}  // namespace

void makecontrols(HWND parent, const app::forms::Form& form, int firstid, DWORD extrastyle, const Fonts& fonts,
                  Layout& layout) {
    HINSTANCE instance = GetModuleHandleW(nullptr);
    const Control* previous = nullptr;
    int id = firstid;
    for (const Control& c : form.controls) {
        const DWORD exstyle = c.kind == Kind::listbox ? WS_EX_CLIENTEDGE : 0;
        HWND w = CreateWindowExW(exstyle, classof(c.kind), wide(c.text),
                                 WS_CHILD | WS_VISIBLE | extrastyle | styleof(c, previous), 0, 0, 0, 0, parent,
                                 idmenu(id++), instance, nullptr);
        setname(w, wide(c.name));
        SendMessageW(w, WM_SETFONT, reinterpret_cast<WPARAM>(fonts.get(c.font)), FALSE);
        // A label sized to its text has at most the size the table bounds it to.
        const Box at = c.sizing == app::forms::Sizing::totext ? Box{c.at.x, c.at.y, c.most.w, c.most.h}
                                                               : Box{c.at.x, c.at.y, c.at.w, c.at.h};
        layout.add(w, at, c.anchors, c.sizing);
        previous = &c;
    }
}

void setfonts(HWND parent, const app::forms::Form& form, int firstid, const Fonts& fonts) {
    int id = firstid;
    for (const Control& c : form.controls)
        SendMessageW(GetDlgItem(parent, id++), WM_SETFONT, reinterpret_cast<WPARAM>(fonts.get(c.font)), FALSE);
}

}  // namespace win32
