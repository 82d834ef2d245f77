// A whole process from its start to its window's first paint, for
// scripts/bench-window.sh: "form" is velmora's main window started as the
// program starts it, in the current folder, its history looked for in
// HISTORY-FOLDER; "bare" an empty window of the same size, the floor. The
// process ends once the paint has been flushed.
#include "ui/Unit1.h"
#include "ui/Unit2.h"
#include "ui/dialogs.h"

#include <QApplication>
#include <QWidget>

#include <cstdio>
#include <cstring>
#include <memory>

namespace {

// Ends the loop as the turn that paints the window ends, its paint
// flushed, before whatever that paint set going.
struct QuitAfterPaint : QObject {
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint)
            QCoreApplication::exit(0);
        return false;
    }
};

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3 || (std::strcmp(argv[1], "form") != 0 && std::strcmp(argv[1], "bare") != 0)) {
        std::fputs("usage: bench_firstpaint form|bare HISTORY-FOLDER/\n", stderr);
        return 2;
    }
    QApplication app(argc, argv);
    QuitAfterPaint quit;
    std::unique_ptr<QWidget> bare;
    std::unique_ptr<TForm2> form2;
    std::unique_ptr<TForm1> form1;
    ModalDialogs dialogs;
    QWidget* shown;
    if (std::strcmp(argv[1], "bare") == 0) {
        bare = std::make_unique<QWidget>();
        bare->resize(934, 489);
        shown = bare.get();
    } else {
        form2 = std::make_unique<TForm2>();
        form1 = std::make_unique<TForm1>(*form2, dialogs);
        const QString history = QString::fromLocal8Bit(argv[2]);
        form1->setstart(u"", history.toStdU16String());
        shown = form1.get();
    }
    shown->installEventFilter(&quit);
    shown->show();
    return app.exec();
}
