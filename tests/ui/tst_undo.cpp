// Ctrl+Z, F5, F6 and the lists' menu, a dropped folder and the tooltips of
// names that do not fit, as a user meets them; what the commands decide is
// tested on app::Window.
#include "patience.h"
#include "ui/convert.h"
#include "fakedialogs.h"
#include "ui/listbox.h"

#include <QApplication>
#include <QComboBox>
#include <QHelpEvent>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolTip>
#include <QUrl>

using namespace testsupport;

// Lays out a folder with exe, films and other in it, starts a window in films and sends it keys,
// clicks, drops and tooltip events. init builds the tree and enters films; open then adds the
// files and only afterwards creates the window, so files written later are unknown to its lists
// until the folder is read again. The fake dialogs take queued answers and record what was asked.
// The last test needs no window and runs the real undo question.
class TestUndo : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void ctrlZAsksAndGivesTheNamesBack();
    void f5ReadsTheFolderAnew();
    void f6AndTheListsMenuLineUpTheEpisodes();
    void droppingAFileEntersItsFolder();
    void aNameThatDoesNotFitShowsInATooltip();
    void theUndoQuestionIgnoresEscape();

private:
    void open(const std::vector<std::u16string>& files) {
        touch(files);
        w_ = std::make_unique<Window>(dir_->u16() + u"/exe/");
        w_->show();
        // Waits for the window to be on screen, since the tests go on to use its focus, its
        // geometry and its real mouse events.
        QVERIFY(QTest::qWaitForWindowExposed(&w_->form1, patience));
    }
    // Built from the root of the tree and not from the current folder, which the drop test
    // changes.
    QString films() const { return QString::fromStdU16String((dir_->path() / "films").u16string()); }
    std::unique_ptr<TempFolder> dir_;
    std::unique_ptr<Window> w_;
};

void TestUndo::init() {
    dir_ = std::make_unique<TempFolder>();
    for (const char* sub : {"exe", "films", "other"})
        fs::create_directory(sub);
    // The relative names here count from the root of the tree, so the change into films has to
    // come last.
    writefile("other/film.mkv");
    fs::current_path("films");
}

void TestUndo::cleanup() {
    // The window goes before the folder it works in.
    w_.reset();
    dir_.reset();
}

