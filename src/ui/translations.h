// The toolkit's own texts (the error box's button, the folder picker) in the
// desktop's language, beside the program's Russian windows.
#pragma once

class QCoreApplication;
class QLocale;

// Installs Qt's translation for `locale` when one is installed; without it
// the toolkit keeps its English texts. True when one was loaded.
bool loadtoolkittranslation(QCoreApplication& app, const QLocale& locale);
