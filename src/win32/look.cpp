/*
 * Gives the windows their measures, fonts and key handling. Sizes pass through dpiof() and
 * scale(), which turn design pixels into the window's own, and textextent() measures in the font a
 * control was given. Functions that older systems lack are looked up once and kept in static
 * variables, with a fallback where the lookup gives null. A message loop calls dialogkeys() before
 * it dispatches a message, and leaves the message alone when the answer is true.
 */
#include "win32/look.h"

#include "app/anchors.h"

#include <vector>

namespace win32 {

// The wide() helpers read char16_t strings through wchar_t pointers, which needs both types to
// have the same size.
static_assert(sizeof(wchar_t) == sizeof(char16_t));

namespace {

// The per-monitor DPI functions came with Windows 10 (1607); on Windows 7 and
// 8.1 they are missing, and the system's one DPI stands in for them. Loaded
// at run time, so that the program starts where they are not.
using GetDpiForWindowFn = UINT(WINAPI*)(HWND);
using AdjustWindowRectExForDpiFn = BOOL(WINAPI*)(RECT*, DWORD, BOOL, DWORD, UINT);

FARPROC user32function(const char* name) {
    static HMODULE user32 = GetModuleHandleW(L"user32.dll");
    return user32 ? GetProcAddress(user32, name) : nullptr;
}

template <typename Fn>
Fn user32fn(const char* name) {
    // The cast goes through a plain function pointer, which compilers accept without a warning
    // about mismatched function types.
    return reinterpret_cast<Fn>(reinterpret_cast<void (*)()>(user32function(name)));
}

UINT systemdpi() {
    HDC screen = GetDC(nullptr);
    const int dpi = screen ? GetDeviceCaps(screen, LOGPIXELSX) : 0;
    if (screen)
        ReleaseDC(nullptr, screen);
    // 96 stands in when there is no screen context or it reports nothing, so callers can divide by
    // the result.
    return dpi > 0 ? static_cast<UINT>(dpi) : 96;
}

}  // namespace

// With the per-window function present, a null window or a failed query gives 96; without it the
// window is ignored and the system's DPI is returned.
UINT dpiof(HWND window) {
    static const auto getdpi = user32fn<GetDpiForWindowFn>("GetDpiForWindow");
    if (!getdpi)
        return systemdpi();
    const UINT dpi = window ? getdpi(window) : 0;
    return dpi ? dpi : 96;
}

Fonts::~Fonts() { release(); }

// Each handle is set to null once deleted, so a later make() or the destructor does not delete it
// again.
void Fonts::release() {
    for (HFONT* f : {&window_, &name_, &namebold_, &folder_}) {
        if (*f)
            DeleteObject(*f);
        *f = nullptr;
    }
}

namespace {

HFONT makefont(const wchar_t* face, UINT dpi, bool bold, BYTE charset, BYTE pitch) {
    // A negative height asks for the height of the characters without the leading above them. At
    // 144 DPI, 11 becomes 16.5, which MulDiv rounds to 17.
    return CreateFontW(-scale(11, dpi), 0, 0, 0, bold ? FW_BOLD : FW_NORMAL, FALSE, FALSE, FALSE, charset,
                       OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, pitch, face);
}

}  // namespace

// The old fonts are deleted first, so controls that still use them must be sent the new ones
// afterwards, as setfonts() does.
void Fonts::make(UINT dpi) {
    release();
    window_ = makefont(L"MS Sans Serif", dpi, false, DEFAULT_CHARSET, VARIABLE_PITCH | FF_SWISS);
    name_ = makefont(L"Courier New", dpi, false, RUSSIAN_CHARSET, FIXED_PITCH | FF_MODERN);
    namebold_ = makefont(L"Courier New", dpi, true, RUSSIAN_CHARSET, FIXED_PITCH | FF_MODERN);
    folder_ = makefont(L"Courier New", dpi, false, DEFAULT_CHARSET, FIXED_PITCH | FF_MODERN);
}

HFONT Fonts::get(Font which) const {
    switch (which) {
    case Font::name:
        return name_;
    case Font::namebold:
        return namebold_;
    case Font::folder:
        return folder_;
    case Font::window:
        break;
    }
    return window_;
}

namespace {
const wchar_t nameprop[] = L"velmora.name";
}

void setname(HWND control, const wchar_t* name) {
    // The names are string literals that live as long as the program.
    SetPropW(control, nameprop, reinterpret_cast<HANDLE>(const_cast<wchar_t*>(name)));
}

// A control that was given no name yields an empty string, since its property is null.
std::wstring nameof(HWND control) {
    const auto* name = reinterpret_cast<const wchar_t*>(GetPropW(control, nameprop));
    return name ? name : L"";
}

// Looks through the direct children only, in their stacking order, and returns the first match or
// null.
HWND findcontrol(HWND window, std::wstring_view name) {
    for (HWND c = GetWindow(window, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT))
        if (nameof(c) == name)
            return c;
    return nullptr;
}

// A client size of 0 by 0 gives the extent of the frame alone. The FALSE passed below means that
// no menu bar is counted.
SIZE framesize(HWND window, int clientwidth, int clientheight) {
    const UINT dpi = dpiof(window);
    RECT r{0, 0, scale(clientwidth, dpi), scale(clientheight, dpi)};
    const auto style = static_cast<DWORD>(GetWindowLongPtrW(window, GWL_STYLE));
    const auto exstyle = static_cast<DWORD>(GetWindowLongPtrW(window, GWL_EXSTYLE));
    static const auto adjust = user32fn<AdjustWindowRectExForDpiFn>("AdjustWindowRectExForDpi");
    if (adjust)
        adjust(&r, style, FALSE, exstyle, dpi);
    else
        AdjustWindowRectEx(&r, style, FALSE, exstyle);  // at the system's DPI, the only one there is
    return {r.right - r.left, r.bottom - r.top};
}

void centre(HWND window) {
    MONITORINFO info{};
    info.cbSize = sizeof info;
    HWND owner = GetWindow(window, GW_OWNER);
    // An owned window goes to its owner's monitor, even if it lies on another one itself.
    HMONITOR monitor = MonitorFromWindow(owner ? owner : window, MONITOR_DEFAULTTOPRIMARY);
    if (!GetMonitorInfoW(monitor, &info))
        return;
    RECT r;
    GetWindowRect(window, &r);
    const RECT& work = info.rcWork;
    const int x = app::centreaxis(work.left, work.right - work.left, r.right - r.left);
    const int y = app::centreaxis(work.top, work.bottom - work.top, r.bottom - r.top);
    SetWindowPos(window, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

SIZE textextent(HWND control, std::wstring_view text) {
    SIZE size{0, 0};
    HDC dc = GetDC(control);
    // A fresh device context holds the system font, so the control's own must be selected for the
    // measure; the former one goes back before the context is released.
    HGDIOBJ old = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0)));
    if (text.find(L'\n') != std::wstring_view::npos) {
        // Lines as a static control breaks them: the widest, all of them high.
        RECT r{0, 0, 0, 0};
        // DT_CALCRECT draws nothing and only widens r to fit; DT_NOPREFIX counts an ampersand as a
        // character.
        DrawTextW(dc, text.data(), static_cast<int>(text.size()), &r, DT_CALCRECT | DT_NOPREFIX | DT_EXPANDTABS);
        size = {r.right - r.left, r.bottom - r.top};
    } else {
        GetTextExtentPoint32W(dc, text.data(), static_cast<int>(text.size()), &size);
    }
    // An empty text still gets the height of one line, with a width of 0.
    if (text.empty()) {
        TEXTMETRICW tm;
        GetTextMetricsW(dc, &tm);
        size.cy = tm.tmHeight;
    }
    SelectObject(dc, old);
    ReleaseDC(control, dc);
    return size;
}

