// The entry of the benchmarks that need the windows: Qt on its offscreen
// platform, then the benchmarks, then each one's ratio against its floor.
#include "ratios.h"

#include <QApplication>

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    return ratios::run(argc, argv, ratios::pairs());
}
