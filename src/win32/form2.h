// The question before a rename: which file gets which name, yes or no.
#pragma once

#include "win32/questiondialog.h"

namespace win32 {

class TForm2 : public QuestionDialog {
public:
    // In the order of the form's table.
    enum Id { Button1 = 1001, Button2, CheckBox1, Label1, Label2, Label3 };

    TForm2();

    HWND control(Id id) const { return GetDlgItem(hwnd(), id); }
};

}  // namespace win32
