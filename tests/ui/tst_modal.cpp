// The real modal dialogs, once each: the confirmation, the error box and the
// folder picker, answered as a user would while they run.
#include "ui/Unit2.h"
#include "ui/dialogs.h"
#include "testsupport.h"
#include "ui/translations.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>

using namespace testsupport;

// Every test arms whenmodal first and then makes a call that blocks until its dialog is answered.
// The dialog's own event loop fires the timer, the lambda acts on the dialog, and only then does
// the call return. What the lambda sees is mostly carried out through locals captured by reference
// and compared afterwards.
class TestModal : public QObject {
    Q_OBJECT
private slots:
    void confirmationRunsModally();
    void aHeldEnterAnswersNothing();
    void errorBox();
    void folderPicker();
    void folderPickerCancelled();
    void theToolkitSpeaksTheDesktopsLanguage();

private:
    // Runs `answer` on the modal dialog once it is up.
    void whenmodal(std::function<void(QWidget*)> answer);
};

// Polls every 10 ms, because the dialog becomes the active modal widget only after the test has
// entered its blocking call.
void TestModal::whenmodal(std::function<void(QWidget*)> answer) {
    auto* timer = new QTimer(this);
    timer->setInterval(10);
    connect(timer, &QTimer::timeout, this, [timer, answer] {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            // Stopped before the answer runs: an answer can spin the event loop itself, and
            // another tick would then answer the same dialog twice. deleteLater is used since the
            // timer is still emitting its signal here.
            timer->stop();
            timer->deleteLater();
            answer(modal);
        }
    });
    timer->start();
}

void TestModal::confirmationRunsModally() {
    TForm2 form;
    ModalDialogs dialogs;
    bool wasmodal = false;
    whenmodal([&](QWidget* modal) {
        wasmodal = modal == &form && form.isModal();
        QTest::mouseClick(form.Button1, Qt::LeftButton);
    });
    // Button1 gives 1, closing the window without a button gives 2. The second call runs the same
    // form again after it was answered once.
    QCOMPARE(dialogs.confirm(form), 1);
    QVERIFY(wasmodal);
    whenmodal([&](QWidget*) { form.close(); });
    QCOMPARE(dialogs.confirm(form), 2);
}

// The repeats of a held Enter, the one that opened the question, never
// answer it; an Enter pressed in it does.
void TestModal::aHeldEnterAnswersNothing() {
    TForm2 form;
    ModalDialogs dialogs;
    bool stillopen = false;
    whenmodal([&](QWidget*) {
        form.Button1->setFocus();
        for (int k = 0; k < 5; ++k) {
            // The last argument marks the press as an auto-repeat, which is what sets these five
            // apart from the real keyClick below.
            QKeyEvent repeat(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"), true);
            QApplication::sendEvent(form.Button1, &repeat);
        }
        // Read before the real Enter, which closes the form.
        stillopen = form.isVisible();
        QTest::keyClick(form.Button1, Qt::Key_Return);
    });
    QCOMPARE(dialogs.confirm(form), 1);
    QVERIFY(stillopen);
}

void TestModal::errorBox() {
    ModalDialogs dialogs;
    QWidget window;
    QString text;
    // The starting values all differ from the expected ones, so the comparisons cannot pass unless
    // the lambda has filled them in.
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    int buttons = 0;
    QWidget* parent = nullptr;
    Qt::TextFormat format = Qt::AutoText;
    whenmodal([&](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        QVERIFY(box);
        text = box->text();
        icon = box->icon();
        buttons = static_cast<int>(box->buttons().size());
        parent = box->parentWidget();
        format = box->textFormat();
        box->button(QMessageBox::Ok)->click();
    });
    // A name that looks like markup is shown as it is written.
    const QString message = "Не удалось переименовать <i>B &lt;x&gt;.srt. Наверное, файл чем-то открыт.";
    dialogs.error(&window, message);
    QCOMPARE(text, message);
    QCOMPARE(format, Qt::PlainText);
    QCOMPARE(icon, QMessageBox::Critical);
    QCOMPARE(buttons, 1);
    QCOMPARE(parent, &window);
}

void TestModal::folderPicker() {
    TempFolder dir;
    fs::create_directory("Films");
    const QString films = QString::fromStdU16String((dir.path() / "Films").u16string());
    ModalDialogs dialogs;
    whenmodal([&](QWidget* modal) {
        auto* picker = qobject_cast<QFileDialog*>(modal);
        QVERIFY(picker);
        QCOMPARE(picker->fileMode(), QFileDialog::Directory);
        picker->setDirectory(films);
        picker->selectFile(films);
        // QFileDialog makes accept protected; through a QDialog pointer it can be called, and
        // being virtual it still runs the picker's own version.
        static_cast<QDialog*>(picker)->accept();  // as the Open button does
    });
    QCOMPARE(dialogs.pickfolder(nullptr), films);
}

void TestModal::folderPickerCancelled() {
    ModalDialogs dialogs;
    whenmodal([](QWidget* modal) { qobject_cast<QDialog*>(modal)->reject(); });
    // An empty string is how a caller tells a cancelled picker from a chosen folder.
    QVERIFY(dialogs.pickfolder(nullptr).isEmpty());
}

void TestModal::theToolkitSpeaksTheDesktopsLanguage() {
    // Loaded before the picker opens, so that its buttons come up translated.
    if (!loadtoolkittranslation(*qApp, QLocale(QLocale::Russian, QLocale::Russia)))
        QSKIP("Qt's Russian translation is not installed here");
    ModalDialogs dialogs;
    QString cancel;
    whenmodal([&](QWidget* modal) {
        auto* buttons = modal->findChild<QDialogButtonBox*>();
        QVERIFY(buttons);
        // Copied while the picker is still up, before reject ends it.
        cancel = buttons->button(QDialogButtonBox::Cancel)->text();
        qobject_cast<QDialog*>(modal)->reject();
    });
    dialogs.pickfolder(nullptr);
    QCOMPARE(cancel, QString("Отмена"));
}

QTEST_MAIN(TestModal)
#include "tst_modal.moc"
