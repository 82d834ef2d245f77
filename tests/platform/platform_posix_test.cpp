// What only the POSIX side has: names that are bytes, symbolic links,
// hidden meaning a leading dot, and the code page taken from the locale's name.
#include "text/codepage.h"
#include "text/utf.h"
#include "core/history.h"
#include "platform/datafiles.h"
#include "platform/files.h"
#include "platform/process.h"
#include "platform/text.h"
#include "testsupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <random>

#include <sys/stat.h>
#include <unistd.h>

using namespace testsupport;

// A check that follows links would find nothing behind dangling.srt and take the name as free, so
// the link itself has to count as an existing entry.
TEST(PosixMoveFile, NeverReplacesALinkEvenADanglingOne) {
    TempFolder dir;
    writefile("old.srt", "subtitle");
    writefile("target", "target");
    fs::create_symlink("target", "link.srt");
    fs::create_symlink("nowhere", "dangling.srt");
    for (const char16_t* to : {u"link.srt", u"dangling.srt"})
        EXPECT_NE(platform::movefile(u"old.srt", to), platform::success) << utf8(to);
    EXPECT_EQ(readfile("old.srt"), "subtitle");
    EXPECT_EQ(readfile("target"), "target");
    EXPECT_TRUE(fs::is_symlink("dangling.srt"));
    EXPECT_EQ(fs::read_symlink("dangling.srt"), "nowhere");
}

TEST(PosixNames, ANameThatIsNotUtf8IsListedAndRenamedExactly) {
    TempFolder dir;
    writefile("bad\xFF\xC3.avi", "film");
    writefile("bad\xC3\xBF.avi", "other film");  // the same letters if bytes were guessed
    std::vector<std::u16string> names;
    platform::listfolder(u"", platform::masknormal, [&](std::u16string&& n) {
        if (n != u"." && n != u"..")
            names.push_back(n);
    });
    ASSERT_EQ(names.size(), 2u);
    // A byte that is not valid UTF-8 is carried as the unit 0xDC00 plus the byte: 0xFF becomes
    // 0xDCFF, and 0xC3, which no continuation byte follows here, becomes 0xDCC3. Converting back
    // gives the exact bytes, so the rename finds the right file of the two.
    const std::u16string escaped = {u'b', u'a', u'd', 0xDCFF, 0xDCC3, u'.', u'a', u'v', u'i'};
    ASSERT_NE(std::find(names.begin(), names.end(), escaped), names.end());
    EXPECT_NE(platform::movefile(escaped, u"bad\u00FF.avi"), platform::success);  // that one exists
    EXPECT_EQ(platform::movefile(escaped, u"good.avi"), platform::success);
    EXPECT_EQ(readfile("good.avi"), "film");
    EXPECT_EQ(readfile("bad\xC3\xBF.avi"), "other film");
}

TEST(PosixNames, EscapesRoundTripAnyBytes) {
    // A fixed seed, so a failing round comes back on the next run.
    std::mt19937 rng(7);
    std::string out;
    for (int round = 0; round < 2000; ++round) {
        // Lengths run from 0 to 11, the empty name included. The bytes run from 1 to 255, as a
        // POSIX name can't hold a zero byte.
        std::string bytes(rng() % 12, '\0');
        for (auto& b : bytes)
            b = static_cast<char>(1 + rng() % 255);
        const auto text = text::fromutf8(bytes, text::utf8mode::escaping);
        // The same string is reused for every round, so toutf8 has to replace its content, not
        // append to it.
        ASSERT_TRUE(text::toutf8(text, out, text::utf8mode::escaping));
        ASSERT_EQ(out, bytes);
    }
    // A lone surrogate that is no escape stands for no bytes: no such file.
    const std::u16string lone = {u'a', 0xD801};
    EXPECT_FALSE(text::toutf8(lone, out, text::utf8mode::escaping));
    EXPECT_NE(platform::movefile(lone, u"b"), platform::success);
}

TEST(PosixUpperFull, LettersBeyondTheBmpToo) {
    // The letter is the surrogate pair D801 DC28 and its capital is D801 DC00, so the pair must be
    // looked up as one character. Taken unit by unit, neither half has a capital.
    EXPECT_EQ(platform::upperfull(u"\U00010428x"), u"\U00010400X");
}

TEST(PosixCodePage, ACharacterBeyondTheBmpIsOneQuestionMark) {
    usecodepage(1252);
    EXPECT_EQ(platform::toansi(u"a\U0001F600b", 255), "a?b");
    restorecodepage();
}

