/*
 * Turns each entry of a form's table into a widget, names it, sets its font and hands it to the
 * layout with its design rectangle, anchors and sizing. The object name set here is what
 * formcontrol searches for, so a lookup finds a control only after makecontrols has run. Focus
 * order follows table order, labels left out.
 */
#include "ui/formcontrols.h"

#include "ui/anchorlayout.h"
#include "ui/fonts.h"
#include "ui/listbox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

namespace {

using app::forms::Control;
using app::forms::Kind;

QWidget* make(const Control& c, QWidget* parent) {
    const QString text = QString::fromUtf16(c.text);
    switch (c.kind) {
    case Kind::listbox:
        return new ListBox(parent);
    case Kind::button: {
        auto* b = new QPushButton(text, parent);
        b->setAutoDefault(false);  // Enter presses whichever button has the focus
        return b;
    }
    case Kind::radiobutton:
        return new QRadioButton(text, parent);
    case Kind::checkbox:
        return new QCheckBox(text, parent);
    case Kind::combobox: {
        auto* box = new QComboBox(parent);
        box->setEditable(true);
        // Without this, Enter in the editable box would add the typed text to its list.
        box->setInsertPolicy(QComboBox::NoInsert);
        box->setCompleter(nullptr);  // completes as the program says
        return box;
    }
    case Kind::label: {
        auto* l = new QLabel(text, parent);
        l->setTextFormat(Qt::PlainText);  // a name is shown as it is written
        // A width of 0 in the table sets no limit.
        if (c.most.w > 0)
            l->setMaximumSize(c.most.w, c.most.h);
        return l;
    }
    }
    // A new kind needs its own case above, as makecontrols uses the widget at once.
    return nullptr;
}

AnchorLayout::Size sizeof_(app::forms::Sizing sizing) {
    switch (sizing) {
    case app::forms::Sizing::keepheight:
        return AnchorLayout::Size::keepheight;
    case app::forms::Sizing::totext:
        return AnchorLayout::Size::totext;
    case app::forms::Sizing::fixed:
        break;
    }
    return AnchorLayout::Size::fixed;
}

}  // namespace

void makecontrols(const app::forms::Form& form, QWidget* parent, AnchorLayout* layout) {
    QWidget* previous = nullptr;
    for (const Control& c : form.controls) {
        QWidget* w = make(c, parent);
        w->setObjectName(QString::fromUtf16(c.name));
        // The window's own font is theirs already.
        if (c.font != app::forms::Font::window)
            w->setFont(fontof(c.font));
        if (auto* list = qobject_cast<ListBox*>(w))
            list->setscrollwidth(c.extent);
        // The cast carries the bits over unchanged, so the table's anchor flags must have the
        // values of AnchorLayout's.
        layout->addWidget(w, QRect(c.at.x, c.at.y, c.at.w, c.at.h),
                          AnchorLayout::Anchors::fromInt(static_cast<int>(c.anchors)), sizeof_(c.sizing));
        if (c.kind == Kind::label)
            continue;
        // Tab order is linked pair by pair: for a button, a label and a list, the one call joins
        // button and list.
        if (previous)
            QWidget::setTabOrder(previous, w);
        previous = w;
    }
}
