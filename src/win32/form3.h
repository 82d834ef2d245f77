// The question before an undo: give the files of the last renames their
// former names, yes or no.
#pragma once

#include "win32/questiondialog.h"

namespace win32 {

class TForm3 : public QuestionDialog {
public:
    enum Id { Button1 = 1001, Button2, Label1 };

    TForm3();

    HWND control(Id id) const { return GetDlgItem(hwnd(), id); }
};

}  // namespace win32
