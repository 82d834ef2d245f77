#include "questiondialog.h"

#include "anchorlayout.h"
#include "fonts.h"
#include "windowlook.h"

#include <QCloseEvent>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QToolTip>

QuestionDialog::QuestionDialog(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      layout_(new AnchorLayout(QSize(547, 170), this)) {
    setFont(windowfont());
    buttonfacebackground(this);
    layout_->setSizeConstraint(QLayout::SetNoConstraint);
    setFixedSize(547, 170);
}

QPushButton* QuestionDialog::answerbutton(const char* name, const QString& text, QRect at, Result result) {
    auto* b = new QPushButton(text, this);
    b->setObjectName(QLatin1String(name));
    b->setAutoDefault(false);
    b->setDefault(false);
    layout_->addWidget(b, at, AnchorLayout::Left | AnchorLayout::Top);
    connect(b, &QPushButton::clicked, this, [this, result] { done(result); });
    return b;
}

void QuestionDialog::watchlabel(QLabel* label) { label->installEventFilter(this); }

void QuestionDialog::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Escape:
        event->accept();  // does not close the dialog
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Only a key that went down while the question is open answers it:
        // the repeats of the Enter that opened it are no answer.
        if (auto* b = qobject_cast<QPushButton*>(focusWidget()); b && !event->isAutoRepeat())
            b->click();
        event->accept();
        return;
    default:
        QDialog::keyPressEvent(event);
    }
}

void QuestionDialog::closeEvent(QCloseEvent* event) {
    event->accept();
    done(no);
}

void QuestionDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (event->spontaneous())
        return;
    centreonscreen(this);
    // The focus comes back to the control that had it, and shows its frame
    // as after a Tab, so that one can see what Enter will press.
    setAttribute(Qt::WA_KeyboardFocusChange);
}

bool QuestionDialog::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        if (auto* label = qobject_cast<QLabel*>(watched)) {
            // A label sized to its text may run past the dialog's edge.
            const bool fits = label->geometry().right() < width() && label->sizeHint().width() <= label->width();
            if (fits) {
                QToolTip::hideText();
            } else {
                QToolTip::showText(static_cast<QHelpEvent*>(event)->globalPos(), label->text(), label);
            }
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}
