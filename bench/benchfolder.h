// Folders for the benchmarks, made once per run in the temporary folder and
// removed at the end.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace benchfolder {

enum class Shape {
    mixed,          // short names: letter case mixed, every tenth with non-ASCII letters
    longbeginning,  // every name begins with the same 240 bytes, as a long series title
};

// The names (UTF-8) of a folder of `films` films and as many subtitles: half
// of the subtitles pair up with a film, in another letter case.
std::vector<std::string> names(int films, Shape shape = Shape::mixed);

// Such a folder, made on first use.
const std::filesystem::path& big(int films = 50000, Shape shape = Shape::mixed);

// Fills `dir` with that folder's entries.
void fill(const std::filesystem::path& dir, int films, Shape shape = Shape::mixed);

// Whether the temporary folder's disk has room for so many entries of about
// this many bytes each, with a good margin.
bool hasroom(std::uintmax_t entries, std::uintmax_t bytesperentry);

// An empty folder of its own for one benchmark.
std::filesystem::path fresh(const std::string& name);

void create(const std::filesystem::path& file);

}  // namespace benchfolder
