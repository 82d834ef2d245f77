/*
 * Builds the undo question by hand, without a form description: two answer buttons and a label,
 * each at its design position.
 */
#include "ui/Unit3.h"

#include "ui/anchorlayout.h"
#include "ui/fonts.h"

#include <QLabel>
#include <QPushButton>

TForm3::TForm3(QWidget* parent) : QuestionDialog(parent) {
    setObjectName(QStringLiteral("Form3"));
    setWindowTitle(QStringLiteral("Отменить переименование"));

    using A = AnchorLayout;
    Button1 = answerbutton("Button1", QStringLiteral("Да, верни как было"), QRect(112, 104, 129, 49), yes);
    Button2 = answerbutton("Button2", QStringLiteral("Нет, оставь"), QRect(288, 104, 137, 49), no);
    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setFont(namefont(true));
    Label1->setTextFormat(Qt::PlainText);  // a folder's name is shown as it is written
    // The rectangle gives just the position; with totext the layout takes the size from the
    // label's own hint.
    designlayout()->addWidget(Label1, QRect(16, 16, 0, 0), A::Left | A::Top, A::Size::totext);
    watchlabel(Label1);

    Button1->setFocus();
}