void TestUndo::ctrlZAsksAndGivesTheNamesBack() {
    open({u"a.avi", u"b.avi", u"1.sub", u"1.idx", u"2.srt"});
    TForm1& f = w_->form1;
    QTest::mouseClick(f.Button1, Qt::LeftButton);
    QVERIFY(fs::exists("a.sub") && fs::exists("a.idx"));
    f.ListBox1->setFocus();
    // Queues one answer, which the first question uses up. The second question finds nothing
    // queued and is answered so that the undo goes ahead.
    w_->dialogs.answers = {UndoQuestion::no};
    QTest::keyClick(f.ListBox1, Qt::Key_Z, Qt::ControlModifier);
    // One pair was renamed, but its index moved with it, so the question counts two files. The
    // folder follows on the second line, then one line per file from the new name to the old.
    QCOMPARE(w_->dialogs.undoquestions,
             QStringList{"Вернуть прежние имена 2 файлам?\n" + films() + "\na.sub → 1.sub\na.idx → 1.idx"});
    QVERIFY(fs::exists("a.sub"));  // no keeps the new names

    // A refused undo is not forgotten: the same renames are offered again.
    QTest::keyClick(f.ListBox1, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(w_->dialogs.undoquestions.size(), 2);
    QVERIFY(fs::exists("1.sub") && fs::exists("1.idx") && !fs::exists("a.sub"));
    QCOMPARE(w_->subtitles(), (QStringList{"1.sub", "2.srt"}));
    QCOMPARE(f.ListBox2->itemindex(), 0);
    // Nothing left to take back: nothing is asked.
    QTest::keyClick(f.Button1, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(w_->dialogs.undoquestions.size(), 2);
    QVERIFY(w_->dialogs.errors.isEmpty());
}

void TestUndo::f5ReadsTheFolderAnew() {
    open({u"a.avi"});
    // Written without the window's knowledge, so it can get into the list only by a new reading of
    // the folder.
    writefile("b.avi");
    QTest::keyClick(w_->form1.ListBox1, Qt::Key_F5);
    QCOMPARE(w_->films(), (QStringList{"a.avi", "b.avi"}));
}

void TestUndo::f6AndTheListsMenuLineUpTheEpisodes() {
    open({u"Show.S01E01.720p.mkv", u"Show.S01E02.720p.mkv", u"Show.S01E10.720p.mkv", u"Extras.mkv", u"show.1x1.srt",
          u"show.1x10.srt", u"show.1x2.srt", u"show.1x3.srt"});
    TForm1& f = w_->form1;
    // Extras.mkv has no episode number and show.1x3.srt has no film, so both leave the lists. The
    // rest pair up across two ways of writing the number: S01E10 goes with 1x10.
    const QStringList films = {"Show.S01E01.720p.mkv", "Show.S01E02.720p.mkv", "Show.S01E10.720p.mkv"};
    const QStringList subtitles = {"show.1x1.srt", "show.1x2.srt", "show.1x10.srt"};
    // The plain listing sorts as text and puts 1x10 before 1x2; lining up has to give 1, 2, 10.
    QCOMPARE(w_->subtitles(), (QStringList{"show.1x1.srt", "show.1x10.srt", "show.1x2.srt", "show.1x3.srt"}));

    // F6 wherever the focus is, the folder box too; F5 gives the folder back.
    for (QWidget* at : {static_cast<QWidget*>(f.ListBox2), static_cast<QWidget*>(f.ComboBox1)}) {
        at->setFocus();
        QTest::keyClick(at, Qt::Key_F6);
        QCOMPARE(w_->films(), films);
        QCOMPARE(w_->subtitles(), subtitles);
        QCOMPARE(f.ListBox1->itemindex(), 0);
        QCOMPARE(f.ListBox2->itemindex(), 0);
        // Brings back all four films, so that the next pass, and the menu after the loop, start
        // from lists not yet lined up.
        QTest::keyClick(at, Qt::Key_F5);
        QCOMPARE(w_->films().size(), 4);
    }

    // A right click on a list opens its menu; its one entry, chosen with the
    // keys, does what F6 does.
    QString entry;
    // Armed before the click, because an open menu can run its own event loop and hold the click
    // until it closes. If no menu is up, entry stays empty and the comparison below fails.
    QTimer::singleShot(0, &f, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu)
            return;
        entry = menu->actions().value(0)->text();
        QTest::keyClick(menu, Qt::Key_Down);
        QTest::keyClick(menu, Qt::Key_Return);
        // A menu left open would go on holding the mouse and keyboard, so it is closed if Return
        // did not do it.
        if (menu->isVisible())
            menu->close();
    });
    // Through the window, as the system delivers the click, so that the
    // toolkit makes its context-menu event of it.
    QTest::mouseClick(f.windowHandle(), Qt::RightButton, {}, f.ListBox1->viewport()->mapTo(&f, QPoint(30, 5)));
    // Waits with a limit, as the menu may come up only after mouseClick has returned.
    QTRY_COMPARE_WITH_TIMEOUT(entry, QString("Выстроить по номерам серий\tF6"), patience);
    QCOMPARE(w_->films(), films);
    QCOMPARE(w_->subtitles(), subtitles);

    // "Переименовать все в этом порядке" renames episode with episode.
    QTest::mouseClick(f.Button2, Qt::LeftButton);
    QCOMPARE(w_->dialogs.questions.size(), 3);
    // The first 16 characters are the film's name without .mkv, as in Show.S01E10.720p. The file
    // Show.S01E10.720p.srt must hold the text show.1x10.srt, the name it was created under.
    for (qsizetype k = 0; k < films.size(); ++k)
        QCOMPARE(QString::fromStdString(readfile(pathof(us(films[k]).substr(0, 16) + u".srt"))), subtitles[k]);
    // Leaving the list does not touch the file.
    QVERIFY(fs::exists("show.1x3.srt"));
    QVERIFY(w_->films().isEmpty() && w_->subtitles().isEmpty());
}

