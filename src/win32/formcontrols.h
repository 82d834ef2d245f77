// A form's controls made from its table in app/forms.h as Windows controls:
// the class and styles of each kind, named, captioned and in their fonts, at
// their design places. Their ids run from `firstid` in the table's order,
// which is also their tab order.
#pragma once

#include "win32/layout.h"
#include "win32/look.h"

#include "app/forms.h"

#include <windows.h>

namespace win32 {

// `extrastyle` is added to every control's style.
void makecontrols(HWND parent, const app::forms::Form& form, int firstid, DWORD extrastyle, const Fonts& fonts,
                  Layout& layout);
// Each control in its font anew, after the fonts were made for another DPI.
void setfonts(HWND parent, const app::forms::Form& form, int firstid, const Fonts& fonts);

}  // namespace win32
