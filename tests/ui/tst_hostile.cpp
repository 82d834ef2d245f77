// Names that would steer the text around them (bidirectional overrides and
// isolates, line ends, markup) shown marked in every list row, question,
// tooltip and message of the window, and renamed by their real names.
#include "app/shown.h"
#include "ui/convert.h"
#include "fakedialogs.h"
#include "ui/listbox.h"

#include <QApplication>
#include <QHelpEvent>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTextDocument>
#include <QToolTip>

using namespace testsupport;

class TestHostile : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void rowsQuestionsAndMessagesShowMarks();
    void tooltipsArePlainText();

private:
    std::unique_ptr<WindowFolder> at_;
};

namespace {

// What a tooltip shows, as a user reads it.
QString rendered(const QString& tip) {
    QTextDocument doc;
    if (Qt::mightBeRichText(tip))
        doc.setHtml(tip);
    else
        doc.setPlainText(tip);
    return doc.toPlainText();
}

}  // namespace

void TestHostile::init() {
    at_ = std::make_unique<WindowFolder>();
}

void TestHostile::cleanup() { at_.reset(); }

void TestHostile::rowsQuestionsAndMessagesShowMarks() {
    const std::u16string film = u"A\u202Egpj.avi", sub = u"line\nbreak\u2067.srt", other = u"B.avi",
                         taken = u"<b>c<i>\u200F.srt";
    at_->open({film, other, sub, taken});
    TForm1& f = at_->w->form1;
    QCOMPARE(at_->w->films(), (QStringList{"A\\u202egpj.avi", "B.avi"}));
    QCOMPARE(at_->w->subtitles(), (QStringList{"<b>c<i>\\u200f.srt", "line\\nbreak\\u2067.srt"}));

    // The pair renamed by its real names, the question showing them marked.
    f.ListBox2->setitemindex(1);
    QTest::mouseClick(f.Button1, Qt::LeftButton);
    QCOMPARE(at_->w->dialogs.questions.size(), 1);
    QCOMPARE(at_->w->dialogs.questions[0].label1, QString("line\\nbreak\\u2067.srt"));
    QCOMPARE(at_->w->dialogs.questions[0].label3, QString("A\\u202egpj.srt ?"));
    QCOMPARE(readfile(pathof(u"A\u202Egpj.srt")), utf8(sub));
    QCOMPARE(at_->w->subtitles(), QStringList{"<b>c<i>\\u200f.srt"});

    // Its failure names the file marked; the message box takes plain text.
    touch({u"B.srt"});
    QTest::mouseClick(f.Button1, Qt::LeftButton);
    QCOMPARE(at_->w->dialogs.errors,
             QStringList{"Не удалось переименовать <b>c<i>\\u200f.srt. Файл с таким именем (B.srt) уже есть."});

    // Ctrl+Z's question: its own lines, the names in them marked.
    QTest::keyClick(f.ListBox1, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(at_->w->dialogs.undoquestions.size(), 1);
    const QStringList lines = at_->w->dialogs.undoquestions[0].split('\n');
    QCOMPARE(lines.size(), 3);
    QCOMPARE(lines[2], QString("A\\u202egpj.srt → line\\nbreak\\u2067.srt"));
    QCOMPARE(readfile(pathof(sub)), utf8(sub));
}

void TestHostile::tooltipsArePlainText() {
    // Long enough to be shortened, so that the whole name is in a tooltip.
    const QString markup = "<font color=red size=7>" + QString(150, 'x') + "<b>\u202E<i>.srt";
    at_->open({us(markup) + u".avi", u"a.avi"});
    ListBox* box = at_->w->form1.ListBox1;
    const QPoint at = box->visualRect(box->model()->index(0, 0)).topLeft() + QPoint(5, 3);
    QHelpEvent rowtip(QEvent::ToolTip, at, box->viewport()->mapToGlobal(at));
    QApplication::sendEvent(box->viewport(), &rowtip);
    QVERIFY(QToolTip::isVisible());
    const QString whole = "<font color=red size=7>" + QString(150, 'x') + "<b>\\u202e<i>.srt";
    QCOMPARE(rendered(QToolTip::text()), whole + ".avi");
    QToolTip::hideText();

    TForm2& form = at_->w->form2;
    form.setlabeltext(form.Label3, qs(app::shown(us(markup) + u" ?")));
    QCOMPARE(form.Label3->textFormat(), Qt::PlainText);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QHelpEvent labeltip(QEvent::ToolTip, QPoint(5, 5), form.Label3->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(form.Label3, &labeltip);
    QVERIFY(QToolTip::isVisible());
    QCOMPARE(rendered(QToolTip::text()), whole + " ?");
    form.hide();
}

QTEST_MAIN(TestHostile)
#include "tst_hostile.moc"
