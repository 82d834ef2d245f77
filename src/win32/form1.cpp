// The main window made: its class, its controls from the form's table, and
// their places at the window's DPI.
#include "win32/form1.h"

#include "win32/formcontrols.h"
#include "win32/taskbar.h"

#include <commctrl.h>
#include <shellapi.h>

namespace win32 {

namespace {

const wchar_t classname[] = L"TForm1";
const app::forms::Form& form = app::forms::form1;

// The ids follow the table's order.
const app::forms::Control& design(TForm1::Id id) {
    return form.controls[static_cast<std::size_t>(id - TForm1::ListBox1)];
}

void registerclass(WNDPROC proc) {
    static bool done = false;
    if (done)
        return;
    HINSTANCE instance = GetModuleHandleW(nullptr);
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = proc;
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

// The controls that hear the window's keys for it; the folder box's edit
// has its own subclass.
bool keyscontrol(TForm1::Id id) {
    const app::forms::Kind kind = design(id).kind;
    return kind != app::forms::Kind::combobox && kind != app::forms::Kind::label;
}

}  // namespace

TForm1::TForm1(TForm2& form2, Dialogs& dialogs) : form2_(form2), dialogs_(dialogs), window_(*this) {
    registerclass(&TForm1::proc);
    HINSTANCE instance = GetModuleHandleW(nullptr);
    // Sized for the monitor's DPI once its controls are there. The window
    // finds this object from its first message on (proc).
    if (!CreateWindowExW(WS_EX_CONTROLPARENT, classname, wide(form.caption), WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN,
                         CW_USEDEFAULT, CW_USEDEFAULT, form.client.w, form.client.h, nullptr, nullptr, instance, this))
        hwnd_ = nullptr;
    setname(hwnd_, wide(form.name));

    fonts_.make(dpiof(hwnd_));
    makecontrols(hwnd_, form, ListBox1, WS_CLIPSIBLINGS, fonts_, layout_);
    for (int id = ListBox1; id <= Label1; ++id)
        if (keyscontrol(static_cast<Id>(id)))
            SetWindowSubclass(control(static_cast<Id>(id)), &TForm1::controlproc, 2, reinterpret_cast<DWORD_PTR>(this));
    // Under the folder box that covers it.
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

    // An entry dragged within its list: the common controls' drag list.
    draglist_ = RegisterWindowMessageW(DRAGLISTMSGSTRING);
    MakeDragList(control(ListBox1));
    MakeDragList(control(ListBox2));

    SendMessageW(control(RadioButton1), BM_SETCHECK, BST_CHECKED, 0);
    tabstops();
    scaletodpi();
    DragAcceptFiles(hwnd_, TRUE);
}

TForm1::~TForm1() {
    if (!hwnd_)
        return;
    RemoveWindowSubclass(edit_, &TForm1::editproc, 1);
    for (int id = ListBox1; id <= Label1; ++id)
        if (keyscontrol(static_cast<Id>(id)))
            RemoveWindowSubclass(control(static_cast<Id>(id)), &TForm1::controlproc, 2);
    SetWindowLongPtrW(hwnd_, GWLP_USERDATA, 0);
    DestroyWindow(hwnd_);
}

void TForm1::rescale(UINT dpi, const RECT& suggested) {
    fonts_.make(dpi);
    setfonts(hwnd_, form, ListBox1, fonts_);
    SetWindowPos(hwnd_, nullptr, suggested.left, suggested.top, suggested.right - suggested.left,
                 suggested.bottom - suggested.top, SWP_NOZORDER | SWP_NOACTIVATE);
    fitcontrols();
    InvalidateRect(hwnd_, nullptr, TRUE);
}

void TForm1::show(int how) { ShowWindow(hwnd_, how); }

void TForm1::scaletodpi() {
    const SIZE frame = framesize(hwnd_, form.client.w, form.client.h);
    SetWindowPos(hwnd_, nullptr, 0, 0, frame.cx, frame.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    fitcontrols();
}

void TForm1::fitcontrols() {
    const UINT dpi = dpiof(hwnd_);
    for (Id list : {ListBox1, ListBox2})
        SendMessageW(control(list), LB_SETHORIZONTALEXTENT, static_cast<WPARAM>(scale(design(list).extent, dpi)), 0);
    layout_.apply(hwnd_);
    fitfolderbox();
}

void TForm1::fitfolderbox() {
    // The folder box's one line is as high as the design says at this DPI.
    // What the box adds around its field differs between systems, so the
    // field follows the measured height.
    HWND box = control(ComboBox1);
    const int want = scale(design(ComboBox1).at.h, dpiof(hwnd_));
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

}  // namespace win32
