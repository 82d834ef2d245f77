#include "benchfolder.h"

#include <cstdio>
#include <cstdlib>
#include <map>
#include <stdexcept>

#include <fcntl.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace benchfolder {

namespace {

struct Root {
    fs::path path;
    Root() {
        std::string templ = (fs::temp_directory_path() / "velmora-bench-XXXXXX").string();
        if (!::mkdtemp(templ.data()))
            throw std::runtime_error("no temporary folder");
        path = templ;
    }
    ~Root() {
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
    const int fd = ::open(file.c_str(), O_CREAT | O_WRONLY | O_CLOEXEC, 0644);
    if (fd < 0)
        throw std::runtime_error("cannot create " + file.string());
    ::close(fd);
}

const fs::path& big(int films) {
    static std::map<int, fs::path> made;
    auto& dir = made[films];
    if (!dir.empty())
        return dir;
    dir = root().path / ("big-" + std::to_string(films));
    fs::create_directory(dir);
    fill(dir, films);
    return dir;
}

void fill(const fs::path& dir, int films) {
    char name[96];
    for (int i = 0; i < films; ++i) {
        const char* accent = i % 10 == 0 ? "Амели-é" : "";
        std::snprintf(name, sizeof name, "%sFilm.%06d%s.%s", i % 3 ? "" : "the ", i, accent,
                      i % 2 ? "avi" : "MKV");
        create(dir / name);
        // Half the subtitles share their film's base name in another case.
        if (i % 2 == 0)
            std::snprintf(name, sizeof name, "%sfilm.%06d%s.srt", i % 3 ? "" : "THE ", i, accent);
        else
            std::snprintf(name, sizeof name, "subs_%06d%s.Sub", i, accent);
        create(dir / name);
    }
}

fs::path fresh(const std::string& name) {
    const fs::path dir = root().path / name;
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

}  // namespace benchfolder
