// Loading a history of 100,000 records, against reading the same file whole.
#include "benchfolder.h"

#include "core/history.h"
#include "platform/datafiles.h"

#include <benchmark/benchmark.h>

#include <fstream>
#include <iterator>

namespace fs = std::filesystem;

namespace {

// Built on the first call and remembered in the static path, so later calls only return it. The
// stream closes on return, so the records are written out before a caller opens the file.
const fs::path& bigfile() {
    static fs::path file;
    if (!file.empty())
        return file;
    const fs::path dir = benchfolder::fresh("history");
    fs::create_directory(dir / "films");
    file = dir / "velmora.cnf";
    std::ofstream out(file, std::ios::binary);
    for (int i = 0; i < 100000; ++i) {
        // Every other folder exists, so both outcomes of the check are paid for.
        const std::string path = (dir / (i % 2 ? "films" : "gone" + std::to_string(i))).string();
        // Byte 0 holds the path's length, the path starts at byte 1, and zeros fill the rest. A
        // path longer than recordsize - 1 would lengthen the record and shift those after it.
        std::string rec(core::recordsize, '\0');
        rec[0] = static_cast<char>(path.size());
        rec.replace(1, path.size(), path);
        out << rec;
    }
    return file;
}

}  // namespace

static void ReadWhole(benchmark::State& state) {
    for (auto _ : state) {
        std::ifstream in(bigfile(), std::ios::binary);
        // The parentheses around the first argument keep this from being parsed as a function
        // declaration.
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        benchmark::DoNotOptimize(bytes.data());
    }
}
BENCHMARK(ReadWhole)->Unit(benchmark::kMillisecond);

static void LoadHistory(benchmark::State& state) {
    platform::RecordFile file;
    // Binding before the loop also builds the file if needed, outside the timing.
    file.bind(bigfile().u16string());
    for (auto _ : state) {
        std::vector<std::u16string> folders;
        core::loadhistory(file, folders);
        benchmark::DoNotOptimize(folders.data());
    }
}
BENCHMARK(LoadHistory)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
