// The dialogs the commands raise, behind one small interface so that tests
// can answer them; ModalDialogs shows the real ones.
#pragma once

#include <QString>

class PlanWindow;
class QWidget;
class TForm2;
class UndoQuestion;

class Dialogs {
public:
    virtual ~Dialogs() = default;
    // Shows the confirmation dialog as filled in and returns its result.
    virtual int confirm(TForm2& form) = 0;
    // Shows the undo question as filled in and returns its result.
    virtual int confirmundo(UndoQuestion& form) = 0;
    // Shows the plan window as filled in and returns its result.
    virtual int showplan(PlanWindow& form) = 0;
    virtual void error(QWidget* parent, const QString& text) = 0;
    // The chosen folder in the system's own form, or empty when cancelled.
    virtual QString pickfolder(QWidget* parent) = 0;
};

class ModalDialogs : public Dialogs {
public:
    int confirm(TForm2& form) override;
    int confirmundo(UndoQuestion& form) override;
    int showplan(PlanWindow& form) override;
    void error(QWidget* parent, const QString& text) override;
    QString pickfolder(QWidget* parent) override;
};
