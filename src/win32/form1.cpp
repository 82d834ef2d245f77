#include "win32/form1.h"

#include "win32/dialogs.h"
#include "win32/form2.h"

#include <commctrl.h>
#include <shellapi.h>
#include <windowsx.h>
#include <shobjidl.h>

namespace win32 {

namespace {

const wchar_t classname[] = L"TForm1";

struct ControlDesign {
    TForm1::Id id;
    const wchar_t* name;
    const wchar_t* cls;
    const wchar_t* text;
    DWORD style;
    Box at;
    unsigned anchors;
    Font font;
    Sizing sizing;
};

constexpr DWORD liststyle =
    LBS_NOTIFY | LBS_NOINTEGRALHEIGHT | LBS_HASSTRINGS | WS_VSCROLL | WS_HSCROLL | WS_TABSTOP | WS_GROUP;
constexpr DWORD buttonstyle = BS_PUSHBUTTON | WS_TABSTOP | WS_GROUP;

// In tab order; Label1 goes last, under the folder box that covers it.
const ControlDesign controls[] = {
    {TForm1::ListBox1, L"ListBox1", L"LISTBOX", L"", liststyle, {9, 64, 456, 361}, left | top | right | bottom,
     Font::name, Sizing::fixed},
    {TForm1::ListBox2, L"ListBox2", L"LISTBOX", L"", liststyle, {468, 64, 453, 361}, top | right | bottom,
     Font::name, Sizing::fixed},
    {TForm1::Button1, L"Button1", L"BUTTON", L"Переименовать выделенные", buttonstyle, {21, 440, 169, 49},
     bottom, Font::window, Sizing::fixed},
    {TForm1::Button2, L"Button2", L"BUTTON", L"Переименовать все в этом порядке", buttonstyle,
     {210, 440, 209, 49}, bottom, Font::window, Sizing::fixed},
    {TForm1::Button3, L"Button3", L"BUTTON", L"Сменить каталог", buttonstyle, {759, 440, 162, 49}, bottom,
     Font::window, Sizing::fixed},
    {TForm1::RadioButton1, L"RadioButton1", L"BUTTON", L"Сабы как фильм", BS_AUTORADIOBUTTON | WS_GROUP,
     {472, 32, 113, 25}, left | top, Font::window, Sizing::fixed},
    {TForm1::RadioButton2, L"RadioButton2", L"BUTTON", L"Фильм как сабы", BS_AUTORADIOBUTTON,
     {8, 32, 129, 25}, left | top, Font::window, Sizing::fixed},
    {TForm1::Button4, L"Button4", L"BUTTON", L"Перечитать", buttonstyle, {544, 440, 193, 49}, bottom,
     Font::window, Sizing::fixed},
    {TForm1::ComboBox1, L"ComboBox1", L"COMBOBOX", L"",
     CBS_DROPDOWN | CBS_AUTOHSCROLL | WS_VSCROLL | WS_TABSTOP | WS_GROUP, {8, 8, 913, 22},
     left | top | right | bottom, Font::folder, Sizing::keepheight},
    // Never out from under the folder box.
    {TForm1::Label1, L"Label1", L"STATIC", L"Label1", SS_LEFT | SS_NOPREFIX | WS_GROUP, {8, 8, 913, 22},
     left | top, Font::namebold, Sizing::totext},
};

constexpr int scrollwidth = 700;

void registerclass() {
    static bool done = false;
    if (done)
        return;
    HINSTANCE instance = GetModuleHandleW(nullptr);
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = DefWindowProcW;
    wc.hInstance = instance;
    wc.hIcon = LoadIconW(instance, MAKEINTRESOURCEW(1));
    wc.hIconSm = static_cast<HICON>(LoadImageW(instance, MAKEINTRESOURCEW(1), IMAGE_ICON,
                                               GetSystemMetrics(SM_CXSMICON), GetSystemMetrics(SM_CYSMICON), 0));
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    wc.lpszClassName = classname;
    RegisterClassExW(&wc);
    done = true;
}

std::wstring wstr(std::u16string_view text) { return {text.begin(), text.end()}; }

bool down(int vk) { return GetKeyState(vk) < 0; }

// The keys that are the window's, not a control's.
enum class Key { none, undo, reread, byepisode };

Key windowkeyof(UINT msg, WPARAM wparam) {
    if (msg != WM_KEYDOWN)
        return Key::none;
    if (wparam == 'Z' && down(VK_CONTROL) && !down(VK_SHIFT) && !down(VK_MENU))
        return Key::undo;
    if (wparam == VK_F5 && !down(VK_CONTROL) && !down(VK_SHIFT) && !down(VK_MENU))
        return Key::reread;
    if (wparam == VK_F6 && !down(VK_CONTROL) && !down(VK_SHIFT) && !down(VK_MENU))
        return Key::byepisode;
    return Key::none;
}

// The controls that hear the window's keys for it; the folder box's edit
// has its own subclass.
bool keyscontrol(TForm1::Id id) { return id != TForm1::ComboBox1 && id != TForm1::Label1; }

}  // namespace

// The window's button on the taskbar, which shows a run's progress too.
class TaskbarButton {
public:
    TaskbarButton() {
        // The folder picker may have started COM already; either will do.
        CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);
        if (FAILED(CoCreateInstance(CLSID_TaskbarList, nullptr, CLSCTX_INPROC_SERVER, IID_ITaskbarList3,
                                    reinterpret_cast<void**>(&list_))) ||
            FAILED(list_->HrInit())) {
            if (list_)
                list_->Release();
            list_ = nullptr;
        }
    }
    ~TaskbarButton() {
        if (list_)
            list_->Release();
    }
    TaskbarButton(const TaskbarButton&) = delete;
    TaskbarButton& operator=(const TaskbarButton&) = delete;

