// The plan window: every rename the run of all pairs would make now, in
// order, the ones that would fail marked; the run starts from it, or it
// closes. As large as its rows need up to the monitor's work area, its list
// scrolling beyond that. Hidden between uses, made once.
#pragma once

#include "win32/questiondialog.h"

#include "app/plan.h"

namespace win32 {

class PlanWindow : public QuestionDialog {
public:
    // In the order of the form's table.
    enum Id { ListBox1 = 1101, Button1, Button2, Label1 };

    PlanWindow();

    // The rows and the heading; the start only when there is something to
    // rename. The list has the focus, so that a key reads and never starts.
    void setplan(const app::PlanShown& plan);

    HWND control(Id id) const { return GetDlgItem(hwnd(), id); }
};

}  // namespace win32
