// The confirmation dialog: layout, results and keys.
#include "patience.h"
#include "ui/Unit2.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QStyleOption>
#include <QTest>

// Each test builds a dialog of its own, so there is no init. The numbers compared with result()
// are 1 for yes and 2 for no.
class TestForm2 : public QObject {
    Q_OBJECT
private slots:
    void controls_data();
    void controls();
    void dialog();
    void buttonsAndCloseBox_data();
    void buttonsAndCloseBox();
    void escapeDoesNotClose();
    void enterPressesOnlyAFocusedButton();
    void focusComesBack();
    void aQuestionGrowsForLongNamesAndShortensOnlyBeyondTheWorkArea();
};

void TestForm2::controls_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("geometry");
    QTest::addColumn<QString>("text");
    QTest::newRow("Button1") << "Button1" << QRect(112, 104, 129, 49) << "Да, давай уже";
    QTest::newRow("Button2") << "Button2" << QRect(288, 104, 137, 49) << "Стоп, тут чёто не то";
    QTest::newRow("CheckBox1") << "CheckBox1" << QRect(16, 112, 89, 33) << "ДА для всех";
    // The labels' rectangles stay empty, because a label's size follows its text and font;
    // controls compares it with the size hint instead.
    QTest::newRow("Label1") << "Label1" << QRect() << "Label1";
    QTest::newRow("Label2") << "Label2" << QRect() << "в";
    QTest::newRow("Label3") << "Label3" << QRect() << "Label3";
}

void TestForm2::controls() {
    QFETCH(QString, name);
    QFETCH(QRect, geometry);
    QFETCH(QString, text);
    TForm2 form;
    form.show();
    auto* widget = form.findChild<QWidget*>(name);
    QVERIFY(widget);
    // Tells the labels from the buttons and the check box, which share QAbstractButton and have a
    // fixed rectangle.
    if (auto* label = qobject_cast<QLabel*>(widget)) {
        QCOMPARE(label->text(), text);
        QCOMPARE(label->size(), label->sizeHint());  // sized to its text
    } else {
        QCOMPARE(widget->geometry(), geometry);
        QCOMPARE(qobject_cast<QAbstractButton*>(widget)->text(), text);
    }
}

void TestForm2::dialog() {
    TForm2 form;
    QCOMPARE(form.windowTitle(), QString("Переименовать"));
    QVERIFY(!form.isVisible());
    QVERIFY(!form.CheckBox1->isChecked());
    QVERIFY(!form.CheckBox1->isHidden());
    // A default button would be pressed by Enter even while another control has the focus.
    QVERIFY(!form.Button1->isDefault() && !form.Button2->isDefault());
    form.show();
    QCOMPARE(form.size(), QSize(547, 170));
    // Equal limits mean that the user cannot resize the dialog; only the program changes its
    // width.
    QCOMPARE(form.minimumSize(), form.maximumSize());
    QCOMPARE(form.Label1->pos(), QPoint(16, 16));
    QCOMPARE(form.Label2->pos(), QPoint(16, 40));
    QCOMPARE(form.Label3->pos(), QPoint(16, 64));
}

void TestForm2::buttonsAndCloseBox_data() {
    QTest::addColumn<int>("how");
    QTest::addColumn<int>("result");
    QTest::newRow("Button1 is yes") << 1 << 1;
    QTest::newRow("Button2 is no") << 2 << 2;
    // The close box has to give the same 2 as Button2, so that closing the window never counts as
    // a yes.
    QTest::newRow("the close box is no") << 3 << 2;
}

void TestForm2::buttonsAndCloseBox() {
    QFETCH(int, how);
    QFETCH(int, result);
    TForm2 form;
    // open shows the dialog and returns at once, where exec would block before the test could
    // click.
    form.open();
    if (how == 1)
        QTest::mouseClick(form.Button1, Qt::LeftButton);
    else if (how == 2)
        QTest::mouseClick(form.Button2, Qt::LeftButton);
    else
        form.close();
    QVERIFY(!form.isVisible());
    QCOMPARE(form.result(), result);
}

void TestForm2::escapeDoesNotClose() {
    TForm2 form;
    form.open();
    // QDialog by itself rejects and hides on Escape, so the form has to keep this key from it.
    QTest::keyClick(&form, Qt::Key_Escape);
    QVERIFY(form.isVisible());
}

void TestForm2::enterPressesOnlyAFocusedButton() {
    TForm2 form;
    form.open();
    QVERIFY(QTest::qWaitForWindowActive(&form, patience));
    form.CheckBox1->setFocus();
    // Return on the check box may neither close the dialog nor tick the box, which would say yes
    // to more than one question.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QVERIFY(form.isVisible());
    QVERIFY(!form.CheckBox1->isChecked());
    // The same key now does press, because the focus is on a button, and the result is that
    // button's.
    form.Button2->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QVERIFY(!form.isVisible());
    QCOMPARE(form.result(), 2);
}

