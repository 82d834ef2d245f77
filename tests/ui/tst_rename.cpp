// The rename commands reached through the window's own controls and its
// dialog, on real folders; what the commands decide is tested on app::Window.
#include "ui/convert.h"
#include "fakedialogs.h"
#include "ui/listbox.h"

#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

using namespace testsupport;

// Opens a folder of small files in a window, gives a rename command by click, key or direct call,
// and compares what is then on disk, in the two lists and in the questions and errors recorded by
// the fake dialogs. The fakes answer at once, so a command has finished when the click returns. A
// file made by open holds its own name as text, so its content tells which file ended up under a
// new name.
class TestRename : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void selectedPair();
    void selectedPairBothDirections_data();
    void selectedPairBothDirections();
    void theLastEntryGoingSelectsTheOneAbove();
    void aHeldEnterPressesTheButtonOnce();
    void anExistingTargetFailsAndLeavesBothFiles();
    void allPairsAskEachWithTheBoxShown();
    void tickingTheBoxLetsTheRestThrough();

private:
    std::unique_ptr<WindowFolder> at_;
};

void TestRename::init() {
    at_ = std::make_unique<WindowFolder>();
}

// Destroys the old folder and window before the next init builds new ones; the assignment in init
// alone would build the new ones first and drop the old afterwards.
void TestRename::cleanup() { at_.reset(); }

void TestRename::selectedPair() {
    at_->open({u"A.avi", u"B.avi", u"x.srt", u"y.srt"});
    TForm1& f = at_->w->form1;
    // Only the film's selection is moved, so the pair is B.avi with x.srt, entries of different
    // rows. This shows that the two selections are used and not one row number for both.
    f.ListBox1->setitemindex(1);
    QTest::mouseClick(f.Button1, Qt::LeftButton);
    QCOMPARE(at_->w->dialogs.questions.size(), 1);
    QCOMPARE(at_->w->dialogs.questions[0].label1, QString("x.srt"));
    QCOMPARE(at_->w->dialogs.questions[0].label3, QString("B.srt ?"));
    // A single pair has no further questions to skip, so the box is not offered.
    QVERIFY(!at_->w->dialogs.questions[0].checkboxshown);
    QCOMPARE(readfile("B.srt"), "x.srt");
    QVERIFY(!fs::exists("x.srt"));
    QCOMPARE(at_->w->films(), QStringList{"A.avi"});
    QCOMPARE(at_->w->subtitles(), QStringList{"y.srt"});
    // The film taken away was the last row, 1, so the selection steps up to 0. The subtitle taken
    // away was row 0, and y.srt moved up into its place.
    QCOMPARE(f.ListBox1->itemindex(), 0);
    QCOMPARE(f.ListBox2->itemindex(), 0);
    QVERIFY(at_->w->dialogs.errors.isEmpty());
}

void TestRename::selectedPairBothDirections_data() {
    QTest::addColumn<bool>("subsasfilm");
    QTest::addColumn<QString>("subtitle");
    QTest::addColumn<QStringList>("after");
    QTest::newRow("the subtitle and its index take the film's name")
        << true << "B.sub" << QStringList{"A.avi", "A.idx", "A.sub"};
    QTest::newRow("a .sup is no .SUB: the index stays") << true << "B.sup" << QStringList{"A.avi", "A.sup", "B.idx"};
    QTest::newRow("the film takes the subtitle's name, the index stays")
        << false << "B.sub" << QStringList{"B.avi", "B.idx", "B.sub"};
}

void TestRename::selectedPairBothDirections() {
    QFETCH(bool, subsasfilm);
    QFETCH(QString, subtitle);
    QFETCH(QStringList, after);
    at_->open({u"A.avi", us(subtitle), u"B.idx"});
    // RadioButton2 is the direction in which the film takes the subtitle's name. With subsasfilm
    // false, A.avi becomes B.avi, while B.sub and B.idx are left as they are.
    at_->w->form1.RadioButton2->setChecked(!subsasfilm);
    QTest::mouseClick(at_->w->form1.Button1, Qt::LeftButton);
    QStringList names;
    for (const auto& e : fs::directory_iterator("."))
        names << QString::fromStdU16String(e.path().filename().u16string());
    // directory_iterator promises no order, hence the sort. Comparing the whole folder also
    // catches a file lost or left over.
    names.sort();
    QCOMPARE(names, after);
}

void TestRename::theLastEntryGoingSelectsTheOneAbove() {
    at_->open({u"A.avi", u"B.avi", u"x.srt", u"y.srt"});
    at_->w->form1.ListBox1->setitemindex(1);
    at_->w->form1.ListBox2->setitemindex(1);
    at_->w->form1.dorename();
    QCOMPARE(at_->w->films(), QStringList{"A.avi"});
    QCOMPARE(at_->w->form1.ListBox1->itemindex(), 0);
    QCOMPARE(at_->w->form1.ListBox2->itemindex(), 0);
    // The first call took row 1 of both lists, y.srt becoming B.srt. This one takes the remaining
    // row, x.srt becoming A.srt, and an empty list has the selection -1.
    at_->w->form1.dorename();
    QCOMPARE(at_->w->form1.ListBox1->itemindex(), -1);
    QVERIFY(fs::exists("B.srt") && fs::exists("A.srt"));
}

