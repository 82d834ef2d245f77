// The lists put in the user's order through the window's own keys and menu,
// and the plan window's rows as the window shows them; the real window's
// drag and the plan window's start are in test_window_x11.py.
#include "fakedialogs.h"
#include "ui/listbox.h"

#include <QAction>
#include <QCheckBox>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTimer>

using namespace testsupport;

class TestOrder : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void altArrowsMoveTheFocusedListsEntry();
    void theMenuTakesOutAndThePlanWindowShowsTheRun();

private:
    std::unique_ptr<WindowFolder> at_;
};

void TestOrder::init() {
    at_ = std::make_unique<WindowFolder>();
}

void TestOrder::cleanup() { at_.reset(); }

void TestOrder::altArrowsMoveTheFocusedListsEntry() {
    at_->open({u"a.avi", u"b.avi", u"c.avi", u"1.srt", u"2.srt", u"3.srt"});
    TForm1& f = at_->w->form1;
    f.ListBox2->setFocus();
    f.ListBox2->setitemindex(2);
    const struct {
        Qt::Key key;
        Qt::KeyboardModifiers with;
        QStringList items;
        int selected;
    } presses[] = {
        {Qt::Key_Up, Qt::AltModifier, {"1.srt", "3.srt", "2.srt"}, 1},
        {Qt::Key_Up, Qt::AltModifier, {"3.srt", "1.srt", "2.srt"}, 0},
        {Qt::Key_Up, Qt::AltModifier, {"3.srt", "1.srt", "2.srt"}, 0},  // at the top
        {Qt::Key_Down, Qt::NoModifier, {"3.srt", "1.srt", "2.srt"}, 1},  // no Alt: the selection alone
        {Qt::Key_Down, Qt::AltModifier, {"3.srt", "2.srt", "1.srt"}, 2},
        {Qt::Key_Down, Qt::AltModifier, {"3.srt", "2.srt", "1.srt"}, 2},  // at the bottom
    };
    for (const auto& p : presses) {
        QTest::keyClick(f.ListBox2, p.key, p.with);
        QCOMPARE(at_->w->subtitles(), p.items);
        QCOMPARE(f.ListBox2->itemindex(), p.selected);
        QCOMPARE(f.window().subtitles().selected, p.selected);
    }
    QCOMPARE(at_->w->films(), QStringList({"a.avi", "b.avi", "c.avi"}));
    // The run pairs them as they stand.
    at_->w->dialogs.whileopen = [](TForm2& form) { form.CheckBox1->setChecked(true); };
    QTest::mouseClick(f.Button2, Qt::LeftButton);
    QVERIFY(fs::exists("a.srt") && fs::exists("b.srt") && fs::exists("c.srt"));
    QCOMPARE(f.windowTitle(), QString("Велмора — переименовано 3 из 3"));
}

void TestOrder::theMenuTakesOutAndThePlanWindowShowsTheRun() {
    at_->open({u"Alpha.avi", u"Beta.avi", u"Beta.mkv", u"1.srt", u"2.srt", u"3.srt", u"4.srt"});
    TForm1& f = at_->w->form1;
    // "Убрать из списка" from the menu of the subtitle list.
    f.ListBox2->setitemindex(3);
    QTimer::singleShot(0, &f, [&f] {
        f.takeoutitem->trigger();
        f.PopupMenu1->close();
    });
    emit f.ListBox2->customContextMenuRequested(QPoint(10, 10));
    QCOMPARE(at_->w->subtitles(), QStringList({"1.srt", "2.srt", "3.srt"}));
    QCOMPARE(f.ListBox2->itemindex(), 2);
    QVERIFY(fs::exists("4.srt"));
    QCOMPARE(f.planitem->text(), QString("Что будет переименовано…\tF9"));

    // F9: the rows, the taken name marked; closed, nothing happens.
    QTest::keyClick(f.ListBox1, Qt::Key_F9);
    const QStringList rows{"1.srt → Alpha.srt", "2.srt → Beta.srt", "3.srt → Beta.srt: не выйдет, Beta.srt уже есть"};
    QCOMPARE(at_->w->dialogs.plans, QList<QStringList>{rows});
    QVERIFY(fs::exists("1.srt"));
    // Started, it renames up to the mark and asks nothing.
    at_->w->dialogs.planstart = true;
    QTest::keyClick(f.ListBox1, Qt::Key_F9);
    QCOMPARE(at_->w->dialogs.plans.size(), 2);
    QVERIFY(at_->w->dialogs.questions.isEmpty());
    QVERIFY(fs::exists("Alpha.srt") && fs::exists("Beta.srt") && fs::exists("3.srt"));
    QCOMPARE(at_->w->dialogs.errors.size(), 1);
    QCOMPARE(f.windowTitle(), QString("Велмора — 2 из 3, дальше ошибка"));
}

QTEST_MAIN(TestOrder)
#include "tst_order.moc"
