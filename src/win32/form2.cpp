#include "win32/form2.h"

namespace win32 {

namespace {

// In tab order. Neither button is the default: Enter presses the focused one.
const QuestionDialog::ControlDesign controls[] = {
    {TForm2::Button1, L"Button1", L"BUTTON", L"Да, давай уже", BS_PUSHBUTTON | WS_TABSTOP | WS_GROUP,
     {112, 104, 129, 49}, Font::window},
    {TForm2::Button2, L"Button2", L"BUTTON", L"Стоп, тут чёто не то", BS_PUSHBUTTON | WS_TABSTOP | WS_GROUP,
     {288, 104, 137, 49}, Font::window},
    {TForm2::CheckBox1, L"CheckBox1", L"BUTTON", L"ДА для всех", BS_AUTOCHECKBOX | WS_TABSTOP | WS_GROUP,
     {16, 112, 89, 33}, Font::window},
    {TForm2::Label1, L"Label1", L"STATIC", L"Label1", SS_LEFT | SS_NOPREFIX | SS_NOTIFY | WS_GROUP, {16, 16, 0, 0},
     Font::namebold},
    {TForm2::Label2, L"Label2", L"STATIC", L"в", SS_LEFT | SS_NOPREFIX, {16, 40, 0, 0}, Font::window},
    {TForm2::Label3, L"Label3", L"STATIC", L"Label3", SS_LEFT | SS_NOPREFIX | SS_NOTIFY, {16, 64, 0, 0}, Font::namebold},
};

}  // namespace

TForm2::TForm2() : QuestionDialog(L"TForm2", L"Form2", L"Переименовать", controls, Button1, Button2) {}

}  // namespace win32
