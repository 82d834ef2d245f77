// The plan window: every rename the run of all pairs would make now, in
// order, the ones that would fail marked; the run starts from it, or it
// closes. As large as its rows need up to the screen's work area, its list
// scrolling beyond that.
#pragma once

#include "ui/questiondialog.h"

#include "app/plan.h"

class ListBox;
class QLabel;
class QPushButton;

class PlanWindow : public QuestionDialog {
    Q_OBJECT
public:
    explicit PlanWindow(QWidget* parent = nullptr);

    // The rows and the heading; the start only when there is something to
    // rename. The list has the focus, so that a key reads and never starts.
    void setplan(const app::PlanShown& plan);

    ListBox* ListBox1;     // the rows
    QPushButton* Button1;  // start the run
    QPushButton* Button2;  // close
    QLabel* Label1;        // the heading
};
