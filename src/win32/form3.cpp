#include "win32/form3.h"

namespace win32 {

namespace {

// In tab order. Neither button is the default: Enter presses the focused one.
const QuestionDialog::ControlDesign controls[] = {
    {TForm3::Button1, L"Button1", L"BUTTON", L"Да, верни как было", BS_PUSHBUTTON | WS_TABSTOP | WS_GROUP,
     {112, 104, 129, 49}, Font::window},
    {TForm3::Button2, L"Button2", L"BUTTON", L"Нет, оставь", BS_PUSHBUTTON | WS_TABSTOP | WS_GROUP,
     {288, 104, 137, 49}, Font::window},
    // The question on its first line, the folder as it is written on the second.
    {TForm3::Label1, L"Label1", L"STATIC", L"", SS_LEFT | SS_NOPREFIX | SS_NOTIFY | WS_GROUP, {16, 16, 0, 0}, Font::namebold},
};

}  // namespace

TForm3::TForm3()
    : QuestionDialog(L"TForm3", L"Form3", L"Отменить переименование", controls, Button1, Button2) {}

}  // namespace win32
