// The program's windows as data: each form's client size and its controls
// (name, kind, text, design place, anchors, font), in tab order. Both front
// ends build their windows from these tables, so a place or a caption is
// written here alone.
#pragma once

#include <cstddef>
#include <span>
#include <string_view>

namespace app::forms {

// The edges a control keeps its distance to when the window is resized.
enum Anchor : unsigned { left = 1, top = 2, right = 4, bottom = 8 };

enum class Kind { listbox, button, radiobutton, checkbox, combobox, label };

// window: the window's own 8-point sans serif. name and namebold: the
// 11-pixel "Courier New" of file names (Cyrillic character set where fonts
// have one). folder: the same face in the default character set.
enum class Font { window, name, namebold, folder };

enum class Sizing {
    fixed,       // the design size, stretched only by the anchors
    keepheight,  // one line high whatever the vertical anchors say (the folder box)
    totext,      // as large as its text, up to `most` when that is given
};

// In pixels at 96 dots per inch.
struct Rect {
    int x, y, w, h;
    bool operator==(const Rect&) const = default;
};
struct Size {
    int w, h;
    bool operator==(const Size&) const = default;
};

// What a dialog's button closes it with; the close box means no too.
enum Result { none = 0, yes = 1, no = 2 };

struct Control {
    const char16_t* name;  // the toolkit-default name, "ListBox1"
    Kind kind;
    const char16_t* text;  // the caption at creation
    Rect at;               // a label sized to its text has w and h 0
    unsigned anchors;
    Font font;
    Sizing sizing = Sizing::fixed;
    Size most{0, 0};         // a label sized to its text grows no larger than this
    int extent = 0;          // a list's horizontal scroll extent
    Result result = none;    // a dialog's button: closes it with this
    bool shortened = false;  // a label whose too wide lines are cut in their middle
};

struct Form {
    const char16_t* name;  // "Form1"
    const char16_t* caption;
    Size client;  // the client area; for the main window also the least it may be
    std::span<const Control> controls;  // in tab order where they take the focus

    // The control of that name, or null.
    const Control* find(std::u16string_view control) const;
};

// The main window: the two lists, the four commands, the direction and the
// folder box, with the hidden label under it.
extern const Form form1;
// The lists' context menu: its entries (the last two checkable).
struct MenuItem {
    const char16_t* name;
    const char16_t* text;  // with its key after a tab
};
extern const MenuItem menuitem1;
extern const MenuItem menuitem2;  // the options (ruleswitches.h)
extern const MenuItem menuitem3;
// After a separator: the plan window, and the selected entry out of its list.
extern const MenuItem menuitem4;
extern const MenuItem menuitem5;

// The question before a rename.
extern const Form form2;
// The question before an undo.
extern const Form undoquestion;
// The plan window: what the run of all pairs would rename, one row a rename,
// under a line that says how much; the run starts from it, or it closes.
// It grows from its design size to show its rows (app/plan.h, planfit).
extern const Form planform;

}  // namespace app::forms
