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

// A path of exactly these UTF-16 code units, as the system spells them.
fs::path pathof(std::u16string_view name);

// Writes a file (relative names count from the current folder).
void writefile(const fs::path& name, std::string_view content = "x");
std::string readfile(const fs::path& name);
// The bytes of a file in tests/fixtures: what earlier versions wrote.
std::string fixture(std::string_view name);
void touch(const std::vector<std::u16string>& names);

// A history file holding these folders in this order, as UTF-8.
void writehistory(const fs::path& file, const std::vector<std::u16string>& folders);

// The system's code page for the rest of the test; false where a test cannot
// choose it (on Windows it is fixed when the process starts).
bool usecodepage(unsigned cp);
void restorecodepage();

// Where the two systems differ for a real reason, a test asks which rule
// holds here and checks this system's own outcome.
struct SystemRules {
    bool casesensitive;       // POSIX names are; Windows names are not
    bool bestfit;             // Windows turns é into e on 1251; the POSIX stand-in makes it ?
    bool canleavecwdbehind;   // POSIX can remove the folder a process is in
};
extern const SystemRules rules;

// Makes a file of that name only if no entry of the name exists, in one step
// as another program would; true when this call made it.
bool createexclusive(const fs::path& name, std::string_view content);
// Whether an error code is the system's "that name exists already".
bool isexists(int err);

// Whether the test runs with the rights to read and write any file.
bool privileged();

// Hides a file the system's way: POSIX by its leading dot (which the name
// must have), Windows by the attribute.
void makehidden(const fs::path& path);
void makesystem(const fs::path& path);
void setreadonly(const fs::path& path, bool readonly);
// Sets a folder's modification time a day back, so that any file made and
// removed in it afterwards shows in its time.
void agefolder(const fs::path& folder);

// Points the user's config folder (XDG_CONFIG_HOME, on Windows APPDATA) at
// this folder for the rest of the test; restore brings the one the tests
// started with back.
void useconfigfolder(const fs::path& folder);
void restoreconfigfolder();

std::string utf8(std::u16string_view text);

}  // namespace testsupport