bool ispushbutton(HWND control) {
    wchar_t cls[16] = {};
    if (!control || !GetClassNameW(control, cls, 16) || lstrcmpiW(cls, L"Button") != 0)
        return false;
    // The button type is a number in the low bits, not a set of flags, and BS_PUSHBUTTON is 0, so
    // it has to be masked out and compared.
    const auto type = GetWindowLongPtrW(control, GWL_STYLE) & BS_TYPEMASK;
    return type == BS_PUSHBUTTON || type == BS_DEFPUSHBUTTON;
}

namespace {

// Inside a combo box the focus is on its edit child, so the search climbs the parents until it
// meets a combo box.
bool droppeddown(HWND focus) {
    for (HWND w = focus; w; w = GetParent(w)) {
        wchar_t cls[16] = {};
        GetClassNameW(w, cls, 16);
        if (lstrcmpiW(cls, L"ComboBox") == 0)
            return SendMessageW(w, CB_GETDROPPEDSTATE, 0, 0) != 0;
    }
    return false;
}

}  // namespace

// WM_KEYUP is left out because bit 30 is set in every one of them.
bool repeated(const MSG& msg) {
    // Bit 30: the key was down already.
    return (msg.message == WM_KEYDOWN || msg.message == WM_SYSKEYDOWN || msg.message == WM_CHAR) &&
           (msg.lParam & (LPARAM{1} << 30)) != 0;
}

bool dialogkeys(HWND window, MSG& msg) {
    if (!window || (msg.hwnd != window && !IsChild(window, msg.hwnd)))
        return false;
    const bool key = msg.message == WM_KEYDOWN || msg.message == WM_KEYUP || msg.message == WM_CHAR;
    const bool repeat = repeated(msg);
    // A held key presses no button: its repeats go nowhere.
    if (msg.message == WM_KEYDOWN && repeat && msg.wParam == VK_SPACE && ispushbutton(GetFocus()))
        return true;
    // Taken before IsDialogMessageW sees them, which would turn Enter and Escape into the commands
    // IDOK and IDCANCEL.
    if (key && (msg.wParam == VK_RETURN || msg.wParam == VK_ESCAPE)) {
        // An open drop-down list takes both keys itself.
        if (droppeddown(GetFocus()))
            return false;
        if (msg.wParam == VK_RETURN && msg.message == WM_KEYDOWN && !repeat) {
            HWND focus = GetFocus();
            // Sends the parent the same notification a mouse click would, and only for an enabled
            // push button.
            if (ispushbutton(focus) && IsWindowEnabled(focus))
                SendMessageW(GetParent(focus), WM_COMMAND,
                             MAKEWPARAM(GetDlgCtrlID(focus), BN_CLICKED), reinterpret_cast<LPARAM>(focus));
        }
        // The key's release, its character and its repeats end here too, without an effect.
        return true;
    }
    // IsDialogMessageW dispatches what it handles, so the caller must not dispatch the message
    // again after true.
    return IsDialogMessageW(window, &msg) != FALSE;
}

void showfocusframe(HWND window) {
    SendMessageW(window, WM_CHANGEUISTATE, MAKEWPARAM(UIS_CLEAR, UISF_HIDEFOCUS), 0);
}

std::wstring textof(HWND control) {
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(control)) + 1, L'\0');
    // The buffer has one place more for the terminator. The text is then cut to the count really
    // copied, as the length asked for beforehand may be too large.
    text.resize(static_cast<std::size_t>(GetWindowTextW(control, text.data(), static_cast<int>(text.size()))));
    return text;
}

}  // namespace win32