    void show(HWND window, std::size_t done, std::size_t total) {
        if (list_)
            list_->SetProgressValue(window, done, total);
    }
    void clear(HWND window) {
        if (list_)
            list_->SetProgressState(window, TBPF_NOPROGRESS);
    }

private:
    ITaskbarList3* list_ = nullptr;
};

TForm1::TForm1(TForm2& form2, Dialogs& dialogs) : form2_(form2), dialogs_(dialogs), window_(*this) {
    registerclass();
    HINSTANCE instance = GetModuleHandleW(nullptr);
    hwnd_ = CreateWindowExW(WS_EX_CONTROLPARENT, classname, L"Велмора", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN,
                            CW_USEDEFAULT, CW_USEDEFAULT, 950, 528, nullptr, nullptr, instance, nullptr);
    setname(hwnd_, L"Form1");
    SetWindowLongPtrW(hwnd_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    SetWindowLongPtrW(hwnd_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&TForm1::proc));

    fonts_.make(dpiof(hwnd_));
    for (const ControlDesign& c : controls) {
        HWND w = CreateWindowExW(c.cls[0] == L'L' ? WS_EX_CLIENTEDGE : 0, c.cls, c.text,
                                 WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | c.style, 0, 0, 0, 0, hwnd_,
                                 reinterpret_cast<HMENU>(static_cast<INT_PTR>(c.id)), instance, nullptr);
        setname(w, c.name);
        SendMessageW(w, WM_SETFONT, reinterpret_cast<WPARAM>(fonts_.get(c.font)), FALSE);
        layout_.add(w, c.at, c.anchors, c.sizing);
        if (keyscontrol(c.id))
            SetWindowSubclass(w, &TForm1::controlproc, 2, reinterpret_cast<DWORD_PTR>(this));
    }
    SetWindowPos(control(Label1), HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);

    COMBOBOXINFO info{};
    info.cbSize = sizeof info;
    if (GetComboBoxInfo(control(ComboBox1), &info))
        edit_ = info.hwndItem;
    SetWindowSubclass(edit_, &TForm1::editproc, 1, reinterpret_cast<DWORD_PTR>(this));

    // A tooltip over each list, its text asked for when it shows.
    tooltip_ = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_NOPREFIX | TTS_ALWAYSTIP,
                               CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, hwnd_, nullptr, instance,
                               nullptr);
    for (Id list : {ListBox1, ListBox2}) {
        TTTOOLINFOW tool{};
        tool.cbSize = sizeof tool;
        tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
        tool.hwnd = hwnd_;
        tool.uId = reinterpret_cast<UINT_PTR>(control(list));
        tool.lpszText = LPSTR_TEXTCALLBACKW;
        SendMessageW(tooltip_, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
    }

    SendMessageW(control(RadioButton1), BM_SETCHECK, BST_CHECKED, 0);
    tabstops();
    scaletodpi();
    DragAcceptFiles(hwnd_, TRUE);
}

