/*
 * Holds the layout of the windows as constant tables: an array of controls for each form, and a
 * Form that adds its name, caption and client size. The arrays are reached through Form::controls,
 * a span over static storage that stays valid for the whole run. The order of the rows matters,
 * since it is the tab order. Controls are looked up by name through Form::find.
 */
#include "app/forms.h"

namespace app::forms {

namespace {

// Both ComboBox1 and Label1 take their place from here, so moving the box moves the label that it
// has to cover.
constexpr Rect folderbox{8, 8, 913, 22};

// The buttons of both questions stand where the rename question has them.
constexpr Rect yesbutton{112, 104, 129, 49};
constexpr Rect nobutton{288, 104, 137, 49};
// Has to hold the buttons above: they end at 288 + 137 = 425 across and 104 + 49 = 153 down.
constexpr Size question{547, 170};

// Extra width goes to ListBox1 alone, while ListBox2 keeps its width and moves with the right
// edge. At a client width of 1034, 100 more than designed, the first ends at 9 + 556 = 565 and the
// second starts at 568, so the gap of 3 stays. The buttons have no side anchor and keep their
// share of the width.
constexpr Control form1controls[] = {
    {u"ListBox1", Kind::listbox, u"", {9, 64, 456, 361}, left | top | right | bottom, Font::name, Sizing::fixed,
     {}, 700},
    {u"ListBox2", Kind::listbox, u"", {468, 64, 453, 361}, top | right | bottom, Font::name, Sizing::fixed, {},
     700},
    {u"Button1", Kind::button, u"Переименовать выделенные", {21, 440, 169, 49}, bottom, Font::window},
    {u"Button2", Kind::button, u"Переименовать все в этом порядке", {210, 440, 209, 49}, bottom, Font::window},
    {u"Button3", Kind::button, u"Сменить каталог", {759, 440, 162, 49}, bottom, Font::window},
    {u"RadioButton1", Kind::radiobutton, u"Сабы как фильм", {472, 32, 113, 25}, left | top, Font::window},
    {u"RadioButton2", Kind::radiobutton, u"Фильм как сабы", {8, 32, 129, 25}, left | top, Font::window},
    {u"Button4", Kind::button, u"Перечитать", {544, 440, 193, 49}, bottom, Font::window},
    {u"ComboBox1", Kind::combobox, u"", folderbox, left | top | right | bottom, Font::folder, Sizing::keepheight},
    // Covered by the folder box, and never out from under it.
    {u"Label1", Kind::label, u"Label1", {folderbox.x, folderbox.y, 0, 0}, left | top, Font::namebold,
     Sizing::totext, {folderbox.w, folderbox.h}},
};

// Only the two buttons carry a result; the check box has none and so does not close the dialog.
constexpr Control form2controls[] = {
    {u"Button1", Kind::button, u"Да, давай уже", yesbutton, left | top, Font::window, Sizing::fixed, {}, 0, yes},
    {u"Button2", Kind::button, u"Стоп, тут чёто не то", nobutton, left | top, Font::window, Sizing::fixed, {}, 0,
     no},
    {u"CheckBox1", Kind::checkbox, u"ДА для всех", {16, 112, 89, 33}, left | top, Font::window},
    {u"Label1", Kind::label, u"Label1", {16, 16, 0, 0}, left | top, Font::namebold, Sizing::totext, {}, 0, none,
     true},
    {u"Label2", Kind::label, u"в", {16, 40, 0, 0}, left | top, Font::window, Sizing::totext},
    {u"Label3", Kind::label, u"Label3", {16, 64, 0, 0}, left | top, Font::namebold, Sizing::totext, {}, 0, none,
     true},
};

constexpr Control undocontrols[] = {
    {u"Button1", Kind::button, u"Да, верни как было", yesbutton, left | top, Font::window, Sizing::fixed, {}, 0,
     yes},
    {u"Button2", Kind::button, u"Нет, оставь", nobutton, left | top, Font::window, Sizing::fixed, {}, 0, no},
    // The question on its first line, the folder as it is written on the second.
    {u"Label1", Kind::label, u"", {16, 16, 0, 0}, left | top, Font::namebold, Sizing::totext, {}, 0, none, true},
};

// The margins are 12 on all sides: 640 - 491 - 137 across and 401 - 348 - 41 down. One button
// follows the left edge and the other the right, so a wider window opens the gap between them.
constexpr Control plancontrols[] = {
    {u"ListBox1", Kind::listbox, u"", {12, 36, 616, 300}, left | top | right | bottom, Font::name},
    {u"Button1", Kind::button, u"Переименовать все в этом порядке", {12, 348, 209, 41}, left | bottom, Font::window,
     Sizing::fixed, {}, 0, yes},
    {u"Button2", Kind::button, u"Закрыть", {491, 348, 137, 41}, right | bottom, Font::window, Sizing::fixed, {}, 0,
     no},
    // How many files, and whether the run stops on a marked row.
    {u"Label1", Kind::label, u"", {12, 12, 616, 17}, left | top | right, Font::window},
};

}  // namespace

// constinit makes the compiler refuse a value that needs code at start, so other static objects
// can use the forms while they are being constructed.
constinit const Form form1{u"Form1", u"Велмора", {934, 489}, form1controls};
constinit const MenuItem menuitem1{u"MenuItem1", u"Выстроить по номерам серий\tF6"};
constinit const MenuItem menuitem2{u"MenuItem2", u"Оставлять метки языков\tF7"};
constinit const MenuItem menuitem3{u"MenuItem3", u"Субтитры из папок Subs\tF8"};
constinit const MenuItem menuitem4{u"MenuItem4", u"Что будет переименовано…\tF9"};
constinit const MenuItem menuitem5{u"MenuItem5", u"Убрать из списка"};
constinit const Form form2{u"Form2", u"Переименовать", question, form2controls};
constinit const Form undoquestion{u"UndoQuestion", u"Отменить переименование", question, undocontrols};
constinit const Form planform{u"PlanForm", u"Что будет переименовано", {640, 401}, plancontrols};

// Compares the text, not the pointers, and takes the first match. Names repeat between forms,
// Button1 for one, so a name means something only together with its form.
const Control* Form::find(std::u16string_view control) const {
    for (const Control& c : controls)
        if (c.name == control)
            return &c;
    return nullptr;
}

}  // namespace app::forms
