// The fonts of the windows: an 8-point sans serif for captions, and the
// 11-pixel "Courier New" (Liberation Mono, its metric twin, where fontconfig
// has it) for names.
#pragma once

#include <QFont>

QFont windowfont();
QFont namefont(bool bold = false);
