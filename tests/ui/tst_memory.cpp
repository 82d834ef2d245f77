// A folder too big for the memory there is, as the window meets it: F5 says
// so in the error box and leaves the lists empty, and the window goes on.
// The program links the test's large blocks, which a test may refuse.
#include "fakedialogs.h"
#include "scarcememory.h"
#include "ui/listbox.h"

#include <QTest>

#include <filesystem>

using namespace testsupport;

class TestMemory : public QObject {
    Q_OBJECT
private slots:
    void aFolderTooBigToListIsSaidAndTheWindowGoesOn();
};

void TestMemory::aFolderTooBigToListIsSaidAndTheWindowGoesOn() {
    WindowFolder at;
    // Names long enough that the listing's text takes a large block.
    std::vector<std::u16string> files{u"rus.srt"};
    for (int k = 0; k < 17500; ++k) {
        const std::string n = std::to_string(100000 + k);
        files.push_back(std::u16string(240, u'F') + std::u16string(n.begin(), n.end()) + u".avi");
    }
    at.open(files);
    Window& w = *at.w;
    QCOMPARE(w.films().size(), 17500);
    const QString folder = QString::fromStdU16String(std::filesystem::current_path().u16string());
    {
        NoMemory none;
        QTest::keyClick(w.form1.ListBox1, Qt::Key_F5);
    }
    QCOMPARE(w.dialogs.errors, QStringList{"Не хватило памяти, чтобы прочитать каталог " + folder + "."});
    QVERIFY(w.films().isEmpty());
    QVERIFY(w.subtitles().isEmpty());
    QVERIFY(!QGuiApplication::overrideCursor());
    // Nothing was touched, and the next F5 lists the folder again.
    QTest::keyClick(w.form1.ListBox1, Qt::Key_F5);
    QCOMPARE(w.films().size(), 17500);
    QCOMPARE(w.subtitles(), QStringList{"rus.srt"});
    QCOMPARE(w.dialogs.errors.size(), 1);
}

QTEST_MAIN(TestMemory)
#include "tst_memory.moc"
