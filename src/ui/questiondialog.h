// What the program's questions share: two buttons that close with yes or no,
// neither of them the default; Escape answers nothing, the close box says no,
// Enter pressed while the question is open presses the focused button. A
// label's line too wide for the dialog is shortened in its middle, and the
// whole text shows in a tooltip.
#pragma once

#include "ui/heldkey.h"

#include "app/forms.h"

#include <QDialog>

class AnchorLayout;
class QLabel;
class QPushButton;

class QuestionDialog : public QDialog {
    Q_OBJECT
public:
    // The results the buttons close with; the close box means no as well.
    enum Result { yes = app::forms::yes, no = app::forms::no };

    // The dialog and its controls as `form` describes them; the yes button
    // has the focus at first.
    explicit QuestionDialog(const app::forms::Form& form, QWidget* parent = nullptr);

    // Sets a watched label's text, each line shortened in its middle to the
    // dialog's width; the whole text becomes its tooltip when anything was cut.
    void setlabeltext(QLabel* label, const QString& text);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    HeldKey enter_{Qt::Key_Return};
};
