// The folder box and the picker as a user meets them: keys into the box,
// clicks on the button. The rules themselves are tested on app::Window.
#include "patience.h"
#include "ui/convert.h"
#include "fakedialogs.h"
#include "ui/listbox.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace testsupport;

// Every test starts from the same small tree in a temporary folder, with "start" as the current
// folder. The current folder belongs to the whole process, and the tests read it back to see where
// the window has moved.
class TestFolders : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void startsInTheFirstRememberedFolder();
    void theBoxNamesTheFolderListed();
    void arrowKeysInTheOpenDropDownChoose();
    void typingMovesToEachFolderOnTheWay();
    void typingNoFolderChangesNothing();
    void theProgramsOwnTextIsNoChange();
    void pickingFromTheList();
    void typingCompletesFromTheList();
    void pickerAddsANewFolder();

private:
    // Gives the full path, so the result still holds after the window has changed the current
    // folder.
    QString path(const char* sub) const {
        return QString::fromStdU16String((dir_->path() / sub).u16string());
    }
    // Returns the raw bytes of the file, its length bytes and padding included.
    std::string history() const { return readfile(dir_->path() / "exe" / "velmora.cnf"); }
    void remember(const QStringList& folders) {
        std::vector<std::u16string> paths;
        for (const QString& f : folders)
            paths.push_back(us(f));
        writehistory(dir_->path() / "exe" / "velmora.cnf", paths);
    }
    // The folder box with the keyboard's focus, as after a click into it.
    QComboBox* focusedbox() {
        QComboBox* box = w_->form1.ComboBox1;
        w_->form1.activateWindow();
        box->setFocus();
        return box;
    }
    std::u16string exedir() const { return dir_->u16() + u"/exe/"; }
    // Call remember first when a test needs a history, since the file has to be there when the
    // window starts.
    void open(std::u16string arg = u"") {
        w_ = std::make_unique<Window>(exedir(), arg);
        w_->show();
    }

    // Members are destroyed in reverse order, so the window declared below goes before its folder.
    std::unique_ptr<TempFolder> dir_;
    std::unique_ptr<Window> w_;
};

void TestFolders::init() {
    dir_ = std::make_unique<TempFolder>();
    // The names are relative, so the temporary folder has to be the current one here. The parent
    // "series" comes before "series/season1", because create_directory makes one level only.
    for (const char* sub : {"exe", "films", "series", "series/season1", "start"})
        fs::create_directory(sub);
    writefile("films/film.avi");
    writefile("series/ep1.mkv");
    writefile("series/season1/ep2.mkv");
    fs::current_path("start");
}

void TestFolders::cleanup() {
    // The window goes first, while the folder it works in still exists.
    w_.reset();
    dir_.reset();
}

void TestFolders::startsInTheFirstRememberedFolder() {
    // "gone" is never created, so the start skips it, takes "series", and offers two entries
    // instead of three.
    remember({path("gone"), path("series"), path("films")});
    open();
    QCOMPARE(w_->form1.ComboBox1->currentText(), path("series"));
    QCOMPARE(w_->form1.ComboBox1->count(), 2);
    QCOMPARE(w_->films(), QStringList{"ep1.mkv"});
    QCOMPARE(w_->form1.Label1->text(), "[" + path("series") + "]");
}

void TestFolders::theBoxNamesTheFolderListed() {
    struct Case {
        const char* what;
        QStringList history;
        std::u16string arg;
        const char* listed;
        QStringList offered;  // the drop-down: the history, in every start
    } cases[] = {
        {"an argument", {path("series")}, u"../films", "films", {"../films", path("series")}},
        {"an argument in full", {path("series")}, us(path("films")), "films", {path("films"), path("series")}},
        {"no history", {}, u"", "start", {}},
        {"a history with no folder left", {path("gone")}, u"", "start", {}},
    };
    // The cases share one temporary folder, so each round has to undo what the last one left: the
    // history file, the current folder and the window.
    for (const Case& c : cases) {
        // Removing a file that is not there is no error, so the first round passes too.
        fs::remove(dir_->path() / "exe" / "velmora.cnf");
        if (!c.history.isEmpty())
            remember(c.history);
        // The last window may have moved elsewhere, and "../films" counts from "start".
        fs::current_path(dir_->path() / "start");
        open(c.arg);
        QVERIFY2(fs::current_path() == dir_->path() / c.listed, c.what);
        // The box's text is the full path even where the drop-down keeps the argument as it was
        // given, as with "../films".
        QCOMPARE(w_->form1.ComboBox1->currentText(), path(c.listed));
        QStringList offered;
        for (int k = 0; k < w_->form1.ComboBox1->count(); ++k)
            offered.append(w_->form1.ComboBox1->itemText(k));
        QCOMPARE(offered, c.offered);
        w_.reset();
    }
}

