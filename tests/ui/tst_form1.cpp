// The main window: its controls, its resizing, and its refresh.
#include "patience.h"
#include "fakedialogs.h"
#include "ui/convert.h"
#include "ui/listbox.h"

#include <QComboBox>
#include <QFontInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

using namespace testsupport;

// Each test, and each row of a table, gets a fresh folder and a fresh window from init. The window
// is built but not shown, so a test can put files into the folder first and then let the show list
// them.
class TestForm1 : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void controls_data();
    void controls();
    void window();
    void taborder();
    void resizing();
    void refreshShowsTheFolderAnew();
    void selection_data();
    void selection();
    void aClickNeverLeavesAListWithoutSelection();
    void enterPressesTheFocusedButton();
    void theHiddenLabelStaysUnderTheFolderBox();
    void theWindowPaintsBeforeItsListing();
    void anActBeforeTheListsWaitsForThem_data();
    void anActBeforeTheListsWaitsForThem();

private:
    // Owns the folder together with the window in it; resetting it ends both.
    std::unique_ptr<WindowFolder> at_;
};

void TestForm1::init() {
    at_ = std::make_unique<WindowFolder>();
    at_->w = std::make_unique<Window>(at_->exedir());
}

void TestForm1::cleanup() { at_.reset(); }

// The rectangles hold at the design size of 934 x 489, which the window has when it is first
// shown.
void TestForm1::controls_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("geometry");
    QTest::addColumn<QString>("text");
    QTest::newRow("ListBox1") << "ListBox1" << QRect(9, 64, 456, 361) << "";
    QTest::newRow("ListBox2") << "ListBox2" << QRect(468, 64, 453, 361) << "";
    QTest::newRow("Button1") << "Button1" << QRect(21, 440, 169, 49) << "Переименовать выделенные";
    QTest::newRow("Button2") << "Button2" << QRect(210, 440, 209, 49) << "Переименовать все в этом порядке";
    QTest::newRow("Button3") << "Button3" << QRect(759, 440, 162, 49) << "Сменить каталог";
    QTest::newRow("RadioButton1") << "RadioButton1" << QRect(472, 32, 113, 25) << "Сабы как фильм";
    QTest::newRow("RadioButton2") << "RadioButton2" << QRect(8, 32, 129, 25) << "Фильм как сабы";
    QTest::newRow("Button4") << "Button4" << QRect(544, 440, 193, 49) << "Перечитать";
    QTest::newRow("ComboBox1") << "ComboBox1" << QRect(8, 8, 913, 22) << "";
}

void TestForm1::controls() {
    QFETCH(QString, name);
    QFETCH(QRect, geometry);
    QFETCH(QString, text);
    at_->w->show();
    // The lookup goes by object name, so renaming a control's object breaks its row here.
    auto* widget = at_->w->form1.findChild<QWidget*>(name);
    QVERIFY(widget);
    QCOMPARE(widget->geometry(), geometry);
    // The lists and the folder box are no buttons and have no caption; their rows leave the text
    // empty and it is not compared.
    if (auto* b = qobject_cast<QAbstractButton*>(widget)) {
        QCOMPARE(b->text(), text);
        // The caption fits its control, with the style's own margins.
        QVERIFY2(b->sizeHint().width() <= geometry.width(), qPrintable(name));
    }
}

