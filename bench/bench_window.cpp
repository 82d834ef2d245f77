// The window's refresh of a 100,000-entry folder against the bare listing.
#include "benchfolder.h"

#include "ui/Unit1.h"
#include "ui/Unit2.h"
#include "ui/dialogs.h"

#include "core/listing.h"

#include <QApplication>
#include <QPushButton>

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
