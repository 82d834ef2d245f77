// A form's controls made from its table in app/forms.h: the right widget
// for each kind, named, captioned and in its font, at its design place.
#pragma once

#include "app/forms.h"

#include <QString>
#include <QWidget>

class AnchorLayout;

// Makes every control of `form` as a child of `parent`, in the table's order,
// laid out by `layout`, the ones that take the focus in that order.
void makecontrols(const app::forms::Form& form, QWidget* parent, AnchorLayout* layout);

// A control that makecontrols made, by its name.
template <typename W>
W* formcontrol(const QWidget* parent, const char16_t* name) {
    return parent->findChild<W*>(QString::fromUtf16(name), Qt::FindDirectChildrenOnly);
}
