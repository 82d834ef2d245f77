/*
 * Builds the shared test helpers on std::filesystem and streams, leaving to setreadonly and pathof
 * what differs between systems. A TempFolder changes the current folder of the whole process, so
 * relative names given to writefile and touch land in it while it lives.
 */
#include "testsupport.h"

#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>

namespace testsupport {

TempFolder::TempFolder() : previous_(fs::current_path()) {
    std::random_device rd;
    std::mt19937_64 rng(rd());
    for (int attempt = 0; attempt < 100; ++attempt) {
        auto candidate = fs::temp_directory_path() / ("velmora-test-" + std::to_string(rng()));
        // False means the name is taken already, and the next random number is tried; other errors
        // throw.
        if (fs::create_directory(candidate)) {
            // Links in the temporary path are resolved, so that path_ can be compared with paths
            // the system reports.
            path_ = fs::canonical(candidate);
            fs::current_path(path_);
            return;
        }
    }
    throw std::runtime_error("no temporary folder");
}

TempFolder::~TempFolder() {
    std::error_code ec;
    // The process must step out first, since Windows does not remove a current folder.
    fs::current_path(previous_, ec);
    // Permissions a test took away must not stop the clean-up.
    for (auto it = fs::recursive_directory_iterator(path_, ec); it != fs::recursive_directory_iterator();
         it.increment(ec))
        if (!it->is_symlink(ec))
            setreadonly(it->path(), false);
    fs::remove_all(path_, ec);
}

void writefile(const fs::path& name, std::string_view content) {
    std::ofstream out(name, std::ios::binary);
    out << content;
    if (!out)
        throw std::runtime_error("cannot write " + name.string());
}

std::string readfile(const fs::path& name) {
    std::ifstream in(name, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

std::string fixture(std::string_view name) {
    const fs::path path = fs::path(VELMORA_FIXTURES) / name;
    // Checked here because readfile gives an empty string for a file it cannot open.
    if (!fs::is_regular_file(path))
        throw std::runtime_error("no fixture " + path.string());
    return readfile(path);
}

void touch(const std::vector<std::u16string>& names) {
    for (const auto& name : names)
        writefile(pathof(name), utf8(name));
}

void writehistory(const fs::path& file, const std::vector<std::u16string>& folders) {
    std::string bytes;
    for (const auto& folder : folders) {
        // Each record is 256 bytes: a length byte, the path, then zeros. "/tmp" gives 4, its four
        // bytes and 251 zeros. A path must fit in 255 bytes.
        std::string rec(256, '\0');
        const std::string path = utf8(folder);
        rec[0] = static_cast<char>(path.size());
        rec.replace(1, path.size(), path);
        bytes += rec;
    }
    writefile(file, bytes);
}

std::string utf8(std::u16string_view text) {
    const auto bytes = fs::path(text).u8string();
    return std::string(bytes.begin(), bytes.end());
}

}  // namespace testsupport
