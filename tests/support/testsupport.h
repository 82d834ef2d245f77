// What the tests share: a real temporary folder to work in, files in it, and
// the choice of the code page.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace testsupport {

namespace fs = std::filesystem;

// A fresh folder that is the current folder for the object's life; the old
// current folder comes back and the folder goes at the end.
class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const fs::path& path() const { return path_; }
    std::u16string u16() const { return path_.u16string(); }

private:
    fs::path path_;
    fs::path previous_;
};

// Writes a file (relative names count from the current folder).
void writefile(const fs::path& name, std::string_view content = "x");
std::string readfile(const fs::path& name);
void touch(const std::vector<std::u16string>& names);

// A history file holding these folders in this order, as UTF-8.
void writehistory(const fs::path& file, const std::vector<std::u16string>& folders);

// The system's code page for the rest of the test; false where a test cannot
// choose it (on Windows it is fixed when the process starts).
bool usecodepage(unsigned cp);
void restorecodepage();

// Whether the test runs with the rights to pass by file permissions.
bool privileged();

std::string utf8(std::u16string_view text);

}  // namespace testsupport