TEST(PosixCodePage, TheLocaleNamesIt) {
    struct Case {
        const char* locale;
        unsigned cp;
    };
    // The code page is read from the part after the dot, in either letter case, with an @ modifier
    // cut off. A name without such a part, or with a character set that is not supported, falls
    // back to UTF-8, 65001. The number with eleven digits must not wrap round to some other code
    // page.
    const Case cases[] = {
        {"ru_RU.CP1251", 1251}, {"ru_RU.cp1251", 1251}, {"en_US.CP1252", 1252},
        {"de_DE.windows-1252@euro", 1252}, {"ru_RU.UTF-8", 65001}, {"C", 65001},
        {"POSIX", 65001}, {"ru_RU.KOI8-R", 65001}, {"en_US.CP437", 65001},
        {"en_US.CP99999999999", 65001}, {"th_TH.CP874", 874},
    };
    for (const auto& c : cases)
        EXPECT_EQ(text::codepage::fromlocalename(c.locale), c.cp) << c.locale;
}

// The variables are taken away one by one, from the strongest down, so each answer comes from the
// next in line. The answers change within one process, so the environment is read again and not
// remembered from the first call.
TEST(PosixCodePage, LcAllThenLcCtypeThenLang) {
    ::unsetenv("LC_ALL");
    ::setenv("LC_CTYPE", "ru_RU.CP1251", 1);
    ::setenv("LANG", "en_US.CP1252", 1);
    EXPECT_EQ(platform::ansicodepage(), 1251u);
    ::unsetenv("LC_CTYPE");
    EXPECT_EQ(platform::ansicodepage(), 1252u);
    ::unsetenv("LANG");
    EXPECT_EQ(platform::ansicodepage(), 65001u);
    restorecodepage();
}

TEST(PosixFindPath, SpecialFilesAndHiddenLastNames) {
    TempFolder dir;
    // A named pipe is neither a plain file nor a folder, which makes it a special entry for the
    // masks.
    ASSERT_EQ(::mkfifo("pipe", 0600), 0);
    fs::create_directory(".hidden");
    fs::create_directory(".hidden/visible");
    EXPECT_FALSE(platform::findpath(u"pipe", platform::masknormal));
    EXPECT_TRUE(platform::findpath(u"pipe", platform::maskall));
    // The hidden folder on the way does not count, only the last name does, and a closing slash
    // does not change which name is last.
    EXPECT_TRUE(platform::findpath(u".hidden/visible", platform::masknormal));
    EXPECT_TRUE(platform::findpath(u".hidden/visible/", platform::masknormal));
}

