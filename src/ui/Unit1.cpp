// The main window's layout, its refresh and the folder commands; the rename
// commands are in Unit1rename.cpp.
#include "Unit1.h"

#include "anchorlayout.h"
#include "convert.h"
#include "dialogs.h"
#include "fonts.h"
#include "icon.h"
#include "listbox.h"
#include "windowlook.h"

#include "history.h"
#include "listing.h"
#include "startfolder.h"
#include "translit.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>

TForm1::TForm1(TForm2& form2, Dialogs& dialogs, QWidget* parent)
    : QWidget(parent),
      form2_(form2),
      dialogs_(dialogs),
      startarg_(platform::firstarg()),
      exedir_(core::exefolder()) {
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Велмора"));
    setWindowIcon(velmoraicon());
    setFont(windowfont());
    buttonfacebackground(this);

    using A = AnchorLayout;
    auto* layout = new AnchorLayout(QSize(934, 489), this);

    // Under the folder box, so made first.
    Label1 = new QLabel(QStringLiteral("Label1"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setFont(namefont(true));
    Label1->setTextFormat(Qt::PlainText);
    layout->addWidget(Label1, QRect(8, 8, 0, 0), A::Left | A::Top, A::Size::totext);

    auto list = [&](const char* name, QRect at, A::Anchors anchors) {
        auto* l = new ListBox(this);
        l->setObjectName(QLatin1String(name));
        l->setFont(namefont());
        l->setscrollwidth(700);
        layout->addWidget(l, at, anchors);
        return l;
    };
    auto button = [&](const char* name, const QString& text, QRect at) {
        auto* b = new QPushButton(text, this);
        b->setObjectName(QLatin1String(name));
        b->setAutoDefault(false);
        layout->addWidget(b, at, A::Bottom);
        return b;
    };
    auto radio = [&](const char* name, const QString& text, QRect at) {
        auto* r = new QRadioButton(text, this);
        r->setObjectName(QLatin1String(name));
        layout->addWidget(r, at, A::Left | A::Top);
        return r;
    };

    // In tab order.
    ListBox1 = list("ListBox1", QRect(9, 64, 456, 361), A::Left | A::Top | A::Right | A::Bottom);
    ListBox2 = list("ListBox2", QRect(468, 64, 453, 361), A::Top | A::Right | A::Bottom);
    Button1 = button("Button1", QStringLiteral("Переименовать выделенные"), QRect(21, 440, 169, 49));
    Button2 = button("Button2", QStringLiteral("Переименовать все в этом порядке"), QRect(210, 440, 209, 49));
    Button3 = button("Button3", QStringLiteral("Сменить каталог"), QRect(759, 440, 162, 49));
    RadioButton1 = radio("RadioButton1", QStringLiteral("Сабы как фильм"), QRect(472, 32, 113, 25));
    RadioButton2 = radio("RadioButton2", QStringLiteral("Фильм как сабы"), QRect(8, 32, 129, 25));
    Button4 = button("Button4", QStringLiteral("Перечитать"), QRect(544, 440, 193, 49));
    ComboBox1 = new QComboBox(this);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    ComboBox1->setEditable(true);
    ComboBox1->setInsertPolicy(QComboBox::NoInsert);
    ComboBox1->setCompleter(nullptr);  // completes as the program says, in completefolder
    ComboBox1->setFont(namefont());
    layout->addWidget(ComboBox1, QRect(8, 8, 913, 22), A::Left | A::Top | A::Right | A::Bottom,
                      A::Size::keepheight);

    const QList<QWidget*> taborder = {ListBox1, ListBox2, Button1, Button2, Button3,
                                      RadioButton1, RadioButton2, Button4, ComboBox1};
    for (qsizetype i = 1; i < taborder.size(); ++i)
        setTabOrder(taborder[i - 1], taborder[i]);

    // Only the ticked radio button is a tab stop.
    auto tabstops = [this] {
        RadioButton1->setFocusPolicy(RadioButton1->isChecked() ? Qt::StrongFocus : Qt::ClickFocus);
        RadioButton2->setFocusPolicy(RadioButton2->isChecked() ? Qt::StrongFocus : Qt::ClickFocus);
    };
    RadioButton1->setChecked(true);
    tabstops();
    connect(RadioButton1, &QRadioButton::toggled, this, tabstops);

    connect(Button1, &QPushButton::clicked, this, [this] { dorename(); });
    connect(Button2, &QPushButton::clicked, this, [this] { batchrename(); });
    connect(Button3, &QPushButton::clicked, this, [this] { chdirr(); });
    connect(Button4, &QPushButton::clicked, this, [this] { readdir(Button4); });
    // Only the user's edits and choices are changes; the program's own
    // setting of the text or the list raises none.
    connect(ComboBox1, &QComboBox::activated, this, [this] { trychangedir(); });
    connect(ComboBox1->lineEdit(), &QLineEdit::textEdited, this,
            [this](const QString& text) { completefolder(text); });
    ComboBox1->lineEdit()->installEventFilter(this);
}

void TForm1::setstart(std::u16string arg, std::u16string exedir) {
    startarg_ = std::move(arg);
    exedir_ = std::move(exedir);
}

void TForm1::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (event->spontaneous())
        return;  // back from the taskbar: no new start
    centreonscreen(this);
    readdir(this);
}

void TForm1::readdir(QObject* sender) {
    if (sender != Button3 && sender != Button4 && sender != ComboBox1)
        startfolder();

    Label1->setText(QLatin1Char('[') + qs(platform::getcurdir()) + QLatin1Char(']'));
    const core::FolderLists lists = core::readfolder();
    auto fill = [](ListBox* box, const std::vector<std::u16string>& names) {
        QStringList items;
        items.reserve(static_cast<qsizetype>(names.size()));
        for (const auto& name : names)
            items.append(qs(name));
        box->setitems(items);
        box->setitemindex(0);
    };
    fill(ListBox1, lists.films);
    fill(ListBox2, lists.subtitles);
}

void TForm1::startfolder() {
    const core::FolderBox box = core::startfolder(startarg_, exedir_, historyfile_);
    ComboBox1->clear();
    for (const auto& folder : box.list)
        ComboBox1->addItem(qs(folder));
    ComboBox1->setEditText(qs(box.text));
}

void TForm1::trychangedir() {
    if (platform::setcurdir(us(ComboBox1->currentText())) == platform::success)
        readdir(ComboBox1);
}

void TForm1::keyPressEvent(QKeyEvent* event) {
    // Enter presses the button that has the focus, as Space does.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        if (auto* b = qobject_cast<QPushButton*>(focusWidget())) {
            b->click();
            return;
        }
    }
    QWidget::keyPressEvent(event);
}

