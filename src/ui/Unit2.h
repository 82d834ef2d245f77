// The question before a rename: which file gets which name, yes or no.
#pragma once

#include <QDialog>

class QCheckBox;
class QLabel;
class QPushButton;

class TForm2 : public QDialog {
    Q_OBJECT
public:
    // The results the buttons close with; the close box means no as well.
    enum Result { yes = 1, no = 2 };

    explicit TForm2(QWidget* parent = nullptr);

    QPushButton* Button1;
    QPushButton* Button2;
    QCheckBox* CheckBox1;
    QLabel* Label1;  // the file to rename; the error message reads it back
    QLabel* Label2;
    QLabel* Label3;  // its new name followed by " ?"

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
};
