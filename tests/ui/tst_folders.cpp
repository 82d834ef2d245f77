// Start folder, folder box and folder picker, with a real history file.
#include "convert.h"
#include "fakedialogs.h"
#include "listbox.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace testsupport;

class TestFolders : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void startsInTheFirstRememberedFolder();
    void startsInTheArgumentsFolder();
    void typingMovesToEachFolderOnTheWay();
    void typingNoFolderChangesNothing();
    void theProgramsOwnTextIsNoChange();
    void pickingFromTheList();
    void typingCompletesFromTheList();
    void pickerAddsANewFolder();
    void pickerWithAKnownFolderLeavesTheHistory();
    void pickerCancelledOrFolderGone();
    void pickerTransliteratesOnTheCyrillicCodePage();

private:
    QString path(const char* sub) const {
        return QString::fromStdU16String((dir_->path() / sub).u16string());
    }
    std::string history() const { return readfile(dir_->path() / "exe" / "velmora.cnf"); }
    void remember(const QStringList& folders) {
        std::vector<std::u16string> paths;
        for (const QString& f : folders)
            paths.push_back(us(f));
        writehistory(dir_->path() / "exe" / "velmora.cnf", paths);
    }
    std::u16string exedir() const { return dir_->u16() + u"/exe/"; }
    void open(std::u16string arg = u"") {
        w_ = std::make_unique<Window>(exedir(), arg);
        w_->form1.show();
    }

    std::unique_ptr<TempFolder> dir_;
    std::unique_ptr<Window> w_;
};

void TestFolders::init() {
    dir_ = std::make_unique<TempFolder>();
    for (const char* sub : {"exe", "films", "series", "series/season1", "start"})
        fs::create_directory(sub);
    writefile("films/film.avi");
    writefile("series/ep1.mkv");
    writefile("series/season1/ep2.mkv");
    fs::current_path("start");
}

void TestFolders::cleanup() {
    w_.reset();
    dir_.reset();
}

void TestFolders::startsInTheFirstRememberedFolder() {
    remember({path("gone"), path("series"), path("films")});
    open();
    QCOMPARE(w_->form1.ComboBox1->currentText(), path("series"));
    QCOMPARE(w_->form1.ComboBox1->count(), 2);
    QCOMPARE(w_->films(), QStringList{"ep1.mkv"});
    QCOMPARE(w_->form1.Label1->text(), "[" + path("series") + "]");
}

void TestFolders::startsInTheArgumentsFolder() {
    remember({path("series")});
    open(u"../films");
    QCOMPARE(w_->films(), QStringList{"film.avi"});
    QVERIFY(w_->form1.ComboBox1->currentText().isEmpty());
    QCOMPARE(w_->form1.ComboBox1->count(), 0);
    QCOMPARE(history().substr(1, 8), "../films");
}

void TestFolders::typingMovesToEachFolderOnTheWay() {
    open();
    QLineEdit* edit = w_->form1.ComboBox1->lineEdit();
    edit->clear();
    QTest::keyClicks(edit, "..");  // up at once
    QCOMPARE(fs::current_path(), dir_->path());
    QTest::keyClicks(edit, "/");  // "../" counts from there: up once more
    QCOMPARE(fs::current_path(), dir_->path().parent_path());
    edit->clear();
    QTest::keyClicks(edit, path("series/season1"));
    QCOMPARE(fs::current_path(), dir_->path() / "series" / "season1");
    QCOMPARE(w_->films(), QStringList{"ep2.mkv"});
}

void TestFolders::typingNoFolderChangesNothing() {
    open();
    const QString label = w_->form1.Label1->text();
    QLineEdit* edit = w_->form1.ComboBox1->lineEdit();
    edit->clear();
    QTest::keyClicks(edit, "no-such-folder");
    QCOMPARE(fs::current_path(), dir_->path() / "start");
    QCOMPARE(w_->form1.Label1->text(), label);
}

