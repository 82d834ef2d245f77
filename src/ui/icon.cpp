/*
 * Builds the icon from the compiled-in XPM, once QApplication exists.
 */
#include "ui/icon.h"

#include <QPixmap>

#include "velmora.xpm"

QIcon velmoraicon() { return QIcon(QPixmap(velmora_xpm)); }