void TestForm2::focusComesBack() {
    TForm2 form;
    form.open();
    QVERIFY(QTest::qWaitForWindowActive(&form, patience));
    QCOMPARE(QApplication::focusWidget(), form.Button1);  // the first time
    form.Button2->setFocus();
    // The click closes the dialog but leaves Button2 as the control that had the focus last.
    QTest::mouseClick(form.Button2, Qt::LeftButton);
    // The same object is opened again, as the focus is remembered in the form and a new one would
    // start at Button1.
    form.open();
    QVERIFY(QTest::qWaitForWindowActive(&form, patience));
    QCOMPARE(QApplication::focusWidget(), form.Button2);  // then the last one
    // ... with its focus frame drawn, so that one can see what Enter presses.
    QStyleOptionButton option;
    option.initFrom(form.Button2);
    QVERIFY(option.state & QStyle::State_HasFocus);
    // Many styles draw the frame only when this flag is set as well, so the focus alone would not
    // be visible.
    QVERIFY(option.state & QStyle::State_KeyboardFocusChange);
}

// The question grows wider to show both names whole, up to the screen's
// work area; only a name wider than that is shortened, keeping its start,
// its episode's number and its extension, and shows whole in a tooltip.
void TestForm2::aQuestionGrowsForLongNamesAndShortensOnlyBeyondTheWorkArea() {
    TForm2 form;
    // Shown first, because the frame's size is known only for a window on screen.
    form.show();
    // The work area, less the window's frame.
    const int most = form.screen()->availableGeometry().width() - (form.frameGeometry().width() - form.width());
    const QString sub = "[Erai-raws] Hitoribocchi no Marumaru Seikatsu - 05 [1080p CR WEB-DL AVC AAC][MultiSub][ABCD1234].rus.srt";
    const QString film = "[Erai-raws] Hitoribocchi no Marumaru Seikatsu - 05 [1080p CR WEB-DL AVC AAC][MultiSub][ABCD1234].srt ?";
    // Both texts are given in one call, so that the width can be chosen for the longer of the two.
    form.setlabeltexts({{form.Label1, sub}, {form.Label3, film}});
    QCOMPARE(form.Label1->text(), sub);
    QCOMPARE(form.Label3->text(), film);
    QVERIFY(form.Label1->toolTip().isEmpty() && form.Label3->toolTip().isEmpty());
    // Wider than the design's 547 but within the limit, so the growth went as far as the names
    // need.
    QVERIFY2(form.width() > 547 && form.width() <= most, qPrintable(QString::number(form.width())));
    QCOMPARE(form.height(), 170);
    // The form has its new width at once, while the labels may be laid out only with later events.
    QTRY_VERIFY_WITH_TIMEOUT(form.Label3->geometry().right() < form.width(), patience);
    QVERIFY(form.Label1->geometry().right() < form.width());

    // Wider than the work area: as wide as that, the name shortened.
    const QString huge = "[Erai-raws] Hitoribocchi " + QString(300, QChar('x')) + " - 05 [1080p CR WEB-DL AVC AAC]"
                         "[MultiSub].srt ?";
    // The 300 letters make the name wider than the screen, and they stand before the number, so
    // the cut has to fall inside them.
    form.setlabeltexts({{form.Label1, sub}, {form.Label3, huge}});
    QCOMPARE(form.width(), most);
    const QString shown = form.Label3->text();
    // The ellipsis stands directly before "- 05": the end of the long run and the space after it
    // are gone, and the number and the ending are kept.
    QVERIFY2(shown.startsWith("[Erai-raws] Hitoribocchi xx") && shown.contains(QString(QChar(0x2026)) + "- 05") &&
                 shown.endsWith(".srt ?"),
             qPrintable(shown));
    QCOMPARE(form.Label3->toolTip(), huge);
    // Only the name that is too wide is cut; the other one stays whole in the same question.
    QCOMPARE(form.Label1->text(), sub);
    QTRY_VERIFY_WITH_TIMEOUT(form.Label3->geometry().right() < form.width(), patience);

    // Names that fit the design: its size again, no tooltip.
    form.setlabeltexts({{form.Label1, "film.srt"}, {form.Label3, "Film.srt ?"}});
    // The dialog is used again for the next question, so a shortened name, its tooltip and the
    // extra width must not carry over.
    QCOMPARE(form.Label3->text(), QString("Film.srt ?"));
    QVERIFY(form.Label3->toolTip().isEmpty());
    QCOMPARE(form.size(), QSize(547, 170));
}

QTEST_MAIN(TestForm2)
#include "tst_form2.moc"
