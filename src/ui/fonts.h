// The fonts of the windows: an 8-point sans serif for captions, and the
// 11-pixel "Courier New" (Liberation Mono, its metric twin, where fontconfig
// has it) for names.
#pragma once

#include "app/forms.h"

#include <QFont>

QFont windowfont();
QFont namefont(bool bold = false);
// A form's font role as a font of this toolkit, which knows no character
// sets: the folder box's font is the names' one.
QFont fontof(app::forms::Font role);
