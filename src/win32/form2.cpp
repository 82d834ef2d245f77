/*
 * Hands QuestionDialog the form's table and its first control's id.
 */
#include "win32/form2.h"

namespace win32 {

TForm2::TForm2() : QuestionDialog(L"TForm2", app::forms::form2, Button1) {}

}  // namespace win32
