#pragma once

#include <QIcon>

// The program's icon, for its windows and its taskbar button.
QIcon velmoraicon();
