// Where the program starts, with a real executable folder and history file.
#include "core/history.h"
#include "core/startfolder.h"
#include "testsupport.h"

#include <gtest/gtest.h>

using namespace core;
using namespace testsupport;
using Names = std::vector<std::u16string>;

namespace {

// Used by the tests of HistoryElsewhere, a fixture with no cwd() of its own.
fs::path cwdof() { return fs::current_path(); }

// Members are built before the constructor body runs, and TempFolder makes its new folder the
// current one, so the relative names in the body land inside it. Each test begins in startedhere,
// which remember() is not given in any test, so staying put can be told from entering a remembered
// folder.
class StartFolder : public ::testing::Test {
protected:
    StartFolder() {
        fs::create_directory("exe");
        fs::create_directory("startedhere");
        fs::create_directory("films");
        fs::create_directory("series");
        // The closing slash lets a file name be appended as it is, giving .../exe/velmora.cnf.
        exedir = dir.u16() + u"/exe/";
        fs::current_path("startedhere");
    }

    // Passes the fixture's own record file, so a test can ask afterwards which path the start
    // bound it to.
    StartBox start(std::u16string_view arg) { return startfolder(arg, exedir, HistoryPlace::besideprogram, file); }
    fs::path cwd() const { return fs::current_path(); }
    void remember(const Names& folders) { writehistory(dir.path() / "exe" / "velmora.cnf", folders); }
    // The raw bytes: a record opens with one length byte and its text follows, so the newest
    // entry's text begins at offset 1.
    std::string history() const { return readfile(dir.path() / "exe" / "velmora.cnf"); }

    TempFolder dir;
    std::u16string exedir;
    platform::RecordFile file;
};

}  // namespace

TEST_F(StartFolder, AnArgumentNamingAFolderWinsAndIsRemembered) {
    remember({dir.u16() + u"/series"});
    // The argument is relative to startedhere, so it leads to films beside it. The folder in the
    // history exists too, which shows that the argument goes first.
    const StartBox box = start(u"../films");
    EXPECT_EQ(cwd(), dir.path() / "films");
    EXPECT_EQ(fs::path(box.text), dir.path() / "films");  // the folder listed, in full
    EXPECT_TRUE(box.list.empty());
    EXPECT_EQ(history().substr(1, 8), "../films");  // as typed, at the front
    EXPECT_EQ(file.path(), exedir + u"velmora.cnf");
    const std::string before = history();
    // The first start moved the process into films, so it is put back for the second to run under
    // the same conditions.
    fs::current_path(dir.path() / "startedhere");
    start(u"../films");
    // Naming the folder that is already at the front leaves the file byte for byte the same: no
    // second entry is added.
    EXPECT_EQ(history(), before);
}

TEST_F(StartFolder, DotArgumentsAreRememberedAndOfferedNextTime) {
    start(u".");
    EXPECT_EQ(cwd(), dir.path() / "startedhere");
    fs::current_path(dir.path() / "startedhere");
    start(u"..");
    EXPECT_EQ(cwd(), dir.path());
    fs::current_path(dir.path() / "startedhere");
    const StartBox box = start(u"");
    // The newest entry comes first, and both are kept as typed instead of being turned into full
    // paths. A stored ".." is therefore resolved against the folder of the later start, here
    // startedhere again, and leads to its parent.
    EXPECT_EQ(box.list, (Names{u"..", u"."}));
    EXPECT_EQ(box.text, u"..");
    EXPECT_EQ(cwd(), dir.path());
}

TEST_F(StartFolder, AnArgumentThatIsNoFolderIsIgnored) {
    remember({dir.u16() + u"/series", dir.u16() + u"/films"});
    const StartBox box = start(u"no-such-folder");
    EXPECT_EQ(cwd(), dir.path() / "series");
    EXPECT_EQ(box.text, dir.u16() + u"/series");
    // The list holds the two old entries alone, so the bad argument was not remembered.
    EXPECT_EQ(box.list, (Names{dir.u16() + u"/series", dir.u16() + u"/films"}));
}

TEST_F(StartFolder, TheFirstRememberedFolderThatStillExists) {
    remember({dir.u16() + u"/gone", dir.u16() + u"/films"});
    const StartBox box = start(u"");
    EXPECT_EQ(cwd(), dir.path() / "films");
    EXPECT_EQ(box.text, dir.u16() + u"/films");
}

TEST_F(StartFolder, AHistoryWithNoExistingFolderStaysWhereStarted) {
    remember({dir.u16() + u"/gone"});
    const StartBox box = start(u"");
    EXPECT_EQ(cwd(), dir.path() / "startedhere");
    EXPECT_EQ(fs::path(box.text), dir.path() / "startedhere");
    // The one entry names a folder that is gone, so it is not offered either.
    EXPECT_TRUE(box.list.empty());
}

// With no history the box names the folder listed, the one the program was
// started in, not the executable's; started in the executable's folder it
// keeps that folder's own spelling.
TEST_F(StartFolder, NoHistoryFileShowsTheFolderListed) {
    StartBox box = start(u"");
    EXPECT_EQ(cwd(), dir.path() / "startedhere");
    EXPECT_EQ(fs::path(box.text), dir.path() / "startedhere");
    // A start that has nothing to remember does not create the file.
    EXPECT_FALSE(fs::exists(dir.path() / "exe" / "velmora.cnf"));

    fs::current_path(dir.path() / "exe");
    box = start(u"");
    // Compared as text, not as a path, so the closing slash of exedir has to be there as well.
    EXPECT_EQ(box.text, exedir);
}

