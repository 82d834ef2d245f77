/*
 * Fills the plan dialog and sizes it to its contents. The base constructor makes the controls, so
 * the members can look them up by name after it. setplan then fills the list, measures its widest
 * row and has planfit work out the window's size from that and the room on the screen.
 */
#include "ui/planwindow.h"

#include "ui/convert.h"
#include "ui/formcontrols.h"
#include "ui/listbox.h"
#include "ui/windowlook.h"

#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>

PlanWindow::PlanWindow(QWidget* parent)
    : QuestionDialog(app::forms::planform, parent),
      ListBox1(formcontrol<ListBox>(this, u"ListBox1")),
      Button1(formcontrol<QPushButton>(this, u"Button1")),
      Button2(formcontrol<QPushButton>(this, u"Button2")),
      Label1(formcontrol<QLabel>(this, u"Label1")) {}

void PlanWindow::setplan(const app::PlanShown& plan) {
    QStringList rows;
    int widest = 0;
    const QFontMetrics metrics(ListBox1->font());
    for (const app::PlanRow& row : plan.rows) {
        rows.append(qs(row.text));
        widest = std::max(widest, metrics.horizontalAdvance(rows.back()));
    }
    ListBox1->setitems(rows);
    ListBox1->setitemindex(rows.isEmpty() ? -1 : 0);
    // Leaves two average characters past the widest row: 300 pixels with 6-pixel characters scroll
    // to 312.
    ListBox1->setscrollwidth(widest + 2 * metrics.averageCharWidth());
    Label1->setText(qs(plan.heading));
    Button1->setEnabled(plan.canstart);

    // The work area of the screen it shows on, less the frame it had when
    // last shown.
    const QScreen* on = parentWidget() ? parentWidget()->screen() : screen();
    if (!on)
        on = QGuiApplication::primaryScreen();
    const QSize frame = frameGeometry().size() - geometry().size();
    const QRect work = on ? on->availableGeometry() : QRect(0, 0, 1024, 768);
    // An empty list gives -1 as its row hint, so the font's height takes over.
    const int rowheight = std::max(ListBox1->sizeHintForRow(0), metrics.height());
    const app::forms::Size size =
        app::planfit(widest, Label1->sizeHint().width(), plan.rows.size(), rowheight,
                     {work.width() - frame.width(), work.height() - frame.height()});
    setFixedSize(size.w, size.h);
    ListBox1->setFocus();
    // A window still hidden is centred by showEvent when it opens.
    if (isVisible())
        centreonscreen(this);
}