TEST(PosixRecordFile, KeepsTheModeOfTheFileItReplaces) {
    TempFolder dir;
    writefile("data", "old");
    // Mode 0640 differs from the 0644 that a new file gets under the common umask of 022, so a
    // replacement that doesn't take over the old mode shows up.
    fs::permissions("data", fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    platform::RecordFile file;
    file.bind(u"data");
    ASSERT_EQ(file.create(), platform::success);
    ASSERT_EQ(file.close(), platform::success);
    EXPECT_EQ(fs::status("data").permissions(),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
}

TEST(PosixUserFolders, ConfigFolderFromXdgConfigHomeElseHome) {
    const char* const home = std::getenv("HOME");
    // Copied because the setenv calls below may overwrite or release what getenv returned.
    // Afterwards the pointer itself is only tested for null.
    const std::string savedhome = home ? home : "";
    struct Case {
        const char* xdg;  // nullptr: unset
        const char* home;
        std::u16string expected;
    };
    // An empty XDG_CONFIG_HOME counts as unset. A slash that already ends HOME is not doubled:
    // both /home/u/ and / give a single slash before .config.
    const Case cases[] = {
        {"/xdg/config", "/home/u", u"/xdg/config"},
        {"relative/config", "/home/u", u"/home/u/.config"},  // not absolute: passed over
        {"", "/home/u/", u"/home/u/.config"},
        {nullptr, "/home/u", u"/home/u/.config"},
        {nullptr, "/", u"/.config"},
    };
    for (const Case& c : cases) {
        if (c.xdg)
            ::setenv("XDG_CONFIG_HOME", c.xdg, 1);
        else
            ::unsetenv("XDG_CONFIG_HOME");
        ::setenv("HOME", c.home, 1);
        EXPECT_EQ(platform::configfolder(), c.expected) << (c.xdg ? c.xdg : "(unset)") << " " << c.home;
    }
    // Without a usable HOME, the user's own entry of the system names it.
    ::unsetenv("XDG_CONFIG_HOME");
    ::setenv("HOME", "not/absolute", 1);
    const std::u16string fallback = platform::configfolder();
    if (!fallback.empty()) {  // empty only for a user the system has no entry of
        EXPECT_EQ(fallback.front(), u'/');
        EXPECT_TRUE(fallback.ends_with(u"/.config")) << utf8(fallback);
    }
    // An unset HOME is unset again, not left as an empty string.
    if (home)
        ::setenv("HOME", savedhome.c_str(), 1);
    else
        ::unsetenv("HOME");
    restoreconfigfolder();
}

TEST(PosixUserFolders, NewFoldersAreTheUsersAlone) {
    TempFolder dir;
    // Both levels are missing, so one call creates both, and the rights are checked on each of
    // them, not just on the last.
    ASSERT_EQ(platform::makefolders(u"config/velmora"), platform::success);
    const auto rights = fs::perms::owner_all;
    // The mask keeps the permission bits alone. They must be 0700, whatever a usual umask would
    // have let through to the group and others.
    EXPECT_EQ(fs::status("config").permissions() & fs::perms::all, rights);
    EXPECT_EQ(fs::status("config/velmora").permissions() & fs::perms::all, rights);
}

// A history kept elsewhere behind a symbolic link: the link stays, and the
// file it leads to gets the new records.
TEST(PosixHistory, AHistoryBehindALinkIsWrittenThroughIt) {
    struct Case {
        const char* name;
        std::vector<std::pair<std::string, std::string>> links;  // link, target
        const char* file;                                         // where the records land
        bool existed;
    };
    // A relative target is read from the folder the link stands in, not from the current one: from
    // exe, ../real/velmora.cnf leads to real. In the chain the second link is read from hop. An @
    // stands for the temporary folder, whose path is known only when the test runs.
    const Case cases[] = {
        {"relative", {{"exe/velmora.cnf", "../real/velmora.cnf"}}, "real/velmora.cnf", true},
        {"absolute", {{"exe/velmora.cnf", "@/real/velmora.cnf"}}, "real/velmora.cnf", true},
        {"chain", {{"exe/velmora.cnf", "../hop/link"}, {"hop/link", "../real/velmora.cnf"}},
         "real/velmora.cnf", true},
        {"dangling", {{"exe/velmora.cnf", "../real/new.cnf"}}, "real/new.cnf", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder dir;
        for (const char* sub : {"exe", "hop", "real"})
            fs::create_directory(sub);
        // One whole record by hand: the length byte, the text, and zeros up to the record size.
        std::string old(core::recordsize, '\0');
        old[0] = 1;
        old[1] = 'A';
        if (c.existed)
            writefile(c.file, old);
        for (const auto& [link, target] : c.links)
            fs::create_symlink(target[0] == '@' ? dir.path().string() + target.substr(1) : target, link);
        platform::RecordFile file;
        file.bind(dir.u16() + u"/exe/velmora.cnf");
        core::addtohistory(file, u"B");

        std::string expected(core::recordsize, '\0');
        expected[0] = 1;
        expected[1] = 'B';
        // The new record goes in front of the old one. Behind the dangling link there was no file,
        // so one is created with the new record alone.
        if (c.existed)
            expected += old;
        EXPECT_EQ(readfile(c.file), expected);
        for (const auto& [link, target] : c.links)
            EXPECT_TRUE(fs::is_symlink(link)) << link;
        // Nothing else was left anywhere: no temporary, no plain file instead of a link.
        std::size_t entries = 0;
        for (auto it = fs::recursive_directory_iterator("."); it != fs::recursive_directory_iterator(); ++it)
            entries += !it->is_directory();
        // Folders are not counted, so the links and the one real file remain: three entries for
        // the chain, two for the others.
        EXPECT_EQ(entries, c.links.size() + 1);
    }
}

// The two links name each other and lead to no file. Adding a folder must then give up without
// putting a plain file in the place of either.
TEST(PosixHistory, ALoopOfLinksIsLeftAlone) {
    TempFolder dir;
    fs::create_symlink("other", "velmora.cnf");
    fs::create_symlink("velmora.cnf", "other");
    platform::RecordFile file;
    file.bind(dir.u16() + u"/velmora.cnf");
    core::addtohistory(file, u"B");
    EXPECT_TRUE(fs::is_symlink("velmora.cnf"));
    EXPECT_TRUE(fs::is_symlink("other"));
    // Just the two links, so no temporary file was left either.
    EXPECT_EQ(std::distance(fs::directory_iterator("."), fs::directory_iterator()), 2);
}
