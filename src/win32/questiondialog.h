// What the program's questions share: a fixed dialog on the button face,
// two buttons that close it with yes and no, neither of them the default;
// Escape answers nothing, the close box says no, Enter presses only the
// focused button, and only a press made while the question is open. The
// dialog grows wider, up to its monitor's work area, to show its labels
// whole; a line wider than that is shortened, its whole text in a tooltip.
// Hidden between questions, made once.
#pragma once

#include "win32/layout.h"
#include "win32/look.h"

#include <windows.h>

#include <string>
#include <utility>
#include <vector>

namespace win32 {

class QuestionDialog {
public:
    // The results the buttons close with; the close box means no as well.
    enum Result { yes = app::forms::yes, no = app::forms::no };

    virtual ~QuestionDialog();
    QuestionDialog(const QuestionDialog&) = delete;
    QuestionDialog& operator=(const QuestionDialog&) = delete;

    HWND hwnd() const { return hwnd_; }

    // Shows the dialog modally over `owner` until a button or the close box
    // ends it.
    int showmodal(HWND owner);
    // The labels' texts, all in the names' font: the dialog takes the width
    // that shows them whole, from its design's up to the work area, each
    // line wider than that shortened, and the labels' sizes follow; a
    // label's whole text is its tooltip when anything of it was cut, else it
    // has none.
    void setlabels(const std::vector<std::pair<int, std::wstring>>& labels);
    void setlabel(int id, const std::wstring& text) { setlabels({{id, text}}); }
    HWND tooltip() const { return tooltip_; }
    // The client area in design pixels, at least the form's own.
    void setclientsize(int width, int height);
    // The control that has the focus when the dialog shows, rather than
    // the one that had it last or the yes button.
    void setfirstfocus(int id) { firstfocus_ = id; }

protected:
    // The dialog of window class `classname` as `form` describes it, its
    // controls' ids from `firstid` on.
    QuestionDialog(const wchar_t* classname, const app::forms::Form& form, int firstid);
    // Places a control anew, a label whose text changed.
    void placecontrol(int id) { layout_.apply(hwnd_, GetDlgItem(hwnd_, id)); }

private:
    static LRESULT CALLBACK proc(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam);
    LRESULT handle(UINT msg, WPARAM wparam, LPARAM lparam);
    void scaletodpi();

    const app::forms::Form& form_;
    int firstid_;
    int yesid_ = 0;
    int noid_ = 0;
    HWND hwnd_ = nullptr;
    HWND tooltip_ = nullptr;
    Fonts fonts_;
    Layout layout_;
    int result_ = 0;
    HWND lastfocus_ = nullptr;
    int clientwidth_;  // in design pixels: the form's, or wider for long names
    int clientheight_;
    int firstfocus_ = 0;
};

}  // namespace win32
