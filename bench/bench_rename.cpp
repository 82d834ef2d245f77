// Renaming 20,000 pairs in order once "ДА для всех" is ticked, its progress
// shown in the window's caption, against a bare loop of the same
// never-replacing renames.
#include "benchfolder.h"
#include "ratios.h"

#include "ui/Unit1.h"
#include "ui/Unit2.h"
#include "ui/dialogs.h"

#include "platform/files.h"

#include <QPushButton>
#include <QCheckBox>

#include <benchmark/benchmark.h>

#include <cstdio>

namespace fs = std::filesystem;

namespace {

constexpr int pairs = 20000;

std::u16string name(const char* prefix, int i, const char* ext) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%s%05d.%s", prefix, i, ext);
    return std::u16string(buf, buf + std::char_traits<char>::length(buf));
}

// Every subtitle back to its own name.
void restore() {
    for (int i = 0; i < pairs; ++i)
        platform::movefile(name("f", i, "srt"), name("s", i, "srt"));
}

void makefolder() {
    const fs::path dir = benchfolder::fresh("rename");
    for (int i = 0; i < pairs; ++i) {
        benchfolder::create(dir / fs::path(name("f", i, "avi")));
        benchfolder::create(dir / fs::path(name("s", i, "srt")));
    }
    fs::current_path(dir);
}

// Ticks "ДА для всех" at the first question, as the user would.
class YesToAll : public ModalDialogs {
public:
    int confirm(TForm2& form) override {
        form.CheckBox1->setChecked(true);
        return TForm2::yes;
    }
};

}  // namespace

static void BareRenames(benchmark::State& state) {
    makefolder();
    for (auto _ : state) {
        for (int i = 0; i < pairs; ++i)
            platform::movefile(name("s", i, "srt"), name("f", i, "srt"));
        state.PauseTiming();
        restore();
        state.ResumeTiming();
    }
}
BENCHMARK(BareRenames)->Unit(benchmark::kMillisecond)->Iterations(5);

static void RenameAllInOrder(benchmark::State& state) {
    makefolder();
    TForm2 form2;
    YesToAll dialogs;
    TForm1 form1(form2, dialogs);
    form1.setstart(u"", benchfolder::fresh("exe").u16string() + u"/");
    // Shown, so that the run's progress in the caption is drawn as it goes.
    form1.show();
    for (auto _ : state) {
        state.PauseTiming();
        restore();
        form1.readdir(form1.Button4);
        state.ResumeTiming();
        form1.batchrename();
    }
}
BENCHMARK(RenameAllInOrder)->Unit(benchmark::kMillisecond)->Iterations(5);

std::vector<ratios::Pair> ratios::pairs() {
    return {{"RenameAllInOrder/iterations:5", "BareRenames/iterations:5"}};
}
