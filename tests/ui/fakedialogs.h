// Answers the window's dialogs for the tests and remembers what was asked.
#pragma once

#include "ui/Unit1.h"
#include "ui/Unit2.h"
#include "ui/undoquestion.h"
#include "ui/planwindow.h"
#include "ui/dialogs.h"
#include "testsupport.h"

#include <QList>
#include <QStringList>

#include <functional>
#include <memory>

class FakeDialogs : public Dialogs {
public:
    struct Question {
        QString label1, label3;
        bool checkboxshown;
    };

    // Answers in turn; once they run out, yes.
    QList<int> answers;
    // Runs while the dialog is "open", as a user in it would.
    std::function<void(TForm2&)> whileopen;
    QList<Question> questions;
    QStringList undoquestions;  // the undo question's text, answered from `answers` too
    QStringList errors;
    QList<QStringList> plans;  // the plan window's rows, as each was shown
    bool planstart = false;    // the user starts the run from it, else closes it
    QString folder;  // what the folder picker returns
    int picks = 0;

    int confirm(TForm2& form) override;
    int confirmundo(UndoQuestion& form) override;
    int showplan(PlanWindow& form) override;
    void error(QWidget* parent, const QString& text) override;
    QString pickfolder(QWidget* parent) override;
};

// A main window with its dialog, its start pointed at a folder of the test's
// own in place of the executable's.
struct Window {
    explicit Window(std::u16string exedir, std::u16string arg = u"");
    TForm2 form2;
    FakeDialogs dialogs;
    TForm1 form1;
    // Shows the main window and waits for its start: the lists filled.
    void show();
    QStringList films() const;
    QStringList subtitles() const;
};

// A folder of the test's own: exe/ where the history goes and films/, the
// current folder; `open` fills films/ and shows a window started on it.
struct WindowFolder {
    WindowFolder();
    void open(const std::vector<std::u16string>& files);
    std::u16string exedir() const { return dir.u16() + u"/exe/"; }

    testsupport::TempFolder dir;
    std::unique_ptr<Window> w;  // after `dir`, so that it goes first
};
