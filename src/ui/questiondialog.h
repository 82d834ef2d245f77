// What the program's questions share: two buttons that close with yes or no,
// neither of them the default; Escape answers nothing, the close box says no,
// Enter pressed while the question is open presses the focused button. A
// label's line too wide for the dialog is shortened in its middle, and the
// whole text shows in a tooltip.
#pragma once

#include "ui/heldkey.h"

#include <QDialog>

class AnchorLayout;
class QLabel;
class QPushButton;

class QuestionDialog : public QDialog {
    Q_OBJECT
public:
    // The results the buttons close with; the close box means no as well.
    enum Result { yes = 1, no = 2 };

    explicit QuestionDialog(QWidget* parent = nullptr);

    // Sets a watched label's text, each line shortened in its middle to the
    // dialog's width; the whole text becomes its tooltip when anything was cut.
    void setlabeltext(QLabel* label, const QString& text);

protected:
    // The questions' fixed 547 x 170 client area, laid out at design places.
    AnchorLayout* designlayout() const { return layout_; }
    // A button at its design place that closes the question with `result`;
    // never the default, so Enter presses whichever button has the focus.
    QPushButton* answerbutton(const char* name, const QString& text, QRect at, Result result);
    // A label whose text may not fit.
    void watchlabel(QLabel* label);

    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    AnchorLayout* layout_;
    HeldKey enter_{Qt::Key_Return};
};
