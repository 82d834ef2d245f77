/*
 * Replaces the dialogs with scripted answers, so that a window can run without a user. Each call
 * records what it was shown and returns at once. Confirmations and undo questions draw on the same
 * queue of answers, in the order they are asked.
 */
#include "fakedialogs.h"

#include "patience.h"
#include "ui/listbox.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>

int FakeDialogs::confirm(TForm2& form) {
    questions.append({form.Label1->text(), form.Label3->text(), !form.CheckBox1->isHidden()});
    // Runs after the question is recorded and before an answer is taken, so it may still add
    // answers.
    if (whileopen)
        whileopen(form);
    return answers.isEmpty() ? TForm2::yes : answers.takeFirst();
}

int FakeDialogs::confirmundo(UndoQuestion& form) {
    undoquestions.append(form.Label1->text());
    return answers.isEmpty() ? UndoQuestion::yes : answers.takeFirst();
}

int FakeDialogs::showplan(PlanWindow& form) {
    plans.append(form.ListBox1->items());
    // Starting counts only while Button1 is enabled, as for a real user.
    return planstart && form.Button1->isEnabled() ? PlanWindow::yes : PlanWindow::no;
}

void FakeDialogs::error(QWidget*, const QString& text) { errors.append(text); }

QString FakeDialogs::pickfolder(QWidget*) {
    ++picks;
    return folder;
}

Window::Window(std::u16string exedir, std::u16string arg) : form1(form2, dialogs) {
    // setstart takes the argument first, the reverse of this constructor.
    form1.setstart(std::move(arg), std::move(exedir));
}

void Window::show() {
    form1.show();
    // qWaitFor keeps handling events while it waits; a timeout aborts the test program.
    if (!QTest::qWaitFor([this] { return !form1.window().startwaits(); }, patience))
        qFatal("the window never listed its start folder");
}

QStringList Window::films() const { return form1.ListBox1->items(); }

QStringList Window::subtitles() const { return form1.ListBox2->items(); }

WindowFolder::WindowFolder() {
    // dir is already the current folder here, so both names land inside it.
    std::filesystem::create_directory("exe");
    std::filesystem::create_directory("films");
    std::filesystem::current_path("films");
}

void WindowFolder::open(const std::vector<std::u16string>& files) {
    testsupport::touch(files);
    w = std::make_unique<Window>(exedir());
    w->show();
}
