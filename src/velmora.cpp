// The program's entry: the two windows and the event loop.
#include "ui/Unit1.h"
#include "ui/Unit2.h"
#include "ui/dialogs.h"
#include "ui/icon.h"
#include "ui/translations.h"

#include "build.h"
#include "app/entryoptions.h"
#include "app/historyplace.h"
#include "platform/console.h"
#include "platform/process.h"
#include "core/startfolder.h"

#include <QApplication>
#include <QLocale>

#include <cstdio>

int main(int argc, char** argv) {
    platform::initargs(argc, argv);
    if (const auto answer = app::entryoption(platform::firstarg(), core::historypath(core::exefolder(), app::historyplace()))) {
        const auto to = answer->status == 0 ? platform::stream::out : platform::stream::err;
        platform::writetext(to, answer->text);
        platform::flush(to);
        return answer->status;
    }
    if (!platform::hasdisplay()) {
        std::fputs("velmora: нет дисплея, окно показать негде (не задан DISPLAY или WAYLAND_DISPLAY)\n",
                   stderr);
        return 1;
    }
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("velmora"));
    QApplication::setApplicationVersion(QString::fromUtf16(build::version));
    QApplication::setDesktopFileName(QStringLiteral("velmora"));
    QApplication::setWindowIcon(velmoraicon());
    loadtoolkittranslation(app, QLocale());

    ModalDialogs dialogs;
    // The dialog is made first only because the window holds on to it; it
    // stays hidden until a rename asks.
    TForm2 Form2;
    TForm1 Form1(Form2, dialogs);
    Form1.show();
    return app.exec();
}
