/*
 * Builds the undo question from its form, its control ids starting at Button1.
 */
#include "win32/undoquestion.h"

namespace win32 {

UndoQuestion::UndoQuestion() : QuestionDialog(L"UndoQuestion", app::forms::undoquestion, Button1) {}

}  // namespace win32
