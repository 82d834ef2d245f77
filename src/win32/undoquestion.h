// The question before an undo: give the files of the last renames their
// former names, yes or no.
#pragma once

#include "win32/questiondialog.h"

namespace win32 {

class UndoQuestion : public QuestionDialog {
public:
    // In the order of the form's table.
    enum Id { Button1 = 1001, Button2, Label1 };

    UndoQuestion();

    HWND control(Id id) const { return GetDlgItem(hwnd(), id); }
};

}  // namespace win32
