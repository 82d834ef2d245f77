// What rename-all would do, on 20,000 pairs of films and .sub subtitles
// without index files, against the listing of the same folder. The plan
// enumerates the folder once more and looks each index file up by its
// spellings: a few times the listing, never the square of the pairs (which
// it once was: minutes here).
#include "benchfolder.h"

#include "core/listing.h"
#include "app/plan.h"
#include "platform/files.h"

#include <benchmark/benchmark.h>

#include <cstdio>

namespace fs = std::filesystem;

namespace {

constexpr int pairs = 20000;

const fs::path& folder() {
    static const fs::path dir = [] {
        const fs::path d = benchfolder::fresh("plan");
        char buf[32];
        for (int i = 0; i < pairs; ++i) {
            std::snprintf(buf, sizeof buf, "f%05d.avi", i);
            benchfolder::create(d / buf);
            std::snprintf(buf, sizeof buf, "s%05d.sub", i);
            benchfolder::create(d / buf);
        }
        return d;
    }();
    return dir;
}

void Listing(benchmark::State& state) {
    platform::setcurdir(folder().u16string());
    for (auto _ : state)
        benchmark::DoNotOptimize(core::readfolder({}));
}
BENCHMARK(Listing)->Unit(benchmark::kMillisecond);

void Plan(benchmark::State& state) {
    platform::setcurdir(folder().u16string());
    const core::FolderLists lists = core::readfolder({});
    for (auto _ : state)
        benchmark::DoNotOptimize(app::makeplan(lists.films, lists.subtitles, {core::Direction::subsasfilm}));
}
BENCHMARK(Plan)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