void TestUndo::droppingAFileEntersItsFolder() {
    open({u"a.avi"});
    TForm1& f = w_->form1;
    const QString other = QString::fromStdU16String((dir_->path() / "other").u16string());
    // Sends the drop even when the enter was refused, so the refused case also shows that the drop
    // by itself changes nothing. The result is whether the enter was accepted.
    auto drop = [&f](const QList<QUrl>& urls) {
        QMimeData mime;
        mime.setUrls(urls);
        const QPoint at = f.ListBox1->geometry().center();
        QDragEnterEvent enter(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&f, &enter);
        QDropEvent event(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&f, &event);
        return enter.isAccepted();
    };
    // No local file: refused, and nothing changes.
    QVERIFY(!drop({QUrl("https://example.org/film.mkv")}));
    QCOMPARE(w_->films(), QStringList{"a.avi"});

    // Of two dropped entries the first decides: film.mkv leads to its folder, other, and the films
    // folder after it is passed over.
    QVERIFY(drop({QUrl::fromLocalFile(other + "/film.mkv"), QUrl::fromLocalFile(films())}));
    QCOMPARE(fs::current_path(), dir_->path() / "other");
    QCOMPARE(w_->films(), QStringList{"film.mkv"});
    QCOMPARE(f.ComboBox1->currentText(), other);
    QCOMPARE(f.ComboBox1->count(), 1);
}

void TestUndo::aNameThatDoesNotFitShowsInATooltip() {
    const std::u16string longname = std::u16string(120, u'x') + u".avi";
    open({u"a.avi", longname});
    ListBox* box = w_->form1.ListBox1;
    // Asks for the tip at a point just inside the row's top left corner. An empty string means
    // that no tip came up, as for the short name in row 0.
    auto tip = [box](int row) {
        QToolTip::hideText();
        const QPoint at = box->visualRect(box->model()->index(row, 0)).topLeft() + QPoint(5, 3);
        QHelpEvent event(QEvent::ToolTip, at, box->viewport()->mapToGlobal(at));
        QApplication::sendEvent(box->viewport(), &event);
        return QToolTip::isVisible() ? QToolTip::text() : QString();
    };
    QCOMPARE(tip(0), QString());
    QCOMPARE(tip(1), tiptext(qs(longname)));

    // The dialog's label, shortened to its width.
    TForm2& form = w_->form2;
    form.setlabeltext(form.Label1, qs(longname));
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form, patience));
    QHelpEvent event(QEvent::ToolTip, QPoint(5, 5), form.Label1->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(form.Label1, &event);
    QVERIFY(QToolTip::isVisible());
    QCOMPARE(QToolTip::text(), tiptext(qs(longname)));
    form.hide();
}

void TestUndo::theUndoQuestionIgnoresEscape() {
    UndoQuestion form;
    QVERIFY(!form.Button1->isDefault() && !form.Button2->isDefault());
    // Runs inside the loop of exec. Escape normally rejects a QDialog, so a form still visible
    // after it shows that the key was ignored; Button2 then ends exec with the answer no.
    QTimer::singleShot(0, &form, [&form] {
        QTest::keyClick(&form, Qt::Key_Escape);
        QVERIFY(form.isVisible());
        QTest::mouseClick(form.Button2, Qt::LeftButton);
    });
    QCOMPARE(form.exec(), int(UndoQuestion::no));
}

QTEST_MAIN(TestUndo)
#include "tst_undo.moc"