void TestFolders::theProgramsOwnTextIsNoChange() {
    open();
    w_->form1.ComboBox1->setEditText(path("films"));
    w_->form1.ComboBox1->addItem(path("series"));
    QCOMPARE(fs::current_path(), dir_->path() / "start");
}

void TestFolders::pickingFromTheList() {
    remember({path("films"), path("series")});
    open();
    QCOMPARE(w_->films(), QStringList{"film.avi"});
    QComboBox* box = w_->form1.ComboBox1;
    box->setFocus();
    QTest::keyClick(box, Qt::Key_Down);  // the next entry, as a user picks it
    QCOMPARE(box->currentText(), path("series"));
    QCOMPARE(w_->films(), QStringList{"ep1.mkv"});
}

void TestFolders::typingCompletesFromTheList() {
    remember({path("films"), path("series")});
    open();
    QLineEdit* edit = w_->form1.ComboBox1->lineEdit();
    edit->clear();
    QTest::keyClicks(edit, path("SE"));  // case is ignored
    QCOMPARE(edit->text(), path("series"));
    QCOMPARE(edit->selectedText(), QString("ries"));
    QCOMPARE(w_->form1.ComboBox1->currentIndex(), 1);
    QCOMPARE(w_->films(), QStringList{"ep1.mkv"});
    // Deleting the completed rest completes nothing again.
    QTest::keyClick(edit, Qt::Key_Backspace);
    QCOMPARE(edit->text(), path("se"));
    QCOMPARE(edit->selectedText(), QString());
}

void TestFolders::pickerAddsANewFolder() {
    remember({path("series")});
    open();
    w_->dialogs.folder = path("films");
    QTest::mouseClick(w_->form1.Button3, Qt::LeftButton);
    QCOMPARE(w_->films(), QStringList{"film.avi"});
    QCOMPARE(w_->form1.ComboBox1->currentText(), path("films"));
    QCOMPARE(w_->form1.ComboBox1->count(), 2);
    QCOMPARE(QString::fromStdString(history().substr(1, static_cast<unsigned char>(history()[0]))),
             path("films"));
    QCOMPARE(history().size(), 512u);
}

void TestFolders::pickerWithAKnownFolderLeavesTheHistory() {
    remember({path("series"), path("films")});
    open();
    const std::string before = history();
    w_->dialogs.folder = path("films");
    w_->form1.chdirr();
    QCOMPARE(w_->films(), QStringList{"film.avi"});
    QCOMPARE(w_->form1.ComboBox1->count(), 2);
    QCOMPARE(history(), before);
}

void TestFolders::pickerCancelledOrFolderGone() {
    remember({path("series")});
    open();
    const std::string before = history();
    for (const QString& chosen : {QString(), path("gone")}) {
        w_->dialogs.folder = chosen;
        w_->form1.chdirr();
        QCOMPARE(w_->form1.ComboBox1->currentText(), path("series"));
        QCOMPARE(w_->form1.ComboBox1->count(), 1);
        QCOMPARE(w_->films(), QStringList{"ep1.mkv"});
        QCOMPARE(history(), before);
    }
    QCOMPARE(w_->dialogs.picks, 2);
}

void TestFolders::pickerTransliteratesOnTheCyrillicCodePage() {
    if (!usecodepage(1251))
        QSKIP("the code page is not 1251 here");
    fs::create_directory(dir_->path() / pathof(u"Amélie"));
    writefile(dir_->path() / pathof(u"Amélie") / "amelie.avi");
    open();
    w_->dialogs.folder = path("films").replace("films", "Amélie");
    w_->form1.chdirr();
    QCOMPARE(w_->films(), QStringList{"amelie.avi"});
    QCOMPARE(w_->form1.ComboBox1->currentText(), path("films").replace("films", "Amelie"));
    QCOMPARE(QString::fromStdString(history().substr(1, static_cast<unsigned char>(history()[0]))),
             path("films").replace("films", "Amelie"));
    restorecodepage();
}

QTEST_MAIN(TestFolders)
#include "tst_folders.moc"
