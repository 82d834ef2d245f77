/*
 * Sets up the question dialog from the form2 description and then finds its controls by name,
 * which relies on the base class being constructed before the members.
 */
#include "ui/Unit2.h"

#include "ui/formcontrols.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>

TForm2::TForm2(QWidget* parent)
    : QuestionDialog(app::forms::form2, parent),
      Button1(formcontrol<QPushButton>(this, u"Button1")),
      Button2(formcontrol<QPushButton>(this, u"Button2")),
      CheckBox1(formcontrol<QCheckBox>(this, u"CheckBox1")),
      Label1(formcontrol<QLabel>(this, u"Label1")),
      Label2(formcontrol<QLabel>(this, u"Label2")),
      Label3(formcontrol<QLabel>(this, u"Label3")) {}