// Enter on the focused button presses it; the repeats of the held key do not.
void TestRename::aHeldEnterPressesTheButtonOnce() {
    at_->open({u"A.avi", u"B.avi", u"x.srt", u"y.srt"});
    TForm1& f = at_->w->form1;
    f.activateWindow();
    f.Button1->setFocus();
    QTest::keyPress(f.Button1, Qt::Key_Return);
    for (int k = 0; k < 5; ++k) {
        QKeyEvent repeat(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"), true);
        QApplication::sendEvent(&f, &repeat);  // as the button hands on a key it does not take
    }
    QTest::keyRelease(f.Button1, Qt::Key_Return);
    // A repeat that acted would have asked about the next pair too and taken B.avi out of the
    // list.
    QCOMPARE(at_->w->dialogs.questions.size(), 1);
    QCOMPARE(at_->w->films(), QStringList{"B.avi"});
}

void TestRename::anExistingTargetFailsAndLeavesBothFiles() {
    // A.sub exists but is no pair of A.avi's: A.srt took the film.
    at_->open({u"A.avi", u"A.srt", u"C.avi", u"B.sub", u"B.idx"});
    QCOMPARE(at_->w->films(), QStringList{"C.avi"});
    // Written after the window has listed the folder, so the lists know nothing of C.sub and the
    // collision comes to light only at the rename.
    writefile("C.sub", "already here");
    at_->w->form1.dorename();
    QCOMPARE(at_->w->dialogs.errors,
             QStringList{"Не удалось переименовать B.sub. Файл с таким именем (C.sub) уже есть."});
    QCOMPARE(readfile("C.sub"), "already here");
    QCOMPARE(readfile("B.sub"), "B.sub");
    // The index stays with the subtitle that kept its name.
    QCOMPARE(readfile("B.idx"), "B.idx");
    QVERIFY(!fs::exists("C.idx"));
    // Still unmatched on disk, so still in the lists, selected.
    QCOMPARE(at_->w->films(), QStringList{"C.avi"});
    QCOMPARE(at_->w->subtitles(), QStringList{"B.sub"});
    QCOMPARE(at_->w->form1.ListBox1->itemindex(), 0);
    QCOMPARE(at_->w->form1.ListBox2->itemindex(), 0);
}

void TestRename::allPairsAskEachWithTheBoxShown() {
    at_->open({u"a.avi", u"b.avi", u"c.avi", u"1.srt", u"2.sub", u"2.idx"});
    // The box is left ticked and hidden on purpose. A batch has to clear the tick and show the box
    // again: an old tick kept would let the second pair through unasked, giving one question where
    // two are expected.
    at_->w->form2.CheckBox1->setChecked(true);
    at_->w->form2.CheckBox1->setVisible(false);
    QTest::mouseClick(at_->w->form1.Button2, Qt::LeftButton);
    const auto& q = at_->w->dialogs.questions;
    // Three films meet two subtitle entries, as 2.idx goes along with 2.sub and is no entry of its
    // own. That makes two pairs, and c.avi stays in its list.
    QCOMPARE(q.size(), 2);
    QCOMPARE(q[0].label1 + " " + q[0].label3, QString("1.srt a.srt ?"));
    QCOMPARE(q[1].label1 + " " + q[1].label3, QString("2.sub и 2.idx b.sub и b.idx ?"));
    QVERIFY(q[0].checkboxshown && q[1].checkboxshown);
    QVERIFY(fs::exists("a.srt") && fs::exists("b.sub") && fs::exists("b.idx"));
    QCOMPARE(at_->w->films(), QStringList{"c.avi"});
    QCOMPARE(at_->w->subtitles(), QStringList{});
    QCOMPARE(at_->w->form1.ListBox1->itemindex(), 0);
}

void TestRename::tickingTheBoxLetsTheRestThrough() {
    std::vector<std::u16string> files;
    for (int k = 0; k < 10; ++k)
        files.insert(files.end(), {u"f" + std::u16string(1, u'0' + k) + u".avi",
                                   u"s" + std::u16string(1, u'0' + k) + u".srt"});
    at_->open(files);
    // Ticks the box while the first question is open, as a user would. That one answer covers the
    // other nine pairs, so ten renames ask once.
    at_->w->dialogs.whileopen = [](TForm2& form) { form.CheckBox1->setChecked(true); };
    at_->w->form1.batchrename();
    QCOMPARE(at_->w->dialogs.questions.size(), 1);
    for (int k = 0; k < 10; ++k)
        QVERIFY(fs::exists("f" + std::to_string(k) + ".srt"));
    QVERIFY(at_->w->films().isEmpty() && at_->w->subtitles().isEmpty());
    QCOMPARE(at_->w->form1.ListBox1->itemindex(), -1);
}

QTEST_MAIN(TestRename)
#include "tst_rename.moc"
