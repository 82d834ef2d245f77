// Reading a journal of many one-rename runs, each with its undo marks,
// against a plain split of the same bytes into lines. The runs are looked up
// by identifier, so the time grows with the journal, not with its square
// (which it once did: 18 s for 40,000 runs).
#include "app/journal.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

namespace {

std::string journal(int runs) {
    std::string text;
    char buf[320];
    for (int i = 0; i < runs; ++i) {
        std::snprintf(buf, sizeof buf,
                      "{\"run\": \"20240501T093000Z-%016x\", \"time\": \"2024-05-01T09:30:00Z\", \"folder\": "
                      "\"/films/series\", \"old\": \"s%05d.srt\", \"new\": \"e%05d.srt\", \"file\": \"fd01:%x\"}\n",
                      i, i, i, i);
        text += buf;
    }
    return text;
}

void Read(benchmark::State& state) {
    const std::string text = journal(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        app::Journal j;
        benchmark::DoNotOptimize(app::readjournal(text, j));
        benchmark::DoNotOptimize(j.runs.data());
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(Read)->Arg(10000)->Arg(20000)->Arg(40000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

// The baseline: the lines found and counted, nothing read from them.
void Lines(benchmark::State& state) {
    const std::string text = journal(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        std::size_t lines = 0;
        for (std::size_t at = 0; (at = text.find('\n', at)) != std::string::npos; ++at)
            ++lines;
        benchmark::DoNotOptimize(lines);
    }
}
BENCHMARK(Lines)->Arg(40000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
