#include "form2.h"

namespace win32 {

namespace {

const wchar_t classname[] = L"TForm2";

struct ControlDesign {
    TForm2::Id id;
    const wchar_t* name;
    const wchar_t* cls;
    const wchar_t* text;
    DWORD style;
    Box at;
    Font font;
};

// In tab order. Neither button is the default: Enter presses the focused one.
const ControlDesign controls[] = {
    {TForm2::Button1, L"Button1", L"BUTTON", L"Да, давай уже", BS_PUSHBUTTON | WS_TABSTOP | WS_GROUP,
     {112, 104, 129, 49}, Font::window},
    {TForm2::Button2, L"Button2", L"BUTTON", L"Стоп, тут чёто не то", BS_PUSHBUTTON | WS_TABSTOP | WS_GROUP,
     {288, 104, 137, 49}, Font::window},
    {TForm2::CheckBox1, L"CheckBox1", L"BUTTON", L"ДА для всех", BS_AUTOCHECKBOX | WS_TABSTOP | WS_GROUP,
     {16, 112, 89, 33}, Font::window},
    {TForm2::Label1, L"Label1", L"STATIC", L"Label1", SS_LEFT | SS_NOPREFIX | WS_GROUP, {16, 16, 0, 0},
     Font::namebold},
    {TForm2::Label2, L"Label2", L"STATIC", L"в", SS_LEFT | SS_NOPREFIX, {16, 40, 0, 0}, Font::window},
    {TForm2::Label3, L"Label3", L"STATIC", L"Label3", SS_LEFT | SS_NOPREFIX, {16, 64, 0, 0}, Font::namebold},
};

constexpr DWORD style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;
constexpr DWORD exstyle = WS_EX_DLGMODALFRAME | WS_EX_CONTROLPARENT;

void registerclass() {
    static bool done = false;
    if (done)
        return;
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = DefWindowProcW;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    wc.lpszClassName = classname;
    RegisterClassExW(&wc);
    done = true;
}

}  // namespace

TForm2::TForm2() {
    registerclass();
    hwnd_ = CreateWindowExW(exstyle, classname, L"Переименовать", style, 0, 0, 547, 170, nullptr, nullptr,
                            GetModuleHandleW(nullptr), nullptr);
    setname(hwnd_, L"Form2");
    SetWindowLongPtrW(hwnd_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    SetWindowLongPtrW(hwnd_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&TForm2::proc));
    fonts_.make(dpiof(hwnd_));
    for (const ControlDesign& c : controls) {
        HWND w = CreateWindowExW(0, c.cls, c.text, WS_CHILD | WS_VISIBLE | c.style, 0, 0, 0, 0, hwnd_,
                                 reinterpret_cast<HMENU>(static_cast<INT_PTR>(c.id)), GetModuleHandleW(nullptr),
                                 nullptr);
        setname(w, c.name);
        SendMessageW(w, WM_SETFONT, reinterpret_cast<WPARAM>(fonts_.get(c.font)), FALSE);
        layout_.add(w, c.at, left | top, c.cls[0] == L'S' ? Sizing::totext : Sizing::fixed);
    }
    scaletodpi();
}

TForm2::~TForm2() {
    if (hwnd_) {
        SetWindowLongPtrW(hwnd_, GWLP_USERDATA, 0);
        DestroyWindow(hwnd_);
    }
}

void TForm2::scaletodpi() {
    const SIZE frame = framesize(hwnd_, 547, 170);
    SetWindowPos(hwnd_, nullptr, 0, 0, frame.cx, frame.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    layout_.apply(hwnd_);
}

void TForm2::setlabel(Id id, const std::wstring& text) {
    HWND label = control(id);
    SetWindowTextW(label, text.c_str());
    layout_.apply(hwnd_, label);  // a long name runs past the dialog, which keeps its size
}

int TForm2::showmodal(HWND owner) {
    SetWindowLongPtrW(hwnd_, GWLP_HWNDPARENT, reinterpret_cast<LONG_PTR>(owner));
    result_ = 0;
    centre(hwnd_);
    if (owner)
        EnableWindow(owner, FALSE);
    ShowWindow(hwnd_, SW_SHOW);
    SetActiveWindow(hwnd_);
    // The control that had the focus last time has it again; at first Button1.
    HWND focus = lastfocus_ && IsWindowVisible(lastfocus_) ? lastfocus_ : control(Button1);
    SetFocus(focus);
    showfocusframe(hwnd_);

    MSG msg;
    while (result_ == 0) {
        const BOOL got = GetMessageW(&msg, nullptr, 0, 0);
        if (got == 0) {
            PostQuitMessage(static_cast<int>(msg.wParam));  // the program ends: the loop above sees it too
            result_ = no;
            break;
        }
        if (got < 0) {
            result_ = no;
            break;
        }
        if (!dialogkeys(hwnd_, msg)) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
    }

    HWND last = GetFocus();
    if (last && IsChild(hwnd_, last))
        lastfocus_ = last;
    // The owner comes back first, so the activation goes back to it.
    if (owner)
        EnableWindow(owner, TRUE);
    ShowWindow(hwnd_, SW_HIDE);
    if (owner)
        SetActiveWindow(owner);
    return result_;
}

LRESULT CALLBACK TForm2::proc(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
    auto* self = reinterpret_cast<TForm2*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    return self ? self->handle(msg, wparam, lparam) : DefWindowProcW(hwnd, msg, wparam, lparam);
}

LRESULT TForm2::handle(UINT msg, WPARAM wparam, LPARAM lparam) {
    switch (msg) {
    case WM_COMMAND:
        if (HIWORD(wparam) == BN_CLICKED && LOWORD(wparam) == Button1)
            result_ = yes;
        else if (HIWORD(wparam) == BN_CLICKED && LOWORD(wparam) == Button2)
            result_ = no;
        return 0;
    case WM_CLOSE:
        if (IsWindowVisible(hwnd_))
            result_ = no;
        return 0;  // the dialog is hidden, never destroyed, until the program ends
    case WM_DPICHANGED: {
        fonts_.make(HIWORD(wparam));
        for (const ControlDesign& c : controls)
            SendMessageW(control(c.id), WM_SETFONT, reinterpret_cast<WPARAM>(fonts_.get(c.font)), FALSE);
        const RECT* r = reinterpret_cast<const RECT*>(lparam);
        SetWindowPos(hwnd_, nullptr, r->left, r->top, r->right - r->left, r->bottom - r->top,
                     SWP_NOZORDER | SWP_NOACTIVATE);
        scaletodpi();
        InvalidateRect(hwnd_, nullptr, TRUE);
        return 0;
    }
    default:
        break;
    }
    return DefWindowProcW(hwnd_, msg, wparam, lparam);
}

}  // namespace win32
