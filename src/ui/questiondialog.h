// What the program's questions share: two buttons that close with yes or no,
// neither of them the default; Escape answers nothing, the close box says no,
// Enter pressed while the question is open presses the focused button. The
// dialog grows wider, up to the screen's work area, to show its labels
// whole; a line wider than that is shortened, and the whole text shows in a
// tooltip.
#pragma once

#include "ui/heldkey.h"

#include "app/forms.h"

#include <QDialog>

#include <utility>
#include <vector>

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

    // Sets the watched labels' texts, all in the names' font: the dialog
    // takes the width that shows them whole, from its design's up to the
    // work area, each line wider than that shortened; a label's whole text
    // becomes its tooltip when anything of it was cut.
    void setlabeltexts(const std::vector<std::pair<QLabel*, QString>>& labels);
    void setlabeltext(QLabel* label, const QString& text) { setlabeltexts({{label, text}}); }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    HeldKey enter_{Qt::Key_Return};
    QSize design_;  // the client size of the form's table
};