void TestForm1::window() {
    TForm1& f = at_->w->form1;
    QCOMPARE(f.objectName(), QString("Form1"));
    QCOMPARE(f.windowTitle(), QString("Велмора"));
    QVERIFY(!f.windowIcon().isNull());
    QVERIFY(f.RadioButton1->isChecked());
    QVERIFY(!f.RadioButton2->isChecked());
    // Until the show the label has its design text; the folder's name in brackets replaces it
    // afterwards.
    QCOMPARE(f.Label1->text(), QString("Label1"));
    at_->w->show();
    QCOMPARE(f.size(), QSize(934, 489));
    // The design size is also the smallest, so the anchors only ever have to deal with growth.
    QCOMPARE(f.minimumSize(), QSize(934, 489));
    QCOMPARE(f.Label1->pos(), QPoint(8, 8));
    QCOMPARE(f.Label1->text(), "[" + QString::fromStdU16String((at_->dir.path() / "films").u16string()) + "]");
    QVERIFY(f.ComboBox1->isEditable());
    QCOMPARE(f.ListBox1->selectionMode(), QAbstractItemView::SingleSelection);
    QVERIFY(f.ListBox1->font().fixedPitch());
    QVERIFY(f.Label1->font().bold());
    // Each control draws a family its font names (setup.sh installs the
    // Liberation ones), not one the toolkit fell back on.
    const QStringList sans{"MS Sans Serif", "Microsoft Sans Serif", "Liberation Sans", "Arial"};
    const QStringList mono{"Courier New", "Liberation Mono"};
    const std::pair<QWidget*, const QStringList*> drawn[] = {
        {f.Button1, &sans}, {f.RadioButton1, &sans}, {f.ListBox1, &mono}, {f.ComboBox1, &mono}, {f.Label1, &mono}};
    // QFontInfo tells which family is really used, while the font itself would just repeat the one
    // asked for.
    for (const auto& [control, families] : drawn)
        QVERIFY2(families->contains(QFontInfo(control->font()).family()),
                 qPrintable(control->objectName() + ": " + QFontInfo(control->font()).family()));
}

void TestForm1::taborder() {
    TForm1& f = at_->w->form1;
    const QList<QWidget*> expected = {f.ListBox1, f.ListBox2, f.Button1, f.Button2, f.Button3,
                                      f.RadioButton1, f.Button4, f.ComboBox1};
    at_->w->show();
    QList<QWidget*> order;
    QWidget* at = f.ListBox1;
    // The focus chain is a ring, so the walk is bounded to 40 steps in case an expected control
    // never turns up. Widgets in between, such as the inner parts of a control, are passed over.
    for (int k = 0; k < 40 && order.size() < expected.size(); ++k, at = at->nextInFocusChain())
        if ((at->focusPolicy() & Qt::TabFocus) && expected.contains(at) && !order.contains(at))
            order.append(at);
    QCOMPARE(order, expected);
    QVERIFY(!(f.RadioButton2->focusPolicy() & Qt::TabFocus));  // only the ticked one
    // The tab stop moves along with the tick, so that Tab reaches the group once, at the chosen
    // button.
    f.RadioButton2->setChecked(true);
    QVERIFY(f.RadioButton2->focusPolicy() & Qt::TabFocus);
    QVERIFY(!(f.RadioButton1->focusPolicy() & Qt::TabFocus));
}

void TestForm1::resizing() {
    TForm1& f = at_->w->form1;
    at_->w->show();
    const int dw = 300, dh = 100;
    f.resize(934 + dw, 489 + dh);
    // The first list takes all of the extra width, 456 + 300 = 756, and the second moves right by
    // the same 300 at its old width. Both take the extra height.
    QTRY_COMPARE_WITH_TIMEOUT(f.ListBox1->geometry(), QRect(9, 64, 456 + dw, 361 + dh), patience);
    QCOMPARE(f.ListBox2->geometry(), QRect(468 + dw, 64, 453, 361 + dh));
    QCOMPARE(f.ComboBox1->geometry(), QRect(8, 8, 913 + dw, 22));
    QCOMPARE(f.RadioButton1->geometry(), QRect(472, 32, 113, 25));
    QCOMPARE(f.RadioButton2->geometry(), QRect(8, 32, 129, 25));
    QCOMPARE(f.Label1->pos(), QPoint(8, 8));
    // Each button keeps its distance to the bottom, and its middle its
    // fraction of the width.
    const QRect designs[] = {{21, 440, 169, 49}, {210, 440, 209, 49}, {759, 440, 162, 49}, {544, 440, 193, 49}};
    const QPushButton* buttons[] = {f.Button1, f.Button2, f.Button3, f.Button4};
    for (int k = 0; k < 4; ++k) {
        // Button1's middle is (21 + 84.5) / 934, about 0.113. At a width of 1234 that is about
        // 139.4, which puts its left edge near 55.
        const double fraction = (designs[k].x() + designs[k].width() / 2.0) / 934.0;
        const double now = (buttons[k]->x() + buttons[k]->width() / 2.0) / f.width();
        // Positions are whole pixels, so the middle may be off by less than one pixel, which is 1
        // / width as a fraction.
        QVERIFY2(qAbs(fraction - now) < 1.0 / f.width(), qPrintable(buttons[k]->objectName()));
        QCOMPARE(buttons[k]->size(), designs[k].size());
        // Keeping the distance to the bottom means moving down by the whole growth: 440 + 100 =
        // 540.
        QCOMPARE(buttons[k]->y(), designs[k].y() + dh);
    }
}