void TestFolders::arrowKeysInTheOpenDropDownChoose() {
    remember({path("films"), path("series")});
    open();
    QComboBox* box = focusedbox();
    box->showPopup();
    // The keys go to the popup's view, which has to be on screen before it can take them.
    QTRY_VERIFY_WITH_TIMEOUT(box->view()->isVisible(), patience);
    QTest::keyClick(box->view(), Qt::Key_Down);
    // The arrow alone already changes the folder; no Enter follows, and the popup is still open.
    QCOMPARE(fs::current_path(), dir_->path() / "series");
    QCOMPARE(box->currentText(), path("series"));
    QCOMPARE(w_->films(), QStringList{"ep1.mkv"});
    QTest::keyClick(box->view(), Qt::Key_Up);
    QCOMPARE(fs::current_path(), dir_->path() / "films");
    box->hidePopup();
}

void TestFolders::typingMovesToEachFolderOnTheWay() {
    open();
    QComboBox* box = focusedbox();
    box->clearEditText();
    // The first dot names the current folder itself; the second makes it the parent, which is the
    // temporary folder.
    QTest::keyClicks(box, "..");  // up at once
    QCOMPARE(fs::current_path(), dir_->path());
    QTest::keyClicks(box, "/");  // "../" counts from there: up once more
    QCOMPARE(fs::current_path(), dir_->path().parent_path());
    box->clearEditText();
    // A full path does not depend on where the keys before it have led. Each prefix that names a
    // folder is entered in turn, and the last one counts.
    QTest::keyClicks(box, path("series/season1"));
    QCOMPARE(fs::current_path(), dir_->path() / "series" / "season1");
    QCOMPARE(w_->films(), QStringList{"ep2.mkv"});
}

void TestFolders::typingNoFolderChangesNothing() {
    open();
    const QString label = w_->form1.Label1->text();
    QComboBox* box = focusedbox();
    box->clearEditText();
    // None of the prefixes, "n", "no" and so on, is a folder in "start" either, so no key along
    // the way may move the window.
    QTest::keyClicks(box, "no-such-folder");
    QCOMPARE(fs::current_path(), dir_->path() / "start");
    QCOMPARE(w_->form1.Label1->text(), label);
}

void TestFolders::theProgramsOwnTextIsNoChange() {
    open();
    // Both calls change the box from code and not by keys, so the current folder has to stay
    // although the texts name real folders.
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
    QComboBox* box = focusedbox();
    QLineEdit* edit = box->lineEdit();
    box->clearEditText();
    // The two typed letters become the entry's own "se", and the rest, "ries", is added as a
    // selection that the next key would replace.
    QTest::keyClicks(box, path("SE"));  // case is ignored
    QCOMPARE(edit->text(), path("series"));
    QCOMPARE(edit->selectedText(), QString("ries"));
    QCOMPARE(w_->form1.ComboBox1->currentIndex(), 1);
    QCOMPARE(w_->films(), QStringList{"ep1.mkv"});
    // Deleting the completed rest completes nothing again.
    QTest::keyClick(box, Qt::Key_Backspace);
    // Backspace removes only the selected rest. Completing again here would make it impossible to
    // shorten the text.
    QCOMPARE(edit->text(), path("se"));
    QCOMPARE(edit->selectedText(), QString());
}

void TestFolders::pickerAddsANewFolder() {
    remember({path("series")});
    open();
    // The answer has to be in place before the click, which is handled before mouseClick returns.
    w_->dialogs.folder = path("films");
    QTest::mouseClick(w_->form1.Button3, Qt::LeftButton);
    QCOMPARE(w_->films(), QStringList{"film.avi"});
    QCOMPARE(w_->form1.ComboBox1->currentText(), path("films"));
    QCOMPARE(w_->form1.ComboBox1->count(), 2);
    // The first byte holds the length of the newest path and the text follows it. Without the cast
    // a length above 127 could turn negative where char is signed.
    QCOMPARE(QString::fromStdString(history().substr(1, static_cast<unsigned char>(history()[0]))),
             path("films"));
    // The file has this size although just two short paths are in it.
    QCOMPARE(history().size(), 512u);
}

QTEST_MAIN(TestFolders)
#include "tst_folders.moc"
