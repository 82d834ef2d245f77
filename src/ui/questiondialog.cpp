#include "ui/questiondialog.h"

#include "ui/anchorlayout.h"
#include "ui/convert.h"
#include "ui/fonts.h"
#include "ui/formcontrols.h"
#include "ui/windowlook.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QScreen>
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

QuestionDialog::QuestionDialog(const app::forms::Form& form, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint) {
    setObjectName(qs(form.name));
    setWindowTitle(qs(form.caption));
    setFont(windowfont());
    buttonfacebackground(this);
    const QSize client(form.client.w, form.client.h);
    design_ = client;
    auto* layout = new AnchorLayout(client, this);
    layout->setSizeConstraint(QLayout::SetNoConstraint);
    setFixedSize(client);

    makecontrols(form, this, layout);
    QPushButton* first = nullptr;
    for (const app::forms::Control& c : form.controls) {
        if (c.result != app::forms::none) {
            // An answer: closes the question with its result.
            auto* b = formcontrol<QPushButton>(this, c.name);
            const int result = c.result;
            connect(b, &QPushButton::clicked, this, [this, result] { done(result); });
            if (c.result == app::forms::yes && !first)
                first = b;
        }
        if (c.shortened)
            formcontrol<QLabel>(this, c.name)->installEventFilter(this);
    }
    if (first)
        first->setFocus();
}

void QuestionDialog::setlabeltexts(const std::vector<std::pair<QLabel*, QString>>& labels) {
    if (labels.empty())
        return;
    const QFontMetrics metrics(labels.front().first->font());
    // The work area of the screen it shows on, less the frame the window
    // had when it was last shown.
    const QScreen* on = parentWidget() ? parentWidget()->screen() : screen();
    if (!on)
        on = QGuiApplication::primaryScreen();
    const int frame = frameGeometry().width() - geometry().width();
    const int most = on ? on->availableGeometry().width() - frame : design_.width();
    std::vector<std::u16string> texts;
    for (const auto& [label, text] : labels)
        texts.push_back(us(text));
    const app::FittedLabels fitted = app::fitlabels(
        texts, design_.width(), most, labelmargin, [&](std::u16string_view line) { return metrics.horizontalAdvance(qs(line)); });
    setFixedSize(fitted.width, design_.height());
    for (std::size_t k = 0; k < labels.size(); ++k) {
        const QString shown = qs(fitted.texts[k]);
        labels[k].first->setText(shown);
        labels[k].first->setToolTip(shown == labels[k].second ? QString() : labels[k].second);
    }
    if (isVisible())
        centreonscreen(this);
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
                QToolTip::showText(static_cast<QHelpEvent*>(event)->globalPos(), tiptext(whole), label);
            }
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}