void TestForm1::refreshShowsTheFolderAnew() {
    touch({u"A.avi", u"B.avi", u"x.srt"});
    TForm1& f = at_->w->form1;
    at_->w->show();
    QCOMPARE(at_->w->films(), QStringList({"A.avi", "B.avi"}));
    QCOMPARE(at_->w->subtitles(), QStringList({"x.srt"}));
    // Renamed and added outside the program.
    fs::rename("x.srt", "A.srt");
    touch({u"c.sub", u"d.mkv"});
    // The click is handled before mouseClick returns, so the lists can be read right after it.
    QTest::mouseClick(f.Button4, Qt::LeftButton);
    // A.avi has left the list because A.srt now bears its name; films that already have their
    // subtitle are not shown, and neither is that subtitle.
    QCOMPARE(at_->w->films(), QStringList({"B.avi", "d.mkv"}));
    QCOMPARE(at_->w->subtitles(), QStringList({"c.sub"}));
}

void TestForm1::selection_data() {
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<int>("film");
    QTest::addColumn<int>("subtitle");
    // The first entry of a filled list is selected from the start; -1 stands for no selection, as
    // an empty list has.
    QTest::newRow("both lists") << QStringList{"a.avi", "b.srt"} << 0 << 0;
    QTest::newRow("no subtitles") << QStringList{"a.avi", "b.avi"} << 0 << -1;
    QTest::newRow("nothing") << QStringList{} << -1 << -1;
}

void TestForm1::selection() {
    QFETCH(QStringList, files);
    QFETCH(int, film);
    QFETCH(int, subtitle);
    // The files are written before the show, so that the first listing finds them.
    for (const QString& name : files)
        writefile(name.toStdString());
    at_->w->show();
    QCOMPARE(at_->w->form1.ListBox1->itemindex(), film);
    QCOMPARE(at_->w->form1.ListBox2->itemindex(), subtitle);
}

void TestForm1::aClickNeverLeavesAListWithoutSelection() {
    touch({u"a.avi", u"b.avi"});
    at_->w->show();
    ListBox* list = at_->w->form1.ListBox1;
    const QRect first = list->visualRect(list->model()->index(0, 0));
    // A click with Ctrl on the selected row would normally take its selection away.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::ControlModifier, first.center());
    QCOMPARE(list->itemindex(), 0);
    // Two rows fill only the top of the list, so a point 5 pixels above its lower edge hits no
    // row.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, QPoint(5, list->viewport()->height() - 5));
    QCOMPARE(list->itemindex(), 0);
    const QRect second = list->visualRect(list->model()->index(1, 0));
    // A plain click on another row still has to move the selection, so the list cannot simply
    // ignore the mouse.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, second.center());
    QCOMPARE(list->itemindex(), 1);
}

void TestForm1::enterPressesTheFocusedButton() {
    at_->w->show();
    // Keyboard focus takes effect only in an active window, so this wait comes before setFocus.
    QVERIFY(QTest::qWaitForWindowActive(&at_->w->form1, patience));
    // Made after the show, so the film can appear in the list only if Enter has pressed the
    // button.
    touch({u"new.avi"});
    at_->w->form1.Button4->setFocus();
    QTest::keyClick(at_->w->form1.Button4, Qt::Key_Return);
    QCOMPARE(at_->w->films(), QStringList{"new.avi"});
}

void TestForm1::theHiddenLabelStaysUnderTheFolderBox() {
    // A current folder far longer than the box is wide.
    fs::path deep = fs::current_path();
    // Eight levels of 40 letters and a slash each add 328 characters, enough for the check for
    // more than 300 whatever the temporary folder is called.
    for (int k = 0; k < 8; ++k)
        deep /= std::string(40, char('a' + k));
    fs::create_directories(deep);
    fs::current_path(deep);
    TForm1& f = at_->w->form1;
    at_->w->show();
    // The window was built in another folder; refreshing makes it take up the current one and put
    // its long path into the label.
    QTest::mouseClick(f.Button4, Qt::LeftButton);
    QVERIFY(f.Label1->text().size() > 300);
    QTRY_VERIFY_WITH_TIMEOUT(f.Label1->width() > 100, patience);  // laid out for its new text
    // The label lies under the box, so any part reaching past the box's edge would show.
    QVERIFY(f.ComboBox1->geometry().contains(f.Label1->geometry()));
}

