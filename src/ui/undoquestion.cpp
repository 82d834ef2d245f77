/*
 * Lets the base class build the controls from the form's table, then looks them up by name.
 */
#include "ui/undoquestion.h"

#include "ui/formcontrols.h"

#include <QLabel>
#include <QPushButton>

UndoQuestion::UndoQuestion(QWidget* parent)
    : QuestionDialog(app::forms::undoquestion, parent),
      Button1(formcontrol<QPushButton>(this, u"Button1")),
      Button2(formcontrol<QPushButton>(this, u"Button2")),
      Label1(formcontrol<QLabel>(this, u"Label1")) {}
