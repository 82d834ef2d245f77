#include "win32/questiondialog.h"

#include "win32/formcontrols.h"

#include "app/shorten.h"

#include <commctrl.h>

#include <algorithm>

namespace win32 {

namespace {

constexpr DWORD style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;
// The labels stand this far from the dialog's left edge, and keep as much
// room from its right one.
constexpr int labelmargin = 16;
constexpr DWORD exstyle = WS_EX_DLGMODALFRAME | WS_EX_CONTROLPARENT;

void registerclass(const wchar_t* classname, WNDPROC proc) {
    HINSTANCE instance = GetModuleHandleW(nullptr);
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    if (GetClassInfoExW(instance, classname, &wc))
        return;
    wc.lpfnWndProc = proc;
    wc.hInstance = instance;
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    wc.lpszClassName = classname;
    RegisterClassExW(&wc);
}

}  // namespace

QuestionDialog::QuestionDialog(const wchar_t* classname, const app::forms::Form& form, int firstid)
    : form_(form), firstid_(firstid), layout_(SIZE{form.client.w, form.client.h}), clientwidth_(form.client.w),
      clientheight_(form.client.h) {
    registerclass(classname, &QuestionDialog::proc);
    HINSTANCE instance = GetModuleHandleW(nullptr);
    // The window finds this object from its first message on (proc).
    if (!CreateWindowExW(exstyle, classname, wide(form.caption), style, 0, 0, form.client.w, form.client.h, nullptr,
                         nullptr, instance, this))
        hwnd_ = nullptr;
    setname(hwnd_, wide(form.name));
    fonts_.make(dpiof(hwnd_));
    makecontrols(hwnd_, form_, firstid_, 0, fonts_, layout_);
    // One tooltip for the labels, each a tool of its own with no text until
    // a text is cut.
    tooltip_ = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_NOPREFIX | TTS_ALWAYSTIP,
                               CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, hwnd_, nullptr, instance,
                               nullptr);
    SendMessageW(tooltip_, TTM_SETMAXTIPWIDTH, 0, 800);  // lines break where the text breaks them
    int id = firstid_;
    for (const app::forms::Control& c : form_.controls) {
        const int control = id++;
        if (c.result == app::forms::yes)
            yesid_ = control;
        else if (c.result == app::forms::no)
            noid_ = control;
        if (c.kind != app::forms::Kind::label)
            continue;
        TTTOOLINFOW tool{};
        tool.cbSize = sizeof tool;
        tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
        tool.hwnd = hwnd_;
        tool.uId = reinterpret_cast<UINT_PTR>(GetDlgItem(hwnd_, control));
        tool.lpszText = const_cast<wchar_t*>(L"");
        SendMessageW(tooltip_, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
    }
    scaletodpi();
}

QuestionDialog::~QuestionDialog() {
    if (hwnd_) {
        SetWindowLongPtrW(hwnd_, GWLP_USERDATA, 0);
        DestroyWindow(hwnd_);
    }
}

void QuestionDialog::scaletodpi() {
    const SIZE frame = framesize(hwnd_, clientwidth_, clientheight_);
    SetWindowPos(hwnd_, nullptr, 0, 0, frame.cx, frame.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    layout_.apply(hwnd_);
}

void QuestionDialog::setlabels(const std::vector<std::pair<int, std::wstring>>& labels) {
    if (labels.empty())
        return;
    const UINT dpi = dpiof(hwnd_);
    HWND measured = GetDlgItem(hwnd_, labels.front().first);
    // The work area of the monitor it shows on (its owner's, else the active
    // window's), less its frame.
    HWND over = GetWindow(hwnd_, GW_OWNER);
    if (!over)
        over = GetActiveWindow();
    MONITORINFO info{};
    info.cbSize = sizeof info;
    int most = scale(form_.client.w, dpi);
    if (GetMonitorInfoW(MonitorFromWindow(over ? over : hwnd_, MONITOR_DEFAULTTOPRIMARY), &info))
        most = info.rcWork.right - info.rcWork.left - framesize(hwnd_, 0, 0).cx;
    std::vector<std::u16string> texts;
    for (const auto& [id, text] : labels)
        texts.emplace_back(text.begin(), text.end());
    const app::FittedLabels fitted =
        app::fitlabels(texts, scale(form_.client.w, dpi), most, scale(labelmargin, dpi), [&](std::u16string_view line) {
            return static_cast<int>(
                textextent(measured, std::wstring_view(reinterpret_cast<const wchar_t*>(line.data()), line.size())).cx);
        });
    // Back in design pixels, rounded up, so that the scaled width holds it.
    const int perinch = static_cast<int>(dpi);
    clientwidth_ = std::max(form_.client.w, (fitted.width * 96 + perinch - 1) / perinch);
    scaletodpi();
    if (IsWindowVisible(hwnd_))
        centre(hwnd_);

    for (std::size_t k = 0; k < labels.size(); ++k) {
        HWND label = GetDlgItem(hwnd_, labels[k].first);
        SetWindowTextW(label, wide(fitted.texts[k]));
        layout_.apply(hwnd_, label);

        TTTOOLINFOW tool{};
        tool.cbSize = sizeof tool;
        tool.hwnd = hwnd_;
        tool.uId = reinterpret_cast<UINT_PTR>(label);
        tool.lpszText = const_cast<wchar_t*>(fitted.texts[k] == texts[k] ? L"" : labels[k].second.c_str());
        SendMessageW(tooltip_, TTM_UPDATETIPTEXTW, 0, reinterpret_cast<LPARAM>(&tool));
    }
}

void QuestionDialog::setclientsize(int width, int height) {
    clientwidth_ = std::max(form_.client.w, width);
    clientheight_ = std::max(form_.client.h, height);
    scaletodpi();
    if (IsWindowVisible(hwnd_))
        centre(hwnd_);
}

int QuestionDialog::showmodal(HWND owner) {
    SetWindowLongPtrW(hwnd_, GWLP_HWNDPARENT, reinterpret_cast<LONG_PTR>(owner));
    result_ = 0;
    centre(hwnd_);
    if (owner)
        EnableWindow(owner, FALSE);
    ShowWindow(hwnd_, SW_SHOW);
    SetActiveWindow(hwnd_);
    // The control that had the focus last time has it again; at first the yes button.
    HWND focus = firstfocus_ ? GetDlgItem(hwnd_, firstfocus_)
                 : lastfocus_ && IsWindowVisible(lastfocus_) ? lastfocus_
                                                             : GetDlgItem(hwnd_, yesid_);
    SetFocus(focus);
    showfocusframe(hwnd_);

    // A key that was down before the question opened answers nothing until
    // it has come up: the press that opened it is not an answer to it.
    bool held[] = {GetKeyState(VK_RETURN) < 0, GetKeyState(VK_SPACE) < 0};
    auto heldkey = [&](const MSG& m) -> bool* {
        if (m.wParam == VK_RETURN)
            return &held[0];
        if (m.wParam == VK_SPACE)
            return &held[1];
        return nullptr;
    };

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
        if (msg.message == WM_KEYDOWN || msg.message == WM_KEYUP || msg.message == WM_CHAR) {
            if (bool* h = heldkey(msg); h && *h) {
                if (msg.message == WM_KEYUP)
                    *h = false;
                continue;
            }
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

LRESULT CALLBACK QuestionDialog::proc(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
    if (msg == WM_NCCREATE) {
        // The object that made the window, passed through CreateWindowExW.
        auto* made = static_cast<QuestionDialog*>(reinterpret_cast<CREATESTRUCTW*>(lparam)->lpCreateParams);
        made->hwnd_ = hwnd;
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(made));
    }
    auto* self = reinterpret_cast<QuestionDialog*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    return self ? self->handle(msg, wparam, lparam) : DefWindowProcW(hwnd, msg, wparam, lparam);
}

LRESULT QuestionDialog::handle(UINT msg, WPARAM wparam, LPARAM lparam) {
    switch (msg) {
    case WM_COMMAND:
        if (HIWORD(wparam) == BN_CLICKED && LOWORD(wparam) == yesid_)
            result_ = yes;
        else if (HIWORD(wparam) == BN_CLICKED && LOWORD(wparam) == noid_)
            result_ = no;
        return 0;
    case WM_CLOSE:
        if (IsWindowVisible(hwnd_))
            result_ = no;
        return 0;  // the dialog is hidden, never destroyed, until the program ends
    case WM_DPICHANGED: {
        fonts_.make(HIWORD(wparam));
        setfonts(hwnd_, form_, firstid_, fonts_);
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
