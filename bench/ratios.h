// Each benchmark's ratio against its floor, both measured in the same run,
// printed after the table: the median of the repetitions where there are
// some (--benchmark_repetitions, with --benchmark_enable_random_interleaving
// so that the two take turns), else the one measurement.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace ratios {

// The benchmark measured, and the floor it is held against, by their names
// as the table shows them ("Listing/100000").
struct Pair {
    std::string what, floor;
};

class Reporter : public benchmark::ConsoleReporter {
public:
    explicit Reporter(std::vector<Pair> pairs) : pairs_(std::move(pairs)) {}

    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs) {
            if (r.error_occurred)
                continue;
            if (r.run_type == Run::RT_Aggregate && r.aggregate_name == "median")
                medians_[r.run_name.str()] = r.GetAdjustedRealTime();
            else if (r.run_type == Run::RT_Iteration)
                ones_[r.run_name.str()] = r.GetAdjustedRealTime();
        }
    }

    void Finalize() override {
        ConsoleReporter::Finalize();
        auto timeof = [this](const std::string& name, double& t) {
            if (const auto m = medians_.find(name); m != medians_.end())
                return t = m->second, true;
            if (const auto o = ones_.find(name); o != ones_.end())
                return t = o->second, true;
            return false;
        };
        std::printf("\n%-40s %-32s %8s\n", "benchmark", "floor", "ratio");
        for (const Pair& p : pairs_) {
            double what = 0, floor = 0;
            if (timeof(p.what, what) && timeof(p.floor, floor) && floor > 0)
                std::printf("%-40s %-32s %8.2f\n", p.what.c_str(), p.floor.c_str(), what / floor);
            else
                std::printf("%-40s %-32s %8s\n", p.what.c_str(), p.floor.c_str(), "-");
        }
        std::fflush(stdout);
    }

private:
    std::vector<Pair> pairs_;
    std::map<std::string, double> medians_, ones_;
};

// What a benchmark program that takes qtmain's entry holds against what.
std::vector<Pair> pairs();

// The benchmarks as BENCHMARK_MAIN runs them, the ratios after them.
inline int run(int argc, char** argv, std::vector<Pair> pairs) {
    benchmark::Initialize(&argc, argv);
    Reporter reporter(std::move(pairs));
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}

}  // namespace ratios
