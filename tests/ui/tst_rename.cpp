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
    void open(const std::vector<std::u16string>& files);
    std::unique_ptr<TempFolder> dir_;
    std::unique_ptr<Window> w_;
};

void TestRename::init() {
    dir_ = std::make_unique<TempFolder>();
    fs::create_directory("exe");
    fs::create_directory("films");
    fs::current_path("films");
}

void TestRename::cleanup() {
    w_.reset();
    dir_.reset();
}

void TestRename::open(const std::vector<std::u16string>& files) {
    touch(files);
    w_ = std::make_unique<Window>(dir_->u16() + u"/exe/");
    w_->show();
}

void TestRename::selectedPair() {
    open({u"A.avi", u"B.avi", u"x.srt", u"y.srt"});
    TForm1& f = w_->form1;
    f.ListBox1->setitemindex(1);
    QTest::mouseClick(f.Button1, Qt::LeftButton);
    QCOMPARE(w_->dialogs.questions.size(), 1);
    QCOMPARE(w_->dialogs.questions[0].label1, QString("x.srt"));
    QCOMPARE(w_->dialogs.questions[0].label3, QString("B.srt ?"));
    QVERIFY(!w_->dialogs.questions[0].checkboxshown);
    QCOMPARE(readfile("B.srt"), "x.srt");
    QVERIFY(!fs::exists("x.srt"));
    QCOMPARE(w_->films(), QStringList{"A.avi"});
    QCOMPARE(w_->subtitles(), QStringList{"y.srt"});
    QCOMPARE(f.ListBox1->itemindex(), 0);
    QCOMPARE(f.ListBox2->itemindex(), 0);
    QVERIFY(w_->dialogs.errors.isEmpty());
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
    open({u"A.avi", us(subtitle), u"B.idx"});
    w_->form1.RadioButton2->setChecked(!subsasfilm);
    QTest::mouseClick(w_->form1.Button1, Qt::LeftButton);
    QStringList names;
    for (const auto& e : fs::directory_iterator("."))
        names << QString::fromStdU16String(e.path().filename().u16string());
    names.sort();
    QCOMPARE(names, after);
}

void TestRename::theLastEntryGoingSelectsTheOneAbove() {
    open({u"A.avi", u"B.avi", u"x.srt", u"y.srt"});
    w_->form1.ListBox1->setitemindex(1);
    w_->form1.ListBox2->setitemindex(1);
    w_->form1.dorename();
    QCOMPARE(w_->films(), QStringList{"A.avi"});
    QCOMPARE(w_->form1.ListBox1->itemindex(), 0);
    QCOMPARE(w_->form1.ListBox2->itemindex(), 0);
    w_->form1.dorename();
    QCOMPARE(w_->form1.ListBox1->itemindex(), -1);
    QVERIFY(fs::exists("B.srt") && fs::exists("A.srt"));
}

// Enter on the focused button presses it; the repeats of the held key do not.
void TestRename::aHeldEnterPressesTheButtonOnce() {
    open({u"A.avi", u"B.avi", u"x.srt", u"y.srt"});
    TForm1& f = w_->form1;
    f.activateWindow();
    f.Button1->setFocus();
    QTest::keyPress(f.Button1, Qt::Key_Return);
    for (int k = 0; k < 5; ++k) {
        QKeyEvent repeat(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"), true);
        QApplication::sendEvent(&f, &repeat);  // as the button hands on a key it does not take
    }
    QTest::keyRelease(f.Button1, Qt::Key_Return);
    QCOMPARE(w_->dialogs.questions.size(), 1);
    QCOMPARE(w_->films(), QStringList{"B.avi"});
}

void TestRename::anExistingTargetFailsAndLeavesBothFiles() {
    // A.sub exists but is no pair of A.avi's: A.srt took the film.
    open({u"A.avi", u"A.srt", u"C.avi", u"B.sub", u"B.idx"});
    QCOMPARE(w_->films(), QStringList{"C.avi"});
    writefile("C.sub", "already here");
    w_->form1.dorename();
    QCOMPARE(w_->dialogs.errors,
             QStringList{"Не удалось переименовать B.sub. Файл с таким именем (C.sub) уже есть."});
    QCOMPARE(readfile("C.sub"), "already here");
    QCOMPARE(readfile("B.sub"), "B.sub");
    // The index stays with the subtitle that kept its name.
    QCOMPARE(readfile("B.idx"), "B.idx");
    QVERIFY(!fs::exists("C.idx"));
    // Still unmatched on disk, so still in the lists, selected.
    QCOMPARE(w_->films(), QStringList{"C.avi"});
    QCOMPARE(w_->subtitles(), QStringList{"B.sub"});
    QCOMPARE(w_->form1.ListBox1->itemindex(), 0);
    QCOMPARE(w_->form1.ListBox2->itemindex(), 0);
}

void TestRename::allPairsAskEachWithTheBoxShown() {
    open({u"a.avi", u"b.avi", u"c.avi", u"1.srt", u"2.sub", u"2.idx"});
    w_->form2.CheckBox1->setChecked(true);
    w_->form2.CheckBox1->setVisible(false);
    QTest::mouseClick(w_->form1.Button2, Qt::LeftButton);
    const auto& q = w_->dialogs.questions;
    QCOMPARE(q.size(), 2);
    QCOMPARE(q[0].label1 + " " + q[0].label3, QString("1.srt a.srt ?"));
    QCOMPARE(q[1].label1 + " " + q[1].label3, QString("2.sub и 2.idx b.sub и b.idx ?"));
    QVERIFY(q[0].checkboxshown && q[1].checkboxshown);
    QVERIFY(fs::exists("a.srt") && fs::exists("b.sub") && fs::exists("b.idx"));
    QCOMPARE(w_->films(), QStringList{"c.avi"});
    QCOMPARE(w_->subtitles(), QStringList{});
    QCOMPARE(w_->form1.ListBox1->itemindex(), 0);
}

void TestRename::tickingTheBoxLetsTheRestThrough() {
    std::vector<std::u16string> files;
    for (int k = 0; k < 10; ++k)
        files.insert(files.end(), {u"f" + std::u16string(1, u'0' + k) + u".avi",
                                   u"s" + std::u16string(1, u'0' + k) + u".srt"});
    open(files);
    w_->dialogs.whileopen = [](TForm2& form) { form.CheckBox1->setChecked(true); };
    w_->form1.batchrename();
    QCOMPARE(w_->dialogs.questions.size(), 1);
    for (int k = 0; k < 10; ++k)
        QVERIFY(fs::exists("f" + std::to_string(k) + ".srt"));
    QVERIFY(w_->films().isEmpty() && w_->subtitles().isEmpty());
    QCOMPARE(w_->form1.ListBox1->itemindex(), -1);
}

QTEST_MAIN(TestRename)
#include "tst_rename.moc"
