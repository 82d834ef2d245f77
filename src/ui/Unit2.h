// The question before a rename: which file gets which name, yes or no.
#pragma once

#include "ui/questiondialog.h"

class QCheckBox;
class QLabel;
class QPushButton;

class TForm2 : public QuestionDialog {
    Q_OBJECT
public:
    explicit TForm2(QWidget* parent = nullptr);

    QPushButton* Button1;
    QPushButton* Button2;
    QCheckBox* CheckBox1;
    QLabel* Label1;  // the file to rename; the error message reads it back
    QLabel* Label2;
    QLabel* Label3;  // its new name followed by " ?"
};
