// The question before a rename: which file gets which name, yes or no.
#pragma once

#include "layout.h"
#include "look.h"

#include <windows.h>

namespace win32 {

class TForm2 {
public:
    // The results the buttons close with; the close box means no as well.
    enum Result { yes = 1, no = 2 };
    enum Id { Button1 = 1001, Button2, CheckBox1, Label1, Label2, Label3 };

    TForm2();
    ~TForm2();
    TForm2(const TForm2&) = delete;
    TForm2& operator=(const TForm2&) = delete;

    HWND hwnd() const { return hwnd_; }
    HWND control(Id id) const { return GetDlgItem(hwnd_, id); }

    // Shows the dialog modally over `owner` until a button or the close box
    // ends it.
    int showmodal(HWND owner);
    // A label's text, and its size following it.
    void setlabel(Id id, const std::wstring& text);

private:
    static LRESULT CALLBACK proc(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam);
    LRESULT handle(UINT msg, WPARAM wparam, LPARAM lparam);
    void scaletodpi();

    HWND hwnd_ = nullptr;
    Fonts fonts_;
    Layout layout_{SIZE{547, 170}};
    int result_ = 0;
    HWND lastfocus_ = nullptr;
};

}  // namespace win32
