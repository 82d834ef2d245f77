// The two rename commands of the main window.
#include "Unit1.h"

#include "Unit2.h"
#include "convert.h"
#include "dialogs.h"
#include "listbox.h"

#include "rename.h"

#include <QCheckBox>
#include <QLabel>
#include <QRadioButton>

#include <algorithm>

namespace {

core::Direction direction(const QRadioButton* subsasfilm) {
    return subsasfilm->isChecked() ? core::Direction::subsasfilm : core::Direction::filmassubs;
}

}  // namespace

void TForm1::fillquestion(const core::RenamePlan& plan) {
    form2_.Label1->setText(qs(plan.from));
    form2_.Label3->setText(qs(core::question(plan)));
}

void TForm1::showerror() {
    // The old name as the dialog holds it.
    dialogs_.error(this, qs(core::errortext(us(form2_.Label1->text()))));
}

void TForm1::dorename() {
    if (ListBox1->count() == 0 || ListBox2->count() == 0)
        return;
    form2_.CheckBox1->setVisible(false);
    int i = ListBox1->itemindex();
    int j = ListBox2->itemindex();
    if (i < 0 || j < 0)
        return;  // nothing selected: nothing to rename
    const core::RenamePlan plan =
        core::composerename(us(ListBox1->item(i)), us(ListBox2->item(j)), direction(RadioButton1));
    fillquestion(plan);
    if (dialogs_.confirm(form2_) != TForm2::yes)
        return;

    ListBox1->deleteitems(i);
    ListBox2->deleteitems(j);
    ListBox1->setitemindex(std::min(i, ListBox1->count() - 1));
    ListBox2->setitemindex(std::min(j, ListBox2->count() - 1));

    if (core::renamefile(plan) != platform::success) {
        showerror();
        return;  // the index file stays with the subtitle that kept its name
    }
    core::renameindex(plan);
}

void TForm1::batchrename() {
    form2_.CheckBox1->setVisible(true);
    form2_.CheckBox1->setChecked(false);
    if (ListBox1->count() == 0 || ListBox2->count() == 0)
        return;
    const int n = std::min(ListBox1->count(), ListBox2->count());

    // Pairs done but still in the lists: taken out in one step before
    // anything is shown and at the end, so that the lists never shrink one
    // row at a time while no question is asked.
    int done = 0;
    auto takeout = [&] {
        if (done == 0)
            return;
        ListBox1->deleteitems(0, done);
        ListBox2->deleteitems(0, done);
        ListBox1->setitemindex(0);
        ListBox2->setitemindex(0);
        done = 0;
    };

    for (int k = 0; k < n; ++k) {
        const core::RenamePlan plan = core::composerename(
            us(ListBox1->item(done)), us(ListBox2->item(done)), direction(RadioButton1));
        fillquestion(plan);
        if (!form2_.CheckBox1->isChecked()) {
            takeout();
            if (dialogs_.confirm(form2_) != TForm2::yes)
                return;
        }
        if (core::renamefile(plan) != platform::success) {
            takeout();
            showerror();
            return;  // the pair stays at the top of both lists
        }
        core::renameindex(plan);
        ++done;
    }
    takeout();
}
