#include "ui/questiondialog.h"

#include "ui/anchorlayout.h"
#include "ui/convert.h"
#include "ui/fonts.h"
#include "ui/windowlook.h"

#include <QCloseEvent>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QToolTip>

#include "app/shorten.h"

namespace {

// The labels stand this far from the dialog's left edge, and keep as much
// room from its right one.
constexpr int labelmargin = 16;

}  // namespace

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

void QuestionDialog::setlabeltext(QLabel* label, const QString& text) {
    const QFontMetrics metrics(label->font());
    const int room = width() - 2 * labelmargin;
    const QString shown = qs(app::shortenmiddle(
        us(text), [&](std::u16string_view line) { return metrics.horizontalAdvance(qs(line)) <= room; }));
    label->setText(shown);
    label->setToolTip(shown == text ? QString() : text);
}

void QuestionDialog::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Escape:
        event->accept();  // does not close the dialog
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Only a key that went down while the question is open answers it:
        // the repeats of the Enter that opened it are no answer.
        if (auto* b = qobject_cast<QPushButton*>(focusWidget()); b && !enter_.repeated(event))
            b->click();
        event->accept();
        return;
    default:
        QDialog::keyPressEvent(event);
    }
}

void QuestionDialog::keyReleaseEvent(QKeyEvent* event) {
    enter_.released(event);
    QDialog::keyReleaseEvent(event);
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
            // A shortened text has its whole one as the tooltip; one set
            // without shortening may run past the dialog's edge.
            const bool fits = label->geometry().right() < width() && label->sizeHint().width() <= label->width();
            const QString whole = label->toolTip().isEmpty() && !fits ? label->text() : label->toolTip();
            if (whole.isEmpty()) {
                QToolTip::hideText();
            } else {
                QToolTip::showText(static_cast<QHelpEvent*>(event)->globalPos(), whole, label);
            }
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}