// The remembered folder is the executable's own, which the start does not
// enter: the box names the folder the program stayed in.
TEST_F(StartFolder, ARememberedFolderNotEnteredIsNotShown) {
    remember({exedir, dir.u16() + u"/films"});
    const StartBox box = start(u"");
    // films exists and comes next in the history, yet it is not entered: the search ends at the
    // executable's folder instead of passing over it.
    EXPECT_EQ(cwd(), dir.path() / "startedhere");
    EXPECT_EQ(fs::path(box.text), dir.path() / "startedhere");
    EXPECT_EQ(box.list, (Names{exedir, dir.u16() + u"/films"}));
}

TEST_F(StartFolder, AnArgumentOutsideTheCodePageIsEnteredButStoredConverted) {
    fs::create_directory(dir.path() / pathof(u"Amélie"));
    const std::u16string arg = dir.u16() + u"/Amélie";
    for (const unsigned cp : {1251u, 65001u}) {
        // A code page that can't be set on this system is skipped, not counted as a failure.
        if (!usecodepage(cp))
            continue;
        // Without this the second round would find the first round's record in the file. The first
        // round also left the process inside the new folder, hence the way back to startedhere.
        fs::remove(dir.path() / "exe" / "velmora.cnf");
        fs::current_path(dir.path() / "startedhere");
        start(arg);
        EXPECT_EQ(cwd(), dir.path() / pathof(u"Amélie")) << cp;
        // The length byte goes through unsigned char because plain char may be signed: a length of
        // 200 would read as -56 and become a huge count.
        const std::string stored = history().substr(1, static_cast<unsigned char>(history()[0]));
        // Code page 1251 has no é. A system that picks the nearest letter stores e, another stores
        // a question mark, while UTF-8 keeps the name whole.
        const std::string converted = dir.path().string() + (rules.bestfit ? "/Amelie" : "/Am?lie");
        EXPECT_EQ(stored, cp == 1251 ? converted : utf8(arg)) << cp;
    }
    restorecodepage();
}

TEST_F(StartFolder, TheExecutablesFolderEndsInTheSeparator) {
    const std::u16string folder = exefolder();
    ASSERT_FALSE(folder.empty());
    EXPECT_EQ(folder.back(), platform::pathseparator());
    EXPECT_TRUE(fs::is_directory(fs::path(folder)));
}

namespace {

// An executable's folder that cannot be written: one that is missing holds
// for root too; a read-only one only binds a user without root's rights.
class HistoryElsewhere : public ::testing::Test {
protected:
    HistoryElsewhere() {
        fs::create_directory("films");
        fs::create_directory("readonly");
        setreadonly("readonly", true);
        // The folder named here is not created, so a test can tell whether the code under test
        // made it.
        useconfigfolder(dir.path() / "config");
        exedirs.push_back(dir.u16() + u"/missing/");
        if (!privileged())
            exedirs.push_back(dir.u16() + u"/readonly/");
    }
    // Runs before the members are destroyed, so the setting is put back while the temporary folder
    // still stands.
    ~HistoryElsewhere() override { restoreconfigfolder(); }

    fs::path configured() const { return dir.path() / "config" / "velmora" / "velmora.cnf"; }

    TempFolder dir;
    std::vector<std::u16string> exedirs;
    platform::RecordFile file;
};

}  // namespace

TEST_F(HistoryElsewhere, AWritableExecutablesFolderKeepsTheHistory) {
    fs::create_directory("exe");
    const char16_t sep = platform::pathseparator();
    // A separator is added only when the folder lacks one, and then it is the platform's own, not
    // always a slash.
    EXPECT_EQ(historypath(dir.u16() + u"/exe/", HistoryPlace::besideprogram), dir.u16() + u"/exe/velmora.cnf");
    EXPECT_EQ(historypath(dir.u16() + u"/exe", HistoryPlace::besideprogram),
              dir.u16() + u"/exe" + sep + u"velmora.cnf");
}

TEST_F(HistoryElsewhere, AnInstalledProgramKeepsItInTheConfigFolderEvenWhereItMayWrite) {
    fs::create_directory("exe");
    EXPECT_EQ(historypath(dir.u16() + u"/exe/", HistoryPlace::userconfig), configured().u16string());
    // Working out the path creates nothing on disk.
    EXPECT_FALSE(fs::exists(dir.path() / "config"));
}

TEST_F(HistoryElsewhere, ElseTheConfigFolderKeepsItMadeOnlyWhenAFolderIsAdded) {
    for (const auto& exedir : exedirs) {
        SCOPED_TRACE(utf8(exedir));
        // Each round begins without a config folder and back in dir, since the round before ended
        // inside films.
        fs::remove_all(dir.path() / "config");
        fs::current_path(dir.path());
        const StartBox none = startfolder(u"", exedir, HistoryPlace::besideprogram, file);
        EXPECT_EQ(file.path(), configured().u16string());
        EXPECT_EQ(fs::path(none.text), dir.path());
        EXPECT_FALSE(fs::exists(dir.path() / "config"));  // nothing added, nothing made

        startfolder(dir.u16() + u"/films", exedir, HistoryPlace::besideprogram, file);
        EXPECT_EQ(cwdof(), dir.path() / "films");
        const std::string stored = readfile(configured());
        // Exactly one record: the start without an argument, earlier in the round, added none.
        ASSERT_EQ(stored.size(), recordsize);
        EXPECT_EQ(stored.substr(1, static_cast<unsigned char>(stored[0])), utf8(dir.u16() + u"/films"));

        fs::current_path(dir.path());
        const StartBox box = startfolder(u"", exedir, HistoryPlace::besideprogram, file);
        EXPECT_EQ(box.list, (Names{dir.u16() + u"/films"}));
        EXPECT_EQ(cwdof(), dir.path() / "films");
        // The fallback must not leave a second history beside the program.
        EXPECT_FALSE(fs::exists(fs::path(exedir) / "velmora.cnf"));
    }
}
