#include "ui/Unit2.h"

#include "ui/anchorlayout.h"
#include "ui/fonts.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>

TForm2::TForm2(QWidget* parent) : QuestionDialog(parent) {
    setObjectName(QStringLiteral("Form2"));
    setWindowTitle(QStringLiteral("Переименовать"));

    AnchorLayout* layout = designlayout();
    using A = AnchorLayout;
    auto label = [&](const char* name, const QString& text, QPoint at, const QFont& font) {
        auto* l = new QLabel(text, this);
        l->setObjectName(QLatin1String(name));
        l->setFont(font);
        l->setTextFormat(Qt::PlainText);
        layout->addWidget(l, QRect(at, QSize()), A::Left | A::Top, A::Size::totext);
        return l;
    };

    // Created in tab order.
    Button1 = answerbutton("Button1", QStringLiteral("Да, давай уже"), QRect(112, 104, 129, 49), yes);
    Button2 = answerbutton("Button2", QStringLiteral("Стоп, тут чёто не то"), QRect(288, 104, 137, 49), no);
    CheckBox1 = new QCheckBox(QStringLiteral("ДА для всех"), this);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    layout->addWidget(CheckBox1, QRect(16, 112, 89, 33), A::Left | A::Top);
    Label1 = label("Label1", QStringLiteral("Label1"), QPoint(16, 16), namefont(true));
    Label2 = label("Label2", QStringLiteral("в"), QPoint(16, 40), windowfont());
    Label3 = label("Label3", QStringLiteral("Label3"), QPoint(16, 64), namefont(true));
    watchlabel(Label1);
    watchlabel(Label3);

    Button1->setFocus();
}
