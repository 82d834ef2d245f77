// What the main window's commands show and ask: the lists, the folder box
// and its label, the questions, the error box and the folder picker.
#include "win32/form1.h"

#include "win32/dialogs.h"
#include "win32/form2.h"

#include "app/shown.h"

namespace win32 {

// The second argument is true only while typing_ is set, nothing is selected and the caret stands
// behind the last character: with the text "C:\Fi" both start and end must be 5. A caret further
// left or a selected part makes it false.
void TForm1::folderedited() {
    const std::wstring text = textof(edit_);
    DWORD start = 0, end = 0;
    SendMessageW(edit_, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    const bool typedatend = typing_ && start == end && end == text.size();
    window_.folderedited(u16(text), typedatend);
}

namespace {

// Replaces all rows of a list box with redrawing off, so that a long list is painted once at the
// end and not row by row.
void fill(HWND box, const app::PairList& list) {
    SendMessageW(box, WM_SETREDRAW, FALSE, 0);
    SendMessageW(box, LB_RESETCONTENT, 0, 0);
    // The storage is reserved up front, and each name counts its terminator: "ab" and "cde" need
    // (3 + 4) * 2 = 14 bytes.
    std::size_t bytes = 0;
    for (const auto& name : list.items)
        bytes += (name.size() + 1) * sizeof(wchar_t);
    SendMessageW(box, LB_INITSTORAGE, list.items.size(), static_cast<LPARAM>(bytes));
    // The rows show the names marked; the commands rename by the entry's
    // place, with its real name.
    for (const auto& name : list.items) {
        if (app::needsmarks(name))
            SendMessageW(box, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(wstr(app::shown(name)).c_str()));
        else
            SendMessageW(box, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(wide(name)));
    }
    // A selected of -1 leaves no row selected.
    SendMessageW(box, LB_SETCURSEL, static_cast<WPARAM>(list.selected), 0);
    SendMessageW(box, WM_SETREDRAW, TRUE, 0);
    InvalidateRect(box, nullptr, TRUE);
}

// Holds a flag true for one scope, then puts back the value it had before instead of false, so an
// inner guard does not clear the flag while an outer one still needs it.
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

// Ends the wait that listing() began. Without a listing() before it, busy_ is false and the cursor
// is left alone.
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
    // Set after the test above: a second call before listsfilled() finds it true and does not
    // store the hourglass as the cursor to go back to.
    busy_ = true;
}

void TForm1::entriesremoved(app::Side side, std::size_t first, std::size_t count, int selected) {
    HWND box = control(side == app::Side::films ? ListBox1 : ListBox2);
    SendMessageW(box, WM_SETREDRAW, FALSE, 0);
    // The rows below move up after each deletion, so the index stays the same: first 2 and count 3
    // remove the former rows 2, 3 and 4.
    for (std::size_t k = 0; k < count; ++k)
        SendMessageW(box, LB_DELETESTRING, first, 0);
    SendMessageW(box, LB_SETCURSEL, static_cast<WPARAM>(selected), 0);
    SendMessageW(box, WM_SETREDRAW, TRUE, 0);
    InvalidateRect(box, nullptr, TRUE);
}

// The place `to` counts in the list without the moved row: in A B C D, from 1 to 3 first leaves A
// C D and then gives A C D B.
void TForm1::entrymoved(app::Side side, std::size_t from, std::size_t to, int selected) {
    HWND box = control(side == app::Side::films ? ListBox1 : ListBox2);
    // The text must be read before its row is deleted. It is the row as shown, marks included, so
    // it goes back without being marked again.
    std::wstring text(static_cast<std::size_t>(SendMessageW(box, LB_GETTEXTLEN, from, 0)), L'\0');
    SendMessageW(box, LB_GETTEXT, from, reinterpret_cast<LPARAM>(text.data()));
    SendMessageW(box, WM_SETREDRAW, FALSE, 0);
    SendMessageW(box, LB_DELETESTRING, from, 0);
    SendMessageW(box, LB_INSERTSTRING, to, reinterpret_cast<LPARAM>(text.c_str()));
    SendMessageW(box, LB_SETCURSEL, static_cast<WPARAM>(selected), 0);
    SendMessageW(box, WM_SETREDRAW, TRUE, 0);
    InvalidateRect(box, nullptr, TRUE);
}

void TForm1::caption(std::u16string_view text) {
    SetWindowTextW(hwnd_, wstr(text).c_str());
}

void TForm1::folderlabel(std::u16string_view caption) {
    HWND label = control(Label1);
    SetWindowTextW(label, wstr(app::shown(caption)).c_str());
    // The label's size may follow its text, so it is placed only after the new text is set.
    layout_.apply(hwnd_, label);
}

void TForm1::foldertext(std::u16string_view text) {
    const Guard guard(programsets_);
    SetWindowTextW(control(ComboBox1), wstr(text).c_str());
}

// Emptying the box and selecting an entry both change its edit field as well, so programsets_
// stays set over the whole refill.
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

// Shows a completion with its added part selected, so that the next typed character replaces it:
// "C:\Films" with selstart 5 selects "lms". The entry is selected first, because that writes the
// entry's text into the edit field and would undo the text and selection set below.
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
    form2_.setlabels({{TForm2::Label1, wstr(app::shown(question.label1))},
                      {TForm2::Label3, wstr(app::shown(question.label3))}});
    const bool yes = dialogs_.confirm(form2_, hwnd_) == TForm2::yes;
    // The tick is read back after a no as well as a yes, so the caller gets its state with either
    // answer.
    question.checkboxticked = SendMessageW(check, BM_GETCHECK, 0, 0) == BST_CHECKED;
    return yes;
}

void TForm1::error(std::u16string_view text, const app::RenameFailure&) {
    dialogs_.error(hwnd_, app::shown(text, true));
}

std::optional<std::u16string> TForm1::pickfolder() { return dialogs_.pickfolder(hwnd_); }

// The plan goes in before the dialog is shown, since setplan() also sizes the window to its rows.
bool TForm1::showplan(const app::PlanShown& plan) {
    planwindow_.setplan(plan);
    return dialogs_.showplan(planwindow_, hwnd_) == PlanWindow::yes;
}

bool TForm1::confirm(std::u16string_view text) {
    // Its names are shown() already; its own lines stay.
    undoquestion_.setlabel(UndoQuestion::Label1, wstr(app::shown(text, true)));
    return dialogs_.confirmundo(undoquestion_, hwnd_) == UndoQuestion::yes;
}


}  // namespace win32
