// A long run of renames, and its undo, in the window as a user follows it:
// the caption counts, Escape or closing stops it after the pair in hand, and
// nothing else acts meanwhile. The renames are slowed so that the run lasts.
// And the busy cursor while a folder is read.
#include "patience.h"
#include "fakedialogs.h"
#include "ui/listbox.h"
#include "slowfolder.h"

#include <QCheckBox>
#include <QComboBox>
#include <QRadioButton>
#include <QGuiApplication>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>

using namespace testsupport;

class TestRun : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void escapeStopsAfterThePairInHand();
    void closingStopsAndThenCloses();
    void theUndoCountsAndStopsToo();
    void theControlsAreGreyedUntilTheRunEnds();
    void aListingShowsTheBusyCursor();

private:
    static constexpr int pairs = 40;
    void open();
    // Runs `step` inside the run's own event handling, again and again until
    // it returns true.
    void duringrun(std::function<bool()> step);
    static int renamedondisk();
    // The commands, the direction and the folder box that are enabled now.
    QStringList enabled() const;
    std::unique_ptr<TempFolder> dir_;
    std::unique_ptr<Window> w_;
    QStringList captions_;  // the captions seen during the run
};

void TestRun::init() {
    dir_ = std::make_unique<TempFolder>();
    fs::create_directory("exe");
    fs::create_directory("films");
    fs::current_path("films");
    slowfolder::renamewait(10);
}

void TestRun::cleanup() {
    slowfolder::renamewait(0);
    slowfolder::duringlisting({});
    w_.reset();
    dir_.reset();
    captions_.clear();
}

void TestRun::open() {
    for (int k = 0; k < pairs; ++k) {
        const std::string n = std::to_string(100 + k);
        writefile("film" + n + ".avi");
        writefile("sub" + n + ".srt");
    }
    w_ = std::make_unique<Window>(dir_->u16() + u"/exe/");
    // "ДА для всех" ticked at the first question.
    w_->dialogs.whileopen = [](TForm2& form) { form.CheckBox1->setChecked(true); };
    w_->show();
    QVERIFY(QTest::qWaitForWindowExposed(&w_->form1, patience));
}

void TestRun::duringrun(std::function<bool()> step) {
    QTimer::singleShot(0, &w_->form1, [this, step] {
        captions_.append(w_->form1.windowTitle());
        if (!step())
            duringrun(step);
    });
}

int TestRun::renamedondisk() {
    int n = 0;
    for (const auto& e : fs::directory_iterator("."))
        n += e.path().filename().string().starts_with("film") && e.path().extension() == ".srt";
    return n;
}

void TestRun::escapeStopsAfterThePairInHand() {
    open();
    TForm1& f = w_->form1;
    duringrun([&] {
        // A click meanwhile asks nothing and renames nothing.
        QTest::mouseClick(f.Button1, Qt::LeftButton);
        QTest::mouseClick(f.Button4, Qt::LeftButton);
        if (captions_.size() < 3)
            return false;
        QTest::keyClick(f.ListBox1, Qt::Key_Escape);
        return true;
    });
    QTest::mouseClick(f.Button2, Qt::LeftButton);

    QCOMPARE(w_->dialogs.questions.size(), 1);
    QVERIFY(captions_.size() >= 3);
    for (const QString& c : captions_)
        QVERIFY2(c.startsWith("Велмора — ") && c.endsWith(" из 40"), qPrintable(c));
    const int done = renamedondisk();
    QVERIFY2(done > 0 && done < pairs, qPrintable(QString::number(done)));
    // The caption says how the run ended, until the next command.
    QCOMPARE(f.windowTitle(), "Велмора — остановлено: " + QString::number(done) + " из 40");
    QCOMPARE(captions_.last(), "Велмора — " + QString::number(done) + " из 40");
    // What is left, in the lists and on disk alike.
    QCOMPARE(w_->films().size(), pairs - done);
    QCOMPARE(w_->subtitles().size(), pairs - done);
    QCOMPARE(w_->films().first(), "film" + QString::number(100 + done) + ".avi");
    QCOMPARE(w_->subtitles().first(), "sub" + QString::number(100 + done) + ".srt");
    QCOMPARE(f.ListBox1->itemindex(), 0);
    QCOMPARE(f.window().undolist().size(), std::size_t{1});
    QCOMPARE(f.window().undolist()[0].size(), std::size_t(done));
    QVERIFY(f.isVisible());
}

void TestRun::closingStopsAndThenCloses() {
    open();
    TForm1& f = w_->form1;
    duringrun([&] {
        f.close();
        return true;
    });
    QTest::mouseClick(f.Button2, Qt::LeftButton);
    const int done = renamedondisk();
    QVERIFY2(done > 0 && done < pairs, qPrintable(QString::number(done)));
    QCOMPARE(f.window().undolist()[0].size(), std::size_t(done));
    QVERIFY(!f.isVisible());
}

