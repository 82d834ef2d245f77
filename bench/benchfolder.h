// Folders for the benchmarks, made once per run in the temporary folder and
// removed at the end.
#pragma once

#include <filesystem>
#include <string>

namespace benchfolder {

// A folder of `films` films and as many subtitles: half of them pair up,
// letter case mixed, every tenth name with non-ASCII letters.
const std::filesystem::path& big(int films = 50000);

// Fills `dir` with that folder's entries.
void fill(const std::filesystem::path& dir, int films);

// An empty folder of its own for one benchmark.
std::filesystem::path fresh(const std::string& name);

void create(const std::filesystem::path& file);

}  // namespace benchfolder
