// The question before an undo: give the files of the last renames their
// former names, yes or no.
#pragma once

#include "ui/questiondialog.h"

class QLabel;
class QPushButton;

class UndoQuestion : public QuestionDialog {
    Q_OBJECT
public:
    explicit UndoQuestion(QWidget* parent = nullptr);

    QPushButton* Button1;  // yes
    QPushButton* Button2;  // no
    QLabel* Label1;        // the question and the folder
};
