// The forms' tables against the layout the windows are drawn to: every
// control's name, kind, caption, place, anchors and font, in tab order.
#include "app/forms.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

using namespace app::forms;

// What one control has to be. The rows are written out here and not computed from the tables, so a
// change to a form fails until its row is changed too.
struct Expected {
    std::u16string name;
    Kind kind;
    std::u16string text;
    Rect at;  // w and h 0: sized to its text
    unsigned anchors;
    Font font;
};

// The reference is to the real table; the other members are what it has to hold.
struct ExpectedForm {
    const Form& form;
    std::u16string name;
    std::u16string caption;
    Size client;
    std::vector<Expected> controls;
};

constexpr unsigned all = left | top | right | bottom;

// Rows are compared by index, so their order counts. QuestionDialog numbers its controls' ids in
// table order, and a control moved there must move in its window's Id enum as well.
const ExpectedForm expected[] = {
    {form1,
     u"Form1",
     u"Велмора",
     {934, 489},
     {
         {u"ListBox1", Kind::listbox, u"", {9, 64, 456, 361}, all, Font::name},
         {u"ListBox2", Kind::listbox, u"", {468, 64, 453, 361}, top | right | bottom, Font::name},
         {u"Button1", Kind::button, u"Переименовать выделенные", {21, 440, 169, 49}, bottom, Font::window},
         {u"Button2", Kind::button, u"Переименовать все в этом порядке", {210, 440, 209, 49}, bottom,
          Font::window},
         {u"Button3", Kind::button, u"Сменить каталог", {759, 440, 162, 49}, bottom, Font::window},
         {u"RadioButton1", Kind::radiobutton, u"Сабы как фильм", {472, 32, 113, 25}, left | top, Font::window},
         {u"RadioButton2", Kind::radiobutton, u"Фильм как сабы", {8, 32, 129, 25}, left | top, Font::window},
         {u"Button4", Kind::button, u"Перечитать", {544, 440, 193, 49}, bottom, Font::window},
         {u"ComboBox1", Kind::combobox, u"", {8, 8, 913, 22}, all, Font::folder},
         {u"Label1", Kind::label, u"Label1", {8, 8, 0, 0}, left | top, Font::namebold},
     }},
    {form2,
     u"Form2",
     u"Переименовать",
     {547, 170},
     {
         {u"Button1", Kind::button, u"Да, давай уже", {112, 104, 129, 49}, left | top, Font::window},
         {u"Button2", Kind::button, u"Стоп, тут чёто не то", {288, 104, 137, 49}, left | top, Font::window},
         {u"CheckBox1", Kind::checkbox, u"ДА для всех", {16, 112, 89, 33}, left | top, Font::window},
         {u"Label1", Kind::label, u"Label1", {16, 16, 0, 0}, left | top, Font::namebold},
         {u"Label2", Kind::label, u"в", {16, 40, 0, 0}, left | top, Font::window},
         {u"Label3", Kind::label, u"Label3", {16, 64, 0, 0}, left | top, Font::namebold},
     }},
    {undoquestion,
     u"UndoQuestion",
     u"Отменить переименование",
     {547, 170},
     {
         {u"Button1", Kind::button, u"Да, верни как было", {112, 104, 129, 49}, left | top, Font::window},
         {u"Button2", Kind::button, u"Нет, оставь", {288, 104, 137, 49}, left | top, Font::window},
         {u"Label1", Kind::label, u"", {16, 16, 0, 0}, left | top, Font::namebold},
     }},
};

// Narrows each UTF-16 unit to a char, which is right for ASCII names only; a Cyrillic caption
// would come out garbled. Used for the trace texts.
std::string ascii(std::u16string_view s) { return {s.begin(), s.end()}; }

TEST(Forms, EveryControlAsTheLayoutHasIt) {
    for (const ExpectedForm& e : expected) {
        SCOPED_TRACE(ascii(e.name));
        EXPECT_EQ(std::u16string_view(e.form.name), e.name);
        EXPECT_EQ(std::u16string_view(e.form.caption), e.caption);
        EXPECT_EQ(e.form.client, e.client);
        // An ASSERT, because the loop below indexes both lists with one k and would run past the
        // end of the shorter one.
        ASSERT_EQ(e.form.controls.size(), e.controls.size());
        for (std::size_t k = 0; k < e.controls.size(); ++k) {
            const Control& c = e.form.controls[k];
            const Expected& x = e.controls[k];
            SCOPED_TRACE(ascii(x.name));
            EXPECT_EQ(std::u16string_view(c.name), x.name) << "in tab order";
            EXPECT_EQ(c.kind, x.kind);
            EXPECT_EQ(std::u16string_view(c.text), x.text);
            EXPECT_EQ(c.at, x.at);
            EXPECT_EQ(c.anchors, x.anchors);
            EXPECT_EQ(c.font, x.font);
            // Sized to its text exactly when the layout gives it no size.
            EXPECT_EQ(c.sizing == Sizing::totext, x.at.w == 0 && x.at.h == 0);
            // Compares addresses: find must give the table's own control. Two controls of one name
            // would fail here too, as find could give just one of them.
            EXPECT_EQ(e.form.find(x.name), &c);
        }
        // A name the form doesn't have gives null, not some other control.
        EXPECT_EQ(e.form.find(u"Button9"), nullptr);
    }
}

TEST(Forms, TheMainWindowsOwnRules) {
    // The lists scroll sideways as far as a long name needs.
    EXPECT_EQ(form1.find(u"ListBox1")->extent, 700);
    // Both extents are wider than the lists themselves, 456 and 453, so there is something to
    // scroll to.
    EXPECT_EQ(form1.find(u"ListBox2")->extent, 700);
    // The folder box stays one line high; the label under it stays there,
    // however long the folder.
    const Control& box = *form1.find(u"ComboBox1");
    EXPECT_EQ(box.sizing, Sizing::keepheight);
    // The limit is the box's own size, 913 by 22, read from the table: a box made wider needs the
    // label's limit changed with it.
    EXPECT_EQ(form1.find(u"Label1")->most, (Size{box.at.w, box.at.h}));
}

// Each question is checked from both ends: the two buttons by name, then a pass over all its
// controls for an answer or a shortened label that shouldn't be there.
TEST(Forms, EachQuestionHasOneYesAndOneNoAndCutsItsNameLabels) {
    struct Case {
        const Form& form;
        std::set<std::u16string> shortened;
    } cases[] = {
        {form2, {u"Label1", u"Label3"}},
        {undoquestion, {u"Label1"}},
    };
    for (const Case& q : cases) {
        SCOPED_TRACE(ascii(q.form.name));
        EXPECT_EQ(q.form.find(u"Button1")->result, yes);
        EXPECT_EQ(q.form.find(u"Button2")->result, no);
        // A set, so that the labels' order in the form doesn't matter.
        std::set<std::u16string> shortened;
        int answers = 0;
        for (const Control& c : q.form.controls) {
            if (c.shortened)
                shortened.insert(c.name);
            // The comparison adds 1 for a control that closes the question and 0 for the others.
            // As Button1 and Button2 have answered already, a total of 2 rules out a third.
            answers += c.result != none;
        }
        EXPECT_EQ(answers, 2);
        EXPECT_EQ(shortened, q.shortened);
    }
}

}  // namespace