namespace {

// What the window showed when it first painted.
struct FirstPaint : QObject {
    TForm1* form = nullptr;
    // -1 means that nothing has been painted yet. The filter tests it to record the first paint
    // only.
    int films = -1;
    bool busy = false;
    // Runs before the form handles its event, so it sees the state that this paint is about to
    // draw.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == form && event->type() == QEvent::Paint && films < 0) {
            films = form->ListBox1->count();
            // Null when no override cursor is set, hence the check before its shape is read.
            const QCursor* c = QGuiApplication::overrideCursor();
            busy = c && c->shape() == Qt::WaitCursor;
        }
        // False passes the event on, so the form still paints.
        return false;
    }
};

}  // namespace

void TestForm1::theWindowPaintsBeforeItsListing() {
    // The path is relative to the current folder, the films folder, so "series" comes to lie
    // beside it.
    fs::create_directory("../series");
    writefile("../series/ep1.mkv");
    const std::u16string series = at_->dir.u16() + u"/series";
    // A second window of its own, started with a folder argument; the one from init stays unshown.
    Window w(at_->dir.u16() + u"/exe/", series);
    FirstPaint first;
    first.form = &w.form1;
    w.form1.installEventFilter(&first);
    w.form1.show();
    QTRY_VERIFY_WITH_TIMEOUT(first.films >= 0, patience);
    // The folder has one film, so a count of 0 proves that the paint came before the listing.
    QCOMPARE(first.films, 0);
    QVERIFY(first.busy);
    // Then the start folder's lists, the cursor back.
    QTRY_COMPARE_WITH_TIMEOUT(w.films(), QStringList{"ep1.mkv"}, patience);
    QCOMPARE(w.form1.ComboBox1->currentText(), qs(series));
    // The wait cursor is set for the whole program and has to be taken back once the lists are
    // there.
    QVERIFY(!QGuiApplication::overrideCursor());
}

// The three acts arrive by different ways: a key to the form, and clicks on two buttons, one of
// which also asks a question.
void TestForm1::anActBeforeTheListsWaitsForThem_data() {
    QTest::addColumn<QString>("act");
    QTest::newRow("F5") << "F5";
    QTest::newRow("Перечитать") << "Button4";
    QTest::newRow("Переименовать все") << "Button2";
}

// The act comes right after the show, before any paint: the start step runs
// first, on the start folder, and the act on its lists.
void TestForm1::anActBeforeTheListsWaitsForThem() {
    QFETCH(QString, act);
    fs::create_directory("../series");
    writefile("../series/ep1.mkv");
    writefile("../series/rus.srt");
    Window w(at_->dir.u16() + u"/exe/", at_->dir.u16() + u"/series");
    // The question is answered with no, so nothing is renamed and the lists compared below are the
    // same for all three acts.
    w.dialogs.answers = {TForm2::no};
    TForm1& f = w.form1;
    f.show();
    // Shows that the start step is still to come; otherwise the test would pass without testing
    // the order.
    QVERIFY(f.window().startwaits());
    if (act == "F5")
        QTest::keyClick(&f, Qt::Key_F5);
    else if (act == "Button4")
        QTest::mouseClick(f.Button4, Qt::LeftButton);
    else
        QTest::mouseClick(f.Button2, Qt::LeftButton);
    // No events are waited for in between, so the act itself must have run the start step.
    QVERIFY(!f.window().startwaits());
    QCOMPARE(w.films(), QStringList{"ep1.mkv"});
    QCOMPARE(w.subtitles(), QStringList{"rus.srt"});
    if (act == "Button2") {
        QCOMPARE(w.dialogs.questions.size(), 1);
        // The question names the subtitle from the start folder, so the renaming worked on the new
        // lists and not on empty ones.
        QCOMPARE(w.dialogs.questions[0].label1, QString("rus.srt"));
    } else {
        // The other two acts only read the folder and have nothing to ask.
        QVERIFY(w.dialogs.questions.isEmpty());
    }
    QVERIFY(!QGuiApplication::overrideCursor());
}

QTEST_MAIN(TestForm1)
#include "tst_form1.moc"
