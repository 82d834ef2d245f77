#include "Unit3.h"

#include "anchorlayout.h"
#include "fonts.h"

#include <QLabel>
#include <QPushButton>

TForm3::TForm3(QWidget* parent) : QuestionDialog(parent) {
    setObjectName(QStringLiteral("Form3"));
    setWindowTitle(QStringLiteral("Отменить переименование"));

    auto* layout = new AnchorLayout(QSize(547, 170), this);
    layout->setSizeConstraint(QLayout::SetNoConstraint);
    using A = AnchorLayout;
    auto button = [&](const char* name, const QString& text, QRect at) {
        auto* b = new QPushButton(text, this);
        b->setObjectName(QLatin1String(name));
        b->setAutoDefault(false);
        b->setDefault(false);
        layout->addWidget(b, at, A::Left | A::Top);
        return b;
    };
    Button1 = button("Button1", QStringLiteral("Да, верни как было"), QRect(112, 104, 129, 49));
    Button2 = button("Button2", QStringLiteral("Нет, оставь"), QRect(288, 104, 137, 49));
    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setFont(namefont(true));
    Label1->setTextFormat(Qt::PlainText);  // a folder's name is shown as it is written
    layout->addWidget(Label1, QRect(16, 16, 0, 0), A::Left | A::Top, A::Size::totext);
    watchlabel(Label1);

    setFixedSize(547, 170);
    Button1->setFocus();

    connect(Button1, &QPushButton::clicked, this, [this] { done(yes); });
    connect(Button2, &QPushButton::clicked, this, [this] { done(no); });
}