void TestRun::theUndoCountsAndStopsToo() {
    open();
    TForm1& f = w_->form1;
    slowfolder::renamewait(0);
    QTest::mouseClick(f.Button2, Qt::LeftButton);
    QCOMPARE(renamedondisk(), pairs);
    QCOMPARE(f.windowTitle(), QString("Велмора — переименовано 40 из 40"));
    slowfolder::renamewait(10);
    captions_.clear();
    duringrun([&] {
        if (captions_.size() < 2)
            return false;
        QTest::keyClick(&f, Qt::Key_Escape);
        return true;
    });
    f.ListBox1->setFocus();
    QTest::keyClick(f.ListBox1, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(w_->dialogs.undoquestions.size(), 1);
    for (const QString& c : captions_)
        QVERIFY2(c.endsWith(" из 40"), qPrintable(c));
    const int back = pairs - renamedondisk();
    QVERIFY2(back > 0 && back < pairs, qPrintable(QString::number(back)));
    QCOMPARE(f.windowTitle(), "Велмора — остановлено: " + QString::number(back) + " из 40");
    QCOMPARE(w_->subtitles().size(), back);  // read anew
    QCOMPARE(f.window().undolist()[0].size(), std::size_t(pairs - back));

    // The rest at full speed, with Ctrl+Z again.
    slowfolder::renamewait(0);
    QTest::keyClick(f.ListBox1, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(renamedondisk(), 0);
    QVERIFY(f.window().undolist().empty());
    QCOMPARE(f.windowTitle(), "Велмора — возвращено " + QString::number(pairs - back) + " из " +
                                  QString::number(pairs - back));
    // The next command takes the summary away.
    QTest::keyClick(f.ListBox1, Qt::Key_F5);
    QCOMPARE(f.windowTitle(), QString("Велмора"));
}

QStringList TestRun::enabled() const {
    const TForm1& f = w_->form1;
    QStringList names;
    const QWidget* const controls[] = {f.Button1, f.Button2, f.Button3, f.Button4, f.RadioButton1, f.RadioButton2,
                                       f.ComboBox1};
    for (const QWidget* c : controls)
        if (c->isEnabled())
            names.append(c->objectName());
    return names;
}

// The buttons, the direction and the folder box are greyed while the run
// counts, in the run of all pairs and in the undo, and come back after it
// with the focus where it was; the lists stay.
void TestRun::theControlsAreGreyedUntilTheRunEnds() {
    open();
    TForm1& f = w_->form1;
    const QStringList all = enabled();
    QCOMPARE(all.size(), 7);
    QList<QStringList> during;
    bool listsenabled = true;
    auto watch = [&] {
        during.append(enabled());
        listsenabled = listsenabled && f.ListBox1->isEnabled() && f.ListBox2->isEnabled();
        if (captions_.size() < 2)
            return false;
        QTest::keyClick(f.focusWidget() ? f.focusWidget() : &f, Qt::Key_Escape);
        return true;
    };
    f.Button2->setFocus();
    duringrun(watch);
    QTest::keyClick(f.Button2, Qt::Key_Return);
    QVERIFY(renamedondisk() > 0);
    QVERIFY(!during.isEmpty());
    for (const QStringList& names : during)
        QCOMPARE(names, QStringList());
    QVERIFY(listsenabled);
    QCOMPARE(enabled(), all);
    QCOMPARE(f.focusWidget(), f.Button2);

    during.clear();
    captions_.clear();
    f.ListBox1->setFocus();
    duringrun(watch);
    QTest::keyClick(f.ListBox1, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(w_->dialogs.undoquestions.size(), 1);
    QVERIFY(!during.isEmpty());
    for (const QStringList& names : during)
        QCOMPARE(names, QStringList());
    QCOMPARE(enabled(), all);
    QCOMPARE(f.focusWidget(), f.ListBox1);
}

void TestRun::aListingShowsTheBusyCursor() {
    open();
    QList<int> shapes;  // the cursor over the application each time the folder is read
    slowfolder::duringlisting([&shapes] {
        const QCursor* c = QGuiApplication::overrideCursor();
        shapes.append(c ? c->shape() : -1);
    });
    QTest::keyClick(w_->form1.ListBox1, Qt::Key_F5);
    QVERIFY(!shapes.isEmpty());
    for (int shape : shapes)
        QCOMPARE(shape, int(Qt::WaitCursor));
    QCOMPARE(QGuiApplication::overrideCursor(), nullptr);
}

QTEST_MAIN(TestRun)
#include "tst_run.moc"
