// The listing of a 100,000-entry folder against its floor, the bare
// enumeration, and the original quadratic method on a small folder.
#include "benchfolder.h"

#include "listing.h"
#include "platform.h"

#include <benchmark/benchmark.h>

namespace fs = std::filesystem;

static void Enumeration(benchmark::State& state) {
    fs::current_path(benchfolder::big());
    for (auto _ : state) {
        std::size_t n = 0;
        platform::listfolder(u"", platform::maskall, [&](std::u16string&& name) {
            n += name.size();
        });
        benchmark::DoNotOptimize(n);
    }
}
BENCHMARK(Enumeration)->Unit(benchmark::kMillisecond);

static void Listing(benchmark::State& state) {
    fs::current_path(benchfolder::big());
    for (auto _ : state) {
        const core::FolderLists lists = core::readfolder();
        benchmark::DoNotOptimize(lists.films.data());
    }
    fs::current_path(benchfolder::big());
    const core::FolderLists lists = core::readfolder();
    state.counters["films"] = static_cast<double>(lists.films.size());
    state.counters["subtitles"] = static_cast<double>(lists.subtitles.size());
}
BENCHMARK(Listing)->Unit(benchmark::kMillisecond);

// The original method reads the same folder; 1,000 films and 1,000 subtitles.
static void ListingSmall(benchmark::State& state) {
    fs::current_path(benchfolder::big(1000));
    for (auto _ : state)
        benchmark::DoNotOptimize(core::readfolder().films.data());
}
BENCHMARK(ListingSmall)->Unit(benchmark::kMillisecond);

static void OriginalMethodSmall(benchmark::State& state) {
    fs::current_path(benchfolder::big(1000));
    for (auto _ : state) {
        std::vector<std::u16string> films, subtitles;
        platform::listfolder(u"", platform::maskall, [&](std::u16string&& name) {
            const core::Kind kind = core::kindof(name);
            if (kind == core::Kind::film)
                films.push_back(std::move(name));
            else if (kind == core::Kind::subtitle)
                subtitles.push_back(std::move(name));
        });
        benchmark::DoNotOptimize(core::sortandpairliteral(std::move(films), std::move(subtitles)).films.data());
    }
}
BENCHMARK(OriginalMethodSmall)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