TForm1::~TForm1() {
    if (!hwnd_)
        return;
    RemoveWindowSubclass(edit_, &TForm1::editproc, 1);
    for (const ControlDesign& c : controls)
        if (keyscontrol(c.id))
            RemoveWindowSubclass(control(c.id), &TForm1::controlproc, 2);
    SetWindowLongPtrW(hwnd_, GWLP_USERDATA, 0);
    DestroyWindow(hwnd_);
}

void TForm1::show(int how) { ShowWindow(hwnd_, how); }

void TForm1::scaletodpi() {
    const UINT dpi = dpiof(hwnd_);
    const SIZE frame = framesize(hwnd_, 934, 489);
    SetWindowPos(hwnd_, nullptr, 0, 0, frame.cx, frame.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    for (Id list : {ListBox1, ListBox2})
        SendMessageW(control(list), LB_SETHORIZONTALEXTENT, static_cast<WPARAM>(scale(scrollwidth, dpi)), 0);
    layout_.apply(hwnd_);
    fitfolderbox();
}

void TForm1::fitfolderbox() {
    // The folder box's one line is as high as the design says at this DPI.
    // What the box adds around its field differs between systems, so the
    // field follows the measured height.
    HWND box = control(ComboBox1);
    const int want = scale(22, dpiof(hwnd_));
    LRESULT field = SendMessageW(box, CB_GETITEMHEIGHT, static_cast<WPARAM>(-1), 0);
    for (int tries = 0; tries < 4 && field != CB_ERR && field > 0; ++tries) {
        SendMessageW(box, CB_SETITEMHEIGHT, static_cast<WPARAM>(-1), field);
        RECT r;
        GetWindowRect(box, &r);
        const int diff = want - (r.bottom - r.top);
        if (diff == 0)
            break;
        field += diff;
    }
}

void TForm1::tabstops() {
    // Only the ticked radio button is a tab stop.
    for (Id id : {RadioButton1, RadioButton2}) {
        HWND r = control(id);
        LONG_PTR style = GetWindowLongPtrW(r, GWL_STYLE);
        const bool ticked = SendMessageW(r, BM_GETCHECK, 0, 0) == BST_CHECKED;
        style = ticked ? (style | WS_TABSTOP) : (style & ~static_cast<LONG_PTR>(WS_TABSTOP));
        SetWindowLongPtrW(r, GWL_STYLE, style);
    }
}

void TForm1::readdir(HWND sender) {
    app::Sender from = app::Sender::form;
    if (sender == control(Button3))
        from = app::Sender::button3;
    else if (sender == control(Button4))
        from = app::Sender::button4;
    else if (sender == control(ComboBox1))
        from = app::Sender::combobox;
    window_.readdir(from);
}

LRESULT CALLBACK TForm1::proc(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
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
    if (at.x == -1 && at.y == -1) {
        RECT r;
        GetWindowRect(list, &r);
        at = {r.left + 8, r.top + 8};
    }
    HMENU menu = CreatePopupMenu();
    AppendMenuW(menu, MF_STRING, MenuItem1, L"Выстроить по номерам серий\tF6");
    const BOOL chosen = TrackPopupMenu(menu, TPM_RETURNCMD | TPM_RIGHTBUTTON | TPM_NONOTIFY, at.x, at.y, 0, hwnd_,
                                       nullptr);
    DestroyMenu(menu);
    if (chosen == MenuItem1)
        byepisode();
}

LRESULT TForm1::handle(UINT msg, WPARAM wparam, LPARAM lparam) {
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
            readdir(hwnd_);
            return 0;
        }
        break;
    case WM_SIZE:
        if (wparam != SIZE_MINIMIZED)
            layout_.apply(hwnd_);
        return 0;
    case WM_GETMINMAXINFO: {
        auto* info = reinterpret_cast<MINMAXINFO*>(lparam);
        const SIZE least = framesize(hwnd_, 934, 489);
        info->ptMinTrackSize = {least.cx, least.cy};
        return 0;
    }
    case WM_DPICHANGED: {
        fonts_.make(HIWORD(wparam));
        for (const ControlDesign& c : controls)
            SendMessageW(control(c.id), WM_SETFONT, reinterpret_cast<WPARAM>(fonts_.get(c.font)), FALSE);
        const RECT* r = reinterpret_cast<const RECT*>(lparam);
        SetWindowPos(hwnd_, nullptr, r->left, r->top, r->right - r->left, r->bottom - r->top,
                     SWP_NOZORDER | SWP_NOACTIVATE);
        const UINT dpi = HIWORD(wparam);
        for (Id list : {ListBox1, ListBox2})
            SendMessageW(control(list), LB_SETHORIZONTALEXTENT, static_cast<WPARAM>(scale(scrollwidth, dpi)), 0);
        layout_.apply(hwnd_);
        fitfolderbox();
        InvalidateRect(hwnd_, nullptr, TRUE);
        return 0;
    }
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
        if (window_.running()) {
            stopasked_ = closeasked_ = true;
            return 0;
        }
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

void TForm1::folderedited() {
    const std::wstring text = textof(edit_);
    DWORD start = 0, end = 0;
    SendMessageW(edit_, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    const bool typedatend = typing_ && start == end && end == text.size();
    window_.folderedited(u16(text), typedatend);
}

namespace {

void fill(HWND box, const app::PairList& list) {
    SendMessageW(box, WM_SETREDRAW, FALSE, 0);
    SendMessageW(box, LB_RESETCONTENT, 0, 0);
    std::size_t bytes = 0;
    for (const auto& name : list.items)
        bytes += (name.size() + 1) * sizeof(wchar_t);
    SendMessageW(box, LB_INITSTORAGE, list.items.size(), static_cast<LPARAM>(bytes));
    for (const auto& name : list.items)
        SendMessageW(box, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(wide(name)));
    SendMessageW(box, LB_SETCURSEL, static_cast<WPARAM>(list.selected), 0);
    SendMessageW(box, WM_SETREDRAW, TRUE, 0);
    InvalidateRect(box, nullptr, TRUE);
}

class Guard {
public:
    explicit Guard(bool& flag) : flag_(flag), was_(flag) { flag_ = true; }
    ~Guard() { flag_ = was_; }
    Guard(const Guard&) = delete;
    Guard& operator=(const Guard&) = delete;

private:
    bool& flag_;
    bool was_;
};

}  // namespace

void TForm1::listsfilled(const app::PairList& films, const app::PairList& subtitles) {
    fill(control(ListBox1), films);
    fill(control(ListBox2), subtitles);
    if (busy_) {
        busy_ = false;
        SetCursor(cursor_);
    }
}

void TForm1::listing() {
    // Nothing is handed out while the folder is read, so the cursor stays.
    if (!busy_)
        cursor_ = SetCursor(LoadCursorW(nullptr, IDC_WAIT));
    busy_ = true;
}

void TForm1::longrun(void (app::Window::*command)()) {
    if (window_.running())
        return;
    stopasked_ = closeasked_ = false;
    pace_ = app::Pace(std::chrono::milliseconds(50));
    (window_.*command)();
    if (captioned_) {
        SetWindowTextW(hwnd_, wstr(app::windowcaption()).c_str());
        taskbar_->clear(hwnd_);
        captioned_ = false;
    }
    if (closeasked_)
        PostMessageW(hwnd_, WM_CLOSE, 0, 0);
}

bool TForm1::progress(std::size_t done, std::size_t total) {
    // Shown and painted some twenty times a second, whatever the pace of
    // the renames.
    if (!pace_.due())
        return !stopasked_;
    if (!taskbar_)
        taskbar_ = std::make_unique<TaskbarButton>();
    SetWindowTextW(hwnd_, wstr(app::windowcaption(done, total)).c_str());
    taskbar_->show(hwnd_, done, total);
    captioned_ = true;
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (msg.message == WM_QUIT) {
            // For the program's own loop, once the run has ended.
            PostQuitMessage(static_cast<int>(msg.wParam));
            stopasked_ = true;
            break;
        }
        if (heldback(msg))
            continue;
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    return !stopasked_;
}

bool TForm1::heldback(const MSG& msg) {
    if (msg.hwnd != hwnd_ && !IsChild(hwnd_, msg.hwnd))
        return false;
    // Alt+F4 and the system menu stay: they close the window, which stops.
    const bool key = msg.message == WM_KEYDOWN || msg.message == WM_KEYUP || msg.message == WM_CHAR ||
                     msg.message == WM_DEADCHAR;
    const bool click = msg.message > WM_MOUSEMOVE && msg.message <= WM_MOUSELAST;
    if (msg.message == WM_KEYDOWN && msg.wParam == VK_ESCAPE)
        stopasked_ = true;
    if (msg.message == WM_DROPFILES) {
        DragFinish(reinterpret_cast<HDROP>(msg.wParam));
        return true;
    }
    return key || click;
}

void TForm1::entriesremoved(app::Side side, std::size_t first, std::size_t count, int selected) {
    HWND box = control(side == app::Side::films ? ListBox1 : ListBox2);
    SendMessageW(box, WM_SETREDRAW, FALSE, 0);
    for (std::size_t k = 0; k < count; ++k)
        SendMessageW(box, LB_DELETESTRING, first, 0);
    SendMessageW(box, LB_SETCURSEL, static_cast<WPARAM>(selected), 0);
    SendMessageW(box, WM_SETREDRAW, TRUE, 0);
    InvalidateRect(box, nullptr, TRUE);
}

void TForm1::folderlabel(std::u16string_view caption) {
    HWND label = control(Label1);
    SetWindowTextW(label, wstr(caption).c_str());
    layout_.apply(hwnd_, label);
}

void TForm1::foldertext(std::u16string_view text) {
    const Guard guard(programsets_);
    SetWindowTextW(control(ComboBox1), wstr(text).c_str());
}

void TForm1::folderentries(const std::vector<std::u16string>& entries) {
    const Guard guard(programsets_);
    HWND box = control(ComboBox1);
    SendMessageW(box, CB_RESETCONTENT, 0, 0);
    for (const auto& folder : entries)
        SendMessageW(box, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(wide(folder)));
    // A new list starts on its first entry, as the commands' own does.
    if (!entries.empty())
        SendMessageW(box, CB_SETCURSEL, 0, 0);
}

void TForm1::folderentryadded(std::u16string_view entry) {
    const Guard guard(programsets_);
    SendMessageW(control(ComboBox1), CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(wstr(entry).c_str()));
}

void TForm1::foldercompleted(int entry, std::u16string_view text, std::size_t selstart) {
    const Guard guard(programsets_);
    HWND box = control(ComboBox1);
    if (SendMessageW(box, CB_GETCURSEL, 0, 0) != entry)
        SendMessageW(box, CB_SETCURSEL, static_cast<WPARAM>(entry), 0);
    SetWindowTextW(edit_, wstr(text).c_str());
    SendMessageW(edit_, EM_SETSEL, selstart, static_cast<LPARAM>(text.size()));
}

bool TForm1::ask(app::Question& question) {
    HWND check = form2_.control(TForm2::CheckBox1);
    ShowWindow(check, question.checkboxvisible ? SW_SHOWNA : SW_HIDE);
    SendMessageW(check, BM_SETCHECK, question.checkboxticked ? BST_CHECKED : BST_UNCHECKED, 0);
    form2_.setlabel(TForm2::Label1, wstr(question.label1));
    form2_.setlabel(TForm2::Label3, wstr(question.label3));
    const bool yes = dialogs_.confirm(form2_, hwnd_) == TForm2::yes;
    question.checkboxticked = SendMessageW(check, BM_GETCHECK, 0, 0) == BST_CHECKED;
    return yes;
}

void TForm1::error(std::u16string_view text, const app::RenameFailure&) { dialogs_.error(hwnd_, text); }

std::optional<std::u16string> TForm1::pickfolder() { return dialogs_.pickfolder(hwnd_); }

bool TForm1::confirm(std::u16string_view text) {
    form3_.setlabel(TForm3::Label1, wstr(text));
    return dialogs_.confirmundo(form3_, hwnd_) == TForm3::yes;
}

}  // namespace win32
