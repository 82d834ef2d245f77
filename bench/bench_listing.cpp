// The listing of big folders against its floor, the bare enumeration of the
// same folder; the sort and pairing alone on names of several shapes at three
// sizes, the mixed names of each size being the baseline of the others; and
// the original quadratic method on a small folder.
#include "benchfolder.h"
#include "ratios.h"

#include "core/listing.h"
#include "listingreference.h"
#include "platform/files.h"

#include <benchmark/benchmark.h>

#include <cctype>
#include <functional>
#include <random>
#include <string_view>

namespace fs = std::filesystem;

namespace {

using Names = std::vector<std::u16string>;

// A folder of `entries` names, made on first use; false when the disk has no room.
bool enter(benchmark::State& state, benchfolder::Shape shape = benchfolder::Shape::mixed) {
    const auto entries = static_cast<std::uintmax_t>(state.range(0));
    if (entries > 200000 && !benchfolder::hasroom(entries, 300)) {
        state.SkipWithError("no room on the temporary folder's disk for this folder");
        return false;
    }
    fs::current_path(benchfolder::big(static_cast<int>(entries / 2), shape));
    return true;
}

void Enumeration(benchmark::State& state) {
    if (!enter(state))
        return;
    for (auto _ : state) {
        std::size_t n = 0;
        platform::listfolderbytes(u"", platform::maskall, [&](std::string_view name) { n += name.size(); });
        benchmark::DoNotOptimize(n);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void Listing(benchmark::State& state) {
    if (!enter(state))
        return;
    for (auto _ : state) {
        const core::FolderLists lists = core::readfolder({});
        benchmark::DoNotOptimize(lists.films.size());
    }
    const core::FolderLists lists = core::readfolder({});
    state.counters["films"] = static_cast<double>(lists.films.size());
    state.counters["subtitles"] = static_cast<double>(lists.subtitles.size());
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// The folder of names that all begin with the same 240 bytes.
void EnumerationLong(benchmark::State& state) {
    if (!enter(state, benchfolder::Shape::longbeginning))
        return;
    for (auto _ : state) {
        std::size_t n = 0;
        platform::listfolderbytes(u"", platform::maskall, [&](std::string_view name) { n += name.size(); });
        benchmark::DoNotOptimize(n);
    }
}

void ListingLong(benchmark::State& state) {
    if (!enter(state, benchfolder::Shape::longbeginning))
        return;
    for (auto _ : state)
        benchmark::DoNotOptimize(core::readfolder({}).films.size());
}

BENCHMARK(Enumeration)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(Listing)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(EnumerationLong)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(ListingLong)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(Enumeration)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(Listing)->Arg(1000000)->Unit(benchmark::kMillisecond);

// Names in memory, films and subtitles alternately, half the subtitles
// pairing up.
enum class Kind {
    mixed,          // as the benchmark folder
    longbeginning,  // as the folder of names that share 240 bytes
    shortgroups,    // groups of 31 that part only after a 200-letter run: a comparison sort rereads it
    twoletters,     // 20 letters of a, A, b, B: each byte parts the names in two only
    fixedhash,      // match keys that std::hash, a fixed hash, crowds into one stretch of a table
};

std::u16string ascii(const std::string& text) { return std::u16string(text.begin(), text.end()); }

std::pair<Names, Names> namesof(Kind kind, int count) {
    const int films = count / 2;
    Names f, s;
    if (kind == Kind::mixed || kind == Kind::longbeginning) {
        const auto all = benchfolder::names(
            films, kind == Kind::mixed ? benchfolder::Shape::mixed : benchfolder::Shape::longbeginning);
        for (std::size_t i = 0; i < all.size(); ++i)
            (i % 2 ? s : f).push_back(platform::namefrombytes(all[i]));
        return {f, s};
    }
    std::mt19937 rng(11);
    if (kind == Kind::fixedhash) {
        // An open-addressed table of twice as many slots as subtitles, taken
        // by the hash's low bits: every key here lands in its first 64th.
        std::size_t slots = 16;
        while (slots < 2 * static_cast<std::size_t>(films))
            slots *= 2;
        const std::size_t stretch = slots / 64;
        auto crafted = [&] {
            std::string base(12, ' ');
            for (;;) {
                for (auto& c : base)
                    c = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789"[rng() % 36];
                const auto hash = static_cast<std::uint32_t>(std::hash<std::string_view>{}(base));
                if ((hash & (slots - 1)) < stretch)
                    return base;
            }
        };
        for (int i = 0; i < films; ++i) {
            const std::string base = crafted();
            std::string lower = base;
            for (auto& c : lower)
                c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            f.push_back(ascii(base + ".avi"));
            s.push_back(ascii((i % 2 ? crafted() : lower) + ".srt"));
        }
        return {f, s};
    }
    const std::string run(200, 'x');
    auto digits = [](int v, int width) {
        std::string out;
        for (int k = 0; k < width; ++k, v /= 36)
            out.push_back("0123456789abcdefghijklmnopqrstuvwxyz"[v % 36]);
        return out;
    };
    auto letters = [&](int v) {
        std::string out;
        for (int k = 0; k < 20; ++k)
            out.push_back(static_cast<char>((v >> k & 1 ? 'b' : 'a') - (rng() % 2 ? 32 : 0)));
        return out;
    };
    for (int i = 0; i < films; ++i) {
        const int other = i % 2 ? films + i : i;  // half the subtitles share the film's base name
        if (kind == Kind::shortgroups) {
            f.push_back(ascii(digits(i / 31, 4) + run + digits(i % 31, 2) + ".avi"));
            s.push_back(ascii(digits(other / 31, 4) + run + digits(other % 31, 2) + ".SRT"));
        } else {
            f.push_back(ascii(letters(i) + ".avi"));
            s.push_back(ascii(letters(other) + ".srt"));
        }
    }
    std::shuffle(f.begin(), f.end(), rng);
    std::shuffle(s.begin(), s.end(), rng);
    return {f, s};
}

void SortAndPair(benchmark::State& state, Kind kind) {
    const auto [films, subtitles] = namesof(kind, static_cast<int>(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        Names f = films, s = subtitles;
        state.ResumeTiming();
        core::FolderLists lists = core::sortandpair(std::move(f), std::move(s));
        benchmark::DoNotOptimize(lists.films.size());
        state.PauseTiming();
        lists = {};  // freed outside the measurement
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

}  // namespace

BENCHMARK_CAPTURE(SortAndPair, mixed, Kind::mixed)->RangeMultiplier(10)->Range(10000, 1000000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(SortAndPair, longbeginning, Kind::longbeginning)->RangeMultiplier(10)->Range(10000, 1000000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(SortAndPair, shortgroups, Kind::shortgroups)->RangeMultiplier(10)->Range(10000, 1000000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(SortAndPair, twoletters, Kind::twoletters)->RangeMultiplier(10)->Range(10000, 1000000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(SortAndPair, fixedhash, Kind::fixedhash)->RangeMultiplier(10)->Range(10000, 1000000)->Unit(benchmark::kMillisecond);

// The original method reads the same folder; 1,000 films and 1,000 subtitles.
static void ListingSmall(benchmark::State& state) {
    fs::current_path(benchfolder::big(1000));
    for (auto _ : state)
        benchmark::DoNotOptimize(core::readfolder({}).films.size());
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
        benchmark::DoNotOptimize(core::sortandpairliteral(std::move(films), std::move(subtitles)).films.size());
    }
}
BENCHMARK(OriginalMethodSmall)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    return ratios::run(argc, argv,
                       {{"Listing/100000", "Enumeration/100000"},
                        {"Listing/1000000", "Enumeration/1000000"},
                        {"ListingLong/100000", "EnumerationLong/100000"},
                        {"ListingSmall", "OriginalMethodSmall"}});
}