bool TForm1::eventFilter(QObject* watched, QEvent* event) {
    if (watched == ComboBox1->lineEdit() && event->type() == QEvent::KeyPress) {
        const QString text = static_cast<QKeyEvent*>(event)->text();
        typing_ = !text.isEmpty() && text.front().isPrint();
    }
    return QWidget::eventFilter(watched, event);
}

void TForm1::completefolder(const QString& typed) {
    // Completes a character typed at the end; deleting, pasting or typing in
    // the middle never completes.
    QLineEdit* edit = ComboBox1->lineEdit();
    const bool typedatend = typing_ && edit->cursorPosition() == typed.size();
    typing_ = false;
    if (typedatend && !typed.isEmpty()) {
        for (int i = 0; i < ComboBox1->count(); ++i) {
            const QString entry = ComboBox1->itemText(i);
            if (!entry.startsWith(typed, Qt::CaseInsensitive))
                continue;
            if (ComboBox1->currentIndex() != i)
                ComboBox1->setCurrentIndex(i);
            edit->setText(entry);
            edit->setSelection(static_cast<int>(typed.size()), static_cast<int>(entry.size() - typed.size()));
            break;
        }
    }
    trychangedir();
}

void TForm1::chdirr() {
    const QString chosen = dialogs_.pickfolder(this);
    if (chosen.isEmpty())
        return;
    // A folder that cannot be entered changes nothing, as for a typed one.
    if (platform::setcurdir(us(chosen)) != platform::success)
        return;
    const QString shown = qs(core::translit(us(chosen)));
    const bool isnew = ComboBox1->findText(shown, Qt::MatchExactly | Qt::MatchCaseSensitive) < 0;
    if (isnew)
        ComboBox1->addItem(shown);
    ComboBox1->setEditText(shown);
    readdir(Button3);
    if (isnew)
        core::addtohistory(historyfile_, us(shown));
}
