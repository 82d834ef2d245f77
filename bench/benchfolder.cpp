/*
 * Builds folders of empty files with predictable film and subtitle names for the benchmarks to
 * list, pair and rename. All folders made by big and fresh lie under one temporary root, created
 * on first use and deleted when the process exits normally. big keeps what it made and hands it
 * out again, while fresh starts over on each call.
 */
#include "benchfolder.h"

#include <cstdio>
#include <cstdlib>
#include <map>
#include <stdexcept>

#include <fcntl.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace benchfolder {

namespace {

struct Root {
    fs::path path;
    Root() {
        std::string templ = (fs::temp_directory_path() / "velmora-bench-XXXXXX").string();
        // mkdtemp writes the chosen name over the X's in place, so the path is taken from templ
        // only afterwards.
        if (!::mkdtemp(templ.data()))
            throw std::runtime_error("no temporary folder");
        path = templ;
    }
    ~Root() {
        // With an error code, remove_all reports a failed deletion without throwing out of the
        // destructor.
        std::error_code ec;
        fs::remove_all(path, ec);
    }
};

Root& root() {
    static Root r;
    return r;
}

}  // namespace

void create(const fs::path& file) {
    // Without O_EXCL or O_TRUNC, a file already there is opened and keeps its content.
    const int fd = ::open(file.c_str(), O_CREAT | O_WRONLY | O_CLOEXEC, 0644);
    if (fd < 0)
        throw std::runtime_error("cannot create " + file.string());
    ::close(fd);
}

// Film i stands at index 2i and its subtitle at 2i + 1; bench_listing.cpp tells them apart by that
// parity.
std::vector<std::string> names(int films, Shape shape) {
    std::string upper, lower;
    if (shape == Shape::longbeginning) {
        while (upper.size() < 240)
            upper += "The.Long.Running.Series.Title.";
        upper.resize(240);
        for (const char c : upper)
            lower.push_back(c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c);
    }
    std::vector<std::string> out;
    out.reserve(2 * static_cast<std::size_t>(films));
    char name[320];
    for (int i = 0; i < films; ++i) {
        if (shape == Shape::longbeginning) {
            std::snprintf(name, sizeof name, "%s%07d.%s", upper.c_str(), i, i % 2 ? "avi" : "MKV");
            out.emplace_back(name);
            // Even numbers pair up through the lowercased beginning; in odd ones the extra "s"
            // before the digits leaves no film to match.
            if (i % 2 == 0)
                std::snprintf(name, sizeof name, "%s%07d.srt", lower.c_str(), i);
            else
                std::snprintf(name, sizeof name, "%ss%07d.Sub", upper.c_str(), i);
            out.emplace_back(name);
            continue;
        }
        const char* accent = i % 10 == 0 ? "Амели-é" : "";
        // For example, 3 gives "the Film.000003.avi" with "subs_000003.Sub", and 4 gives
        // "Film.000004.MKV" with "film.000004.srt", which pair up.
        std::snprintf(name, sizeof name, "%sFilm.%06d%s.%s", i % 3 ? "" : "the ", i, accent,
                      i % 2 ? "avi" : "MKV");
        out.emplace_back(name);
        // Half the subtitles share their film's base name in another case.
        if (i % 2 == 0)
            std::snprintf(name, sizeof name, "%sfilm.%06d%s.srt", i % 3 ? "" : "THE ", i, accent);
        else
            std::snprintf(name, sizeof name, "subs_%06d%s.Sub", i, accent);
        out.emplace_back(name);
    }
    return out;
}

const fs::path& big(int films, Shape shape) {
    static std::map<std::pair<int, Shape>, fs::path> made;
    // Map entries stay put as others are added, so the returned reference remains valid.
    auto& dir = made[{films, shape}];
    if (!dir.empty())
        return dir;
    dir = root().path / ("big-" + std::to_string(films) + (shape == Shape::mixed ? "" : "-long"));
    fs::create_directory(dir);
    fill(dir, films, shape);
    return dir;
}

void fill(const fs::path& dir, int films, Shape shape) {
    for (const std::string& name : names(films, shape))
        create(dir / name);
}

bool hasroom(std::uintmax_t entries, std::uintmax_t bytesperentry) {
    struct statvfs st {};
    if (::statvfs(fs::temp_directory_path().c_str(), &st) != 0)
        return false;
    // An inode and a directory entry each; twice that, and a gigabyte over.
    const std::uintmax_t bytes = entries * (bytesperentry + 256);
    const std::uintmax_t freebytes = static_cast<std::uintmax_t>(st.f_bavail) * st.f_frsize;
    // Some file systems have no fixed number of inodes and report 0, which must not count as full.
    const bool inodes = st.f_files == 0 || st.f_favail >= 2 * entries;
    // A million entries of 300 bytes count as 556 MB, so about 2.19 GB must be free.
    return inodes && freebytes >= 2 * bytes + (std::uintmax_t{1} << 30);
}

fs::path fresh(const std::string& name) {
    const fs::path dir = root().path / name;
    // A second call with the same name deletes what the first caller put there.
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

}  // namespace benchfolder
