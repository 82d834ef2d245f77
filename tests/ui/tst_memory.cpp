// A folder too big for the memory there is, as the window meets it: the
// listing of F5, and that of Ctrl+Z after the names are given back, say so
// in the error box and leave the lists empty, and the window goes on. The
// program links the test's large blocks, which a test may refuse.
#include "fakedialogs.h"
#include "scarcememory.h"
#include "ui/listbox.h"

#include <QPushButton>
#include <QTest>

#include <filesystem>

namespace fs = std::filesystem;
using namespace testsupport;

class TestMemory : public QObject {
    Q_OBJECT
private slots:
    void aFolderTooBigToListIsSaidAndTheWindowGoesOn_data();
    void aFolderTooBigToListIsSaidAndTheWindowGoesOn();
};

void TestMemory::aFolderTooBigToListIsSaidAndTheWindowGoesOn_data() {
    QTest::addColumn<bool>("undo");
    QTest::newRow("F5") << false;
    QTest::newRow("Ctrl+Z") << true;
}

void TestMemory::aFolderTooBigToListIsSaidAndTheWindowGoesOn() {
    QFETCH(bool, undo);
    WindowFolder at;
    // Names long enough that the listing's text takes a large block.
    const std::u16string first = std::u16string(240, u'F') + u"100000";
    std::vector<std::u16string> files{u"rus.srt"};
    for (int k = 0; k < 17500; ++k) {
        const std::string n = std::to_string(100000 + k);
        files.push_back(std::u16string(240, u'F') + std::u16string(n.begin(), n.end()) + u".avi");
    }
    at.open(files);
    Window& w = *at.w;
    QCOMPARE(w.films().size(), 17500);
    const QString folder = QString::fromStdU16String(fs::current_path().u16string());
    if (undo) {
        QTest::mouseClick(w.form1.Button1, Qt::LeftButton);  // rus.srt takes the first film's name
        QVERIFY(fs::exists(first + u".srt"));
    }
    {
        NoMemory none;
        if (undo)
            QTest::keyClick(w.form1.ListBox1, Qt::Key_Z, Qt::ControlModifier);
        else
            QTest::keyClick(w.form1.ListBox1, Qt::Key_F5);
    }
    QCOMPARE(w.dialogs.errors, QStringList{"Не хватило памяти, чтобы прочитать каталог " + folder + "."});
    QVERIFY(w.films().isEmpty());
    QVERIFY(w.subtitles().isEmpty());
    QVERIFY(!QGuiApplication::overrideCursor());
    if (undo) {
        // The name came back before the listing, and the caption says so.
        QVERIFY(fs::exists("rus.srt"));
        QVERIFY(w.form1.windowTitle().endsWith("возвращено 1 из 1"));
    }
    // The next F5 lists the folder again.
    QTest::keyClick(w.form1.ListBox1, Qt::Key_F5);
    QCOMPARE(w.films().size(), 17500);
    QCOMPARE(w.subtitles(), QStringList{"rus.srt"});
    QCOMPARE(w.dialogs.errors.size(), 1);
}

QTEST_MAIN(TestMemory)
#include "tst_memory.moc"
