// The window's refresh of a 100,000-entry folder against the bare listing;
// and its start there, made and shown until its first paint, against a bare
// window of the same size.
#include "benchfolder.h"
#include "ratios.h"

#include "ui/Unit1.h"
#include "ui/Unit2.h"
#include "ui/dialogs.h"

#include "core/listing.h"

#include <QApplication>
#include <QPushButton>
#include <QWidget>

#include <benchmark/benchmark.h>

namespace fs = std::filesystem;

namespace {

struct Form {
    TForm2 form2;
    ModalDialogs dialogs;
    TForm1 form1{form2, dialogs};
    Form() {
        form1.setstart(u"", benchfolder::fresh("exe").u16string() + u"/");
        form1.show();
        QApplication::processEvents();
    }
};

}  // namespace

static void Listing(benchmark::State& state) {
    fs::current_path(benchfolder::big());
    for (auto _ : state)
        benchmark::DoNotOptimize(core::readfolder({}).films.size());
}
BENCHMARK(Listing)->Unit(benchmark::kMillisecond);

static void Refresh(benchmark::State& state) {
    fs::current_path(benchfolder::big());
    Form form;
    for (auto _ : state) {
        form.form1.readdir(form.form1.Button4);
        QApplication::processEvents();  // the lists lay out and paint
    }
}
BENCHMARK(Refresh)->Unit(benchmark::kMillisecond);

namespace {

// Shown, and the events handed out until its first paint is done: the paint
// and its flush are one turn of the loop.
void untilpainted(QWidget& w) {
    struct Painted : QObject {
        bool done = false;
        bool eventFilter(QObject*, QEvent* event) override {
            done = done || event->type() == QEvent::Paint;
            return false;
        }
    } painted;
    w.installEventFilter(&painted);
    w.show();
    while (!painted.done)
        QApplication::processEvents();
    w.removeEventFilter(&painted);
}

}  // namespace

static void BareWindowFirstPaint(benchmark::State& state) {
    fs::current_path(benchfolder::big());
    for (auto _ : state) {
        auto w = std::make_unique<QWidget>();
        w->resize(934, 489);
        untilpainted(*w);
        state.PauseTiming();
        w.reset();
        QApplication::processEvents();
        state.ResumeTiming();
    }
}
BENCHMARK(BareWindowFirstPaint)->Unit(benchmark::kMillisecond);

static void WindowFirstPaint(benchmark::State& state) {
    fs::current_path(benchfolder::big());
    const std::u16string exe = benchfolder::fresh("exe").u16string() + u"/";
    for (auto _ : state) {
        auto form2 = std::make_unique<TForm2>();
        ModalDialogs dialogs;
        auto form1 = std::make_unique<TForm1>(*form2, dialogs);
        form1->setstart(u"", exe);
        untilpainted(*form1);
        state.PauseTiming();
        // The start that follows the paint, outside the measurement.
        while (form1->window().startwaits())
            QApplication::processEvents();
        form1.reset();
        form2.reset();
        QApplication::processEvents();
        state.ResumeTiming();
    }
}
BENCHMARK(WindowFirstPaint)->Unit(benchmark::kMillisecond);

std::vector<ratios::Pair> ratios::pairs() {
    return {{"Refresh", "Listing"}, {"WindowFirstPaint", "BareWindowFirstPaint"}};
}
