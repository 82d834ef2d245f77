// The platform services as the logic relies on them, on real folders.
#include "platform/datafiles.h"
#include "platform/files.h"
#include "platform/memory.h"
#include "platform/moveway.h"
#include "platform/process.h"
#include "platform/text.h"
#include "testsupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <fstream>
#include <random>
#include <set>
#include <sstream>
#include <thread>

using namespace testsupport;

namespace {

// A set, because a folder is listed in no promised order. The result code is dropped, so a folder
// that can't be opened gives an empty set.
std::set<std::u16string> listed(std::u16string_view folder, unsigned mask) {
    std::set<std::u16string> names;
    platform::listfolder(folder, mask, [&](std::u16string&& name) { names.insert(name); });
    return names;
}

}  // namespace

// Forces one of movefile's ways for a scope, where this system has it.
class ForcedWay {
public:
    // The choice is a setting of the whole process, and the answer tells whether this system has
    // that way. A test has to ask available() before it relies on it.
    explicit ForcedWay(platform::moveway way) : available_(platform::forcemoveway(way)) {}
    // Runs also when a failed ASSERT leaves the test early, so the forced way does not reach the
    // tests that follow.
    ~ForcedWay() { platform::forcemoveway(platform::moveway::automatic); }
    // A copy would switch back to the automatic way when destroyed, while the original still
    // counts on its own.
    ForcedWay(const ForcedWay&) = delete;
    ForcedWay& operator=(const ForcedWay&) = delete;
    bool available() const { return available_; }

private:
    bool available_;
};

const platform::moveway everyway[] = {platform::moveway::automatic, platform::moveway::noreplace,
                                      platform::moveway::hardlink, platform::moveway::claim};

std::string nameof(platform::moveway way) {
    // Indexed by the enumerator's value, so the order here has to be the order in which moveway
    // declares them. A new way needs a name here too.
    const char* names[] = {"automatic", "noreplace", "hardlink", "claim"};
    return names[static_cast<int>(way)];
}

TEST(MoveFile, EveryWayRenamesAndNeverReplaces) {
    for (const auto way : everyway) {
        const ForcedWay forced(way);
        if (!forced.available())
            continue;
        SCOPED_TRACE(nameof(way));
        TempFolder dir;
        writefile("old.srt", "subtitle");
        writefile("taken.srt", "other");
        fs::create_directory("taken-folder.srt");

        // Whether a file or a folder holds the name, the refusal must be of the kind that says the
        // name exists, since callers can act on that.
        EXPECT_TRUE(isexists(platform::movefile(u"old.srt", u"taken.srt")));
        EXPECT_TRUE(isexists(platform::movefile(u"old.srt", u"taken-folder.srt")));
        EXPECT_EQ(readfile("old.srt"), "subtitle");
        EXPECT_EQ(readfile("taken.srt"), "other");
        EXPECT_TRUE(fs::is_directory("taken-folder.srt"));

        EXPECT_EQ(platform::movefile(u"old.srt", u"new.srt"), platform::success);
        EXPECT_FALSE(fs::exists("old.srt"));
        EXPECT_EQ(readfile("new.srt"), "subtitle");

        // Nothing is left of a rename that could not be done.
        EXPECT_NE(platform::movefile(u"missing.srt", u"other.srt"), platform::success);
        EXPECT_FALSE(fs::exists("other.srt"));
    }
}

TEST(MoveFile, RenamesAFolder) {
    for (const auto way : everyway) {
        const ForcedWay forced(way);
        if (!forced.available() || way == platform::moveway::hardlink)  // no hard link to a folder
            continue;
        SCOPED_TRACE(nameof(way));
        TempFolder dir;
        fs::create_directory("Extras.mov");
        writefile("Extras.mov/inside", "kept");
        fs::create_directory("Empty.mov");
        // An empty folder is the risky target: a plain POSIX rename() of a folder replaces it
        // without an error.
        EXPECT_NE(platform::movefile(u"Extras.mov", u"Empty.mov"), platform::success);
        EXPECT_TRUE(fs::is_empty("Empty.mov"));
        EXPECT_EQ(platform::movefile(u"Extras.mov", u"Bonus.mov"), platform::success);
        EXPECT_EQ(readfile("Bonus.mov/inside"), "kept");
        // Into itself: refused, and no placeholder stays behind.
        EXPECT_NE(platform::movefile(u"Bonus.mov", u"Bonus.mov/Sub.mov"), platform::success);
        EXPECT_FALSE(fs::exists("Bonus.mov/Sub.mov"));
        EXPECT_TRUE(fs::exists("Bonus.mov/inside"));
    }
}

// Another program creates the new name while the rename runs. Whoever comes
// first keeps the name: a creator's file is never replaced, and a refused
// rename says the name exists and leaves the old file as it was. Chosen
// rounds make each outcome happen through the move's step hook (the name
// made just before the deciding step; the claim's placeholder swapped for
// another program's file before the file goes onto it; nobody at all), and
// the rest race a thread against the rename at a moment that varies.
TEST(MoveFile, ARaceWithAnotherProgramCreatingTheNameLosesNothing) {
    // The four kinds of round: the name is made just before the deciding step, nobody interferes,
    // the claim's placeholder is swapped for another entry, or a thread races the rename.
    enum class round { before, alone, swapped, race };
    std::mt19937 rng(2024);
    for (const auto way : everyway) {
        for (const bool folder : {false, true}) {
            const ForcedWay forced(way);
            if (!forced.available() || (folder && way == platform::moveway::hardlink))
                continue;
            SCOPED_TRACE(nameof(way) + (folder ? " folder" : " file"));
            TempFolder dir;
            // A time limit for each pair of way and kind of entry. Slow systems do fewer rounds,
            // but the loop runs at least eight whatever the clock says.
            const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(1);
            int refused = 0;
            int renamed = 0;
            std::string to;
            // Another program's entry under `name`: an empty folder is what a
            // folder rename could replace.
            auto theirs = [&](const std::string& name) {
                return folder ? fs::create_directory(name) : createexclusive(name, "theirs");
            };
            for (int n = 0; n < 500 && (n < 8 || std::chrono::steady_clock::now() < until); ++n) {
                // Rounds repeat in fours: 4 is before, 5 is alone, 6 is swapped for the claim and
                // a race for the other ways, and 7 is a race. The eight rounds that always run
                // therefore hold two of each.
                const round kind = n % 4 == 0 ? round::before
                                   : n % 4 == 1 ? round::alone
                                   : n % 4 == 2 && way == platform::moveway::claim ? round::swapped
                                                                                 : round::race;
                // Names carry the round's number, so what one round leaves behind can't stand in
                // the way of the next.
                const std::string from = "rus" + std::to_string(n) + ".avi";
                to = "Film" + std::to_string(n) + ".avi";
                if (folder) {
                    fs::create_directory(from);
                    writefile(from + "/inside", "ours");
                } else {
                    writefile(from, "ours");
                }
                // Written by the hook or by the creator thread, depending on the kind of round,
                // and read below after the join. The hook tests the kind first, so in a race it
                // does not touch the flag while the thread may be writing it.
                bool came = false;  // the other program has the name
                platform::setmovehook([&](platform::movestep at) {
                    // The test of came allows one creation per round. Should the step be reported
                    // again, a second attempt would find the name taken, return false and wipe out
                    // the record that the other program had come.
                    if (kind == round::before && at == platform::movestep::deciding && !came)
                        came = theirs(to);
                    if (kind == round::swapped && at == platform::movestep::claimed && !came) {
                        // Made aside, then put over the placeholder in one step.
                        came = theirs(to + ".theirs") && std::rename((to + ".theirs").c_str(), to.c_str()) == 0;
                    }
                });
                std::thread creator;
                // Counts the threads that are ready. Both wait in meet() until it reaches 2, so
                // the time taken to start a thread does not decide the race.
                std::atomic<int> ready{0};
                // Between 0 and 3999 turns of the loop below, which moves the creation across the
                // different moments of the rename.
                const unsigned delay = rng() % 4000;
                auto meet = [&] {
                    ready.fetch_add(1);
                    while (ready.load() < 2)
                        std::this_thread::yield();
                };
                if (kind == round::race) {
                    creator = std::thread([&] {
                        meet();
                        // The counter is atomic because an empty loop over a plain one could be
                        // optimised away, and the delay with it.
                        std::atomic<unsigned> spin{0};
                        while (spin.fetch_add(1, std::memory_order_relaxed) < delay) {
                        }
                        came = theirs(to);
                    });
                    meet();
                }
                // The names are plain ASCII, so widening them char by char gives the right UTF-16.
                const platform::errcode err = platform::movefile(std::u16string(from.begin(), from.end()),
                                                                 std::u16string(to.begin(), to.end()));
                // The join comes before came is read: it makes the thread's write visible and ends
                // the race.
                if (creator.joinable())
                    creator.join();
                // The hook refers to locals of this round, so it is taken out before they go, and
                // before the first ASSERT that could leave the test.
                platform::setmovehook({});
                if (kind == round::before || kind == round::swapped) {
                    // In these rounds the hook must have made the entry. If not, the move did not
                    // pass through the expected step and the round would prove nothing.
                    ASSERT_TRUE(came) << "round " << n;
                }
                // The two outcomes are exclusive: either the other program has the name and the
                // old entry is whole, or the rename succeeded and the old name is gone.
                if (came) {
                    ++refused;
                    ASSERT_TRUE(isexists(err)) << "round " << n << ": " << err;
                    ASSERT_EQ(readfile(folder ? from + "/inside" : from), "ours") << "round " << n;
                    // The other program's folder was empty and ours holds a file, so an empty
                    // folder under the new name shows that ours did not replace it.
                    if (folder)
                        ASSERT_TRUE(fs::is_empty(to)) << "round " << n;
                    else
                        ASSERT_EQ(readfile(to), "theirs") << "round " << n;
                } else {
                    ++renamed;
                    ASSERT_EQ(err, platform::success) << "round " << n;
                    ASSERT_FALSE(fs::exists(from)) << "round " << n;
                    ASSERT_EQ(readfile(folder ? to + "/inside" : to), "ours") << "round " << n;
                }
                EXPECT_FALSE(fs::exists(to + ".theirs")) << "round " << n;
            }
            // Both are certain to have happened if the code is right: round 0 is a refusal and
            // round 1 a rename, however the races end.
            EXPECT_GT(refused, 0);
            EXPECT_GT(renamed, 0);
        }
    }
}

TEST(MoveFile, NonAsciiNames) {
    TempFolder dir;
    touch({u"Амели.srt"});
    EXPECT_EQ(platform::movefile(u"Амели.srt", u"Amélie.srt"), platform::success);
    EXPECT_TRUE(fs::exists(pathof(u"Amélie.srt")));
}

TEST(ListFolder, MasksLetHiddenAndSpecialEntriesThroughOrNot) {
    TempFolder dir;
    writefile("plain.avi");
    fs::create_directory("folder.mkv");
    writefile(".hidden.srt");
    // The leading dot hides a name on POSIX systems. Elsewhere hiding takes more than the name, so
    // the helper is asked for it.
    makehidden(".hidden.srt");
    // An empty folder name stands for the current folder, and the full path further down must give
    // the same names.
    const auto all = listed(u"", platform::maskall);
    EXPECT_EQ(all, (std::set<std::u16string>{u".", u"..", u"plain.avi", u"folder.mkv", u".hidden.srt"}));
    // "." and ".." are folders like any other: only a dot-name is hidden.
    EXPECT_EQ(listed(u"", platform::masknormal),
              (std::set<std::u16string>{u".", u"..", u"plain.avi", u"folder.mkv"}));
    EXPECT_EQ(listed(dir.u16(), platform::maskall), all);
}

TEST(ListFolder, AFolderThatCannotBeOpenedYieldsNothing) {
    TempFolder dir;
    writefile("file");
    fs::create_directory("locked");
    writefile("locked/inside.avi");
    // Root reads a folder whatever its permissions say, so for root the locked case is replaced by
    // a second missing one.
    const bool locked = !privileged();  // permissions bind this user
    if (locked)
        fs::permissions("locked", fs::perms::owner_write | fs::perms::owner_exec);
    int calls = 0;
    for (const char16_t* folder : {u"file", u"missing", locked ? u"locked" : u"missing"}) {
        EXPECT_NE(platform::listfolder(folder, platform::maskall, [&](std::u16string&&) { ++calls; }),
                  platform::success);
        EXPECT_NE(platform::listfolderbytes(folder, platform::maskall, [&](std::string_view) { ++calls; }),
                  platform::success);
    }
    // Without the read right the folder can't be listed, and so can't be cleared away with the
    // rest.
    fs::permissions("locked", fs::perms::owner_all);
    // The callback must not run at all on a failure, in either form of the listing.
    EXPECT_EQ(calls, 0);
}

TEST(ListFolder, TheByteFormGivesTheSameNames) {
    TempFolder dir;
    touch({u"plain.avi", u"Амели.srt", u"\U00010428.mkv", u"é"});
    std::set<std::u16string> names, reused;
    std::set<std::string> bytesof;
    // Starts longer than any name in the folder, so a conversion that overwrote the front without
    // shortening the string would leave a tail and fail the comparison.
    std::u16string room = u"longer than any name here, left over";
    platform::listfolderbytes(u"", platform::maskall, [&](std::string_view bytes) {
        // Both forms are tried on each name: one returns a new string, the other fills a string
        // that is used again and again.
        names.insert(platform::namefrombytes(bytes));
        platform::namefrombytes(bytes, room);
        reused.insert(room);
        bytesof.insert(std::string(bytes));
    });
    EXPECT_EQ(names, listed(u"", platform::maskall));
    EXPECT_EQ(reused, names);
    EXPECT_TRUE(bytesof.count("plain.avi"));  // ASCII is its own bytes
}

TEST(FindPath, ExactPathWithTheNormalMask) {
    TempFolder dir;
    fs::create_directory("films");
    fs::create_directory(".hidden");
    makehidden(".hidden");
    writefile("file.txt");
    EXPECT_TRUE(platform::findpath(dir.u16() + u"/films", platform::masknormal));
    EXPECT_TRUE(platform::findpath(u"films", platform::masknormal));
    EXPECT_TRUE(platform::findpath(u"file.txt", platform::masknormal));
    EXPECT_FALSE(platform::findpath(u".hidden", platform::masknormal));
    // The way through films and back does not hide what the path ends in: the last name still
    // decides.
    EXPECT_FALSE(platform::findpath(u"films/../.hidden", platform::masknormal));
    // These begin or end with dots and yet are not hidden, as "." and ".." are ordinary folders to
    // the mask.
    for (const char16_t* dots : {u".", u"..", u"films/.", u"films/..", u"films/./", u"./films"})
        EXPECT_TRUE(platform::findpath(dots, platform::masknormal)) << utf8(dots);
    EXPECT_FALSE(platform::findpath(u"missing", platform::masknormal));
    // An empty path finds nothing here, unlike in listfolder, where it means the current folder.
    EXPECT_FALSE(platform::findpath(u"", platform::masknormal));
    EXPECT_FALSE(platform::findpath(u"f*", platform::masknormal));  // no patterns in an exact path
}

TEST(CurrentFolder, SetGetAndUnchangedOnFailure) {
    TempFolder dir;
    fs::create_directory("sub");
    ASSERT_EQ(platform::setcurdir(u"sub"), platform::success);
    EXPECT_EQ(fs::path(platform::getcurdir()), dir.path() / "sub");
    EXPECT_NE(platform::setcurdir(u"no-such-folder"), platform::success);
    // An empty name is refused, not taken as the folder the process is in. Neither failure may
    // move the process, which the next line checks.
    EXPECT_NE(platform::setcurdir(u""), platform::success);
    EXPECT_EQ(fs::path(platform::getcurdir()), dir.path() / "sub");
    ASSERT_EQ(platform::setcurdir(u".."), platform::success);
    EXPECT_EQ(fs::path(platform::getcurdir()), dir.path());
}

TEST(RecordFile, OpenFailsForMissingReadOnlyAndFolders) {
    TempFolder dir;
    writefile("readonly", std::string(256, 'r'));
    setreadonly("readonly", true);
    fs::create_directory("folder");
    // A missing file is not created by opening, and a read-only one is refused at once, not at the
    // first write.
    for (const char16_t* name : {u"missing", u"readonly", u"folder"}) {
        platform::RecordFile file;
        file.bind(name);
        EXPECT_NE(file.openexisting(), platform::success) << utf8(name);
    }
    // Nor may create() replace what could not be written in place.
    for (const char16_t* name : {u"readonly", u"folder"}) {
        platform::RecordFile file;
        file.bind(name);
        EXPECT_NE(file.create(), platform::success) << utf8(name);
    }
    EXPECT_EQ(readfile("readonly"), std::string(256, 'r'));
    EXPECT_TRUE(fs::is_directory("folder"));
}

// With no bind() before them both calls fail, and create() leaves no file under some default name.
TEST(RecordFile, AnUnboundRecordFileTouchesNothing) {
    TempFolder dir;
    platform::RecordFile file;
    EXPECT_NE(file.openexisting(), platform::success);
    EXPECT_NE(file.create(), platform::success);
    EXPECT_EQ(std::distance(fs::directory_iterator("."), fs::directory_iterator()), 0);
}

TEST(RecordFile, WholeRecordsOnly) {
    TempFolder dir;
    // 300 bytes are one record of 256 and a rest of 44.
    writefile("data", std::string(300, 'a'));
    platform::RecordFile file;
    file.bind(u"data");
    ASSERT_EQ(file.openexisting(), platform::success);
    char rec[256];
    EXPECT_FALSE(file.eof(256));
    EXPECT_EQ(file.read(rec, sizeof rec), platform::success);
    // The end is reached as soon as less than a whole record is left: 300 - 256 = 44, which is
    // below 256. A loop that asks eof() first thus ignores a cut-off tail.
    EXPECT_TRUE(file.eof(256));
    EXPECT_NE(file.read(rec, sizeof rec), platform::success);  // only 44 bytes left
    EXPECT_EQ(file.close(), platform::success);
}

TEST(RecordFile, CreateReplacesAtClose) {
    TempFolder dir;
    writefile("data", "old content");
    platform::RecordFile file;
    file.bind(u"data");
    ASSERT_EQ(file.create(), platform::success);
    const std::string rec(256, 'n');
    EXPECT_EQ(file.write(rec.data(), rec.size()), platform::success);
    EXPECT_EQ(readfile("data"), "old content");  // not yet
    EXPECT_EQ(file.close(), platform::success);
    EXPECT_EQ(readfile("data"), rec);
    // One entry, so whatever held the new content until close() is gone.
    EXPECT_EQ(std::distance(fs::directory_iterator("."), fs::directory_iterator()), 1);
}

// The program's own codes mean the same on every system, and the codes it
// gives for the system's own failures mean what the system's would.
TEST(ErrorKinds, OwnCodesAndTheSystemsTellTheirKinds) {
    const struct Case {
        platform::errcode code;
        platform::errorkind kind;
    } cases[] = {
        {platform::reservednameerror, platform::errorkind::reserved},
        {platform::notthefileerror, platform::errorkind::notthefile},
        {platform::notlistederror, platform::errorkind::notlisted},
        {platform::existserror(), platform::errorkind::exists},
        {platform::notfileerror(), platform::errorkind::notfile},
    };
    for (const Case& c : cases)
        EXPECT_EQ(platform::kindoferror(c.code), c.kind) << c.code;
}

// The journal's file: held by one writer at a time while others still read
// it, and synced to the disk.
TEST(AppendFile, OneWriterHoldsItAndReadersStillRead) {
    TempFolder dir;
    const std::u16string path = dir.u16() + platform::pathseparator() + u"j.jsonl";
    platform::AppendFile first, second;
    ASSERT_EQ(first.open(path), platform::success);
    ASSERT_EQ(first.lock(0), platform::success);
    ASSERT_EQ(first.append("one\n"), platform::success);
    EXPECT_EQ(first.sync(), platform::success);
    // Opening works while another holds the file. Only the lock is refused, and the refusal is of
    // the kind that means in use.
    ASSERT_EQ(second.open(path), platform::success);
    const platform::errcode held = second.lock(20);
    EXPECT_EQ(held, platform::lockederror());
    EXPECT_EQ(platform::kindoferror(held), platform::errorkind::inuse);
    std::string bytes;
    // Reading by path goes through although the lock is held.
    ASSERT_EQ(platform::readwhole(path, bytes), platform::success);
    EXPECT_EQ(bytes, "one\n");
    // The failed attempt of the second writer has not cost the first its lock or its place in the
    // file.
    ASSERT_EQ(first.append("two\n"), platform::success);
    // Closing gives up the lock, so the second writer gets it at the next try without opening the
    // file again.
    first.close();
    EXPECT_EQ(second.lock(0), platform::success);
    // The second writer opened the file when it held "one" alone. Its line still lands after
    // "two", so appending goes to the end as it is now, not as it was at opening.
    ASSERT_EQ(second.append("three\n"), platform::success);
    EXPECT_EQ(second.sync(), platform::success);
    ASSERT_EQ(platform::readwhole(path, bytes), platform::success);
    EXPECT_EQ(bytes, "one\ntwo\nthree\n");
    // Never opened, so there is nothing to sync or lock, and both calls must report that.
    platform::AppendFile closed;
    EXPECT_NE(closed.sync(), platform::success);
    EXPECT_NE(closed.lock(0), platform::success);
}

TEST(UpperFull, EveryLetterOneForOne) {
    struct Case {
        std::u16string in, out;
    };
    const Case cases[] = {
        {u"film.avi", u"FILM.AVI"},
        {u"Amélie", u"AMÉLIE"},
        {u"фильм", u"ФИЛЬМ"},
        {u"straße", u"STRAßE"},  // one for one: ß has no single upper-case letter
        {u"ǆ", u"Ǆ"},
        {u"123 -_.", u"123 -_."},
    };
    for (const auto& c : cases)
        EXPECT_EQ(platform::upperfull(c.in), c.out) << utf8(c.in);
    // Halves of surrogate pairs that stand alone pass through unchanged, and the letters around
    // them are still raised.
    const std::u16string lone = {u'a', 0xD800, u'b', 0xDC01};
    EXPECT_EQ(platform::upperfull(lone), (std::u16string{u'A', 0xD800, u'B', 0xDC01}));
}

TEST(CodePage, ConversionOnTheCodePagesInUse) {
    struct Case {
        unsigned cp;
        std::u16string text;
        std::string bytes;
        std::u16string back;
    };
    // The last column is what comes back from the bytes. It differs from the text where the code
    // page lacks a letter: on 1252 the five letters of Фильм become five question marks, and the
    // word is lost.
    const Case cases[] = {
        {1251, u"C:\\Фильмы", "C:\\\xD4\xE8\xEB\xFC\xEC\xFB", u"C:\\Фильмы"},
        {1251, u"Amélie", rules.bestfit ? "Amelie" : "Am?lie", rules.bestfit ? u"Amelie" : u"Am?lie"},
        {1252, u"Amélie", "Am\xE9lie", u"Amélie"},
        {1252, u"Фильм", "?????", u"?????"},
        {65001, u"Amélie", "Am\xC3\xA9lie", u"Amélie"},
    };
    for (const auto& c : cases) {
        // Rows for a code page this system can't be given are passed over.
        if (!usecodepage(c.cp))
            continue;
        EXPECT_EQ(platform::ansicodepage(), c.cp);
        EXPECT_EQ(platform::toansi(c.text, 255), c.bytes) << c.cp;
        EXPECT_EQ(platform::fromansi(c.bytes), c.back) << c.cp;
    }
    restorecodepage();
}

TEST(CodePage, CutTo255BytesOnACharacterBoundary) {
    const std::u16string cyrillic(200, u'ж');  // two bytes each in UTF-8
    if (usecodepage(65001)) {
        // 200 letters take 400 bytes. A cut at 255 would split the 128th letter, so 127 whole
        // letters remain, 254 bytes.
        const auto bytes = platform::toansi(cyrillic, 255);
        EXPECT_EQ(bytes.size(), 254u);
        EXPECT_EQ(platform::fromansi(bytes), std::u16string(127, u'ж'));
    }
    if (usecodepage(1251)) {
        // One byte per letter here, so the cut falls exactly on the limit.
        EXPECT_EQ(platform::toansi(std::u16string(300, u'ж'), 255).size(), 255u);
    }
    restorecodepage();
}

TEST(CodePage, EveryStoredByteSurvivesAReadAndARewrite) {
    // The bytes 1 to 255 in a row are not valid UTF-8, and code page 1251 assigns no character to
    // 0x98. Such bytes have to survive as well, or rewriting a file would damage entries that
    // nobody touched.
    std::string all;
    for (int b = 1; b < 256; ++b)
        all.push_back(static_cast<char>(b));
    for (const unsigned cp : {1251u, 1252u, 65001u}) {
        if (!usecodepage(cp))
            continue;
        // The limit of 1000 is well above the 255 bytes, so nothing is cut.
        EXPECT_EQ(platform::toansi(platform::fromansi(all), 1000), all) << cp;
    }
    restorecodepage();
}

TEST(UserFolders, WhetherAFolderCanBeWritten) {
    TempFolder dir;
    fs::create_directory("folder");
    writefile("file");
    EXPECT_TRUE(platform::folderwritable(dir.u16()));
    EXPECT_TRUE(platform::folderwritable(u"folder"));
    for (const char16_t* no : {u"", u"missing", u"file"})
        EXPECT_FALSE(platform::folderwritable(no)) << utf8(no);
    // The two entries are "." and "..".
    EXPECT_EQ(listed(u"folder", platform::maskall).size(), 2u) << "nothing left behind";
    // Nothing made and gone again either: a file that came and went would
    // have moved the folder's time.
    agefolder("folder");
    const auto past = fs::last_write_time("folder");
    EXPECT_TRUE(platform::folderwritable(u"folder"));
    EXPECT_EQ(fs::last_write_time("folder"), past) << "the folder was written to find out";
    // A read-only folder does not stop root, so this part holds for ordinary users alone.
    if (!privileged()) {
        setreadonly("folder", true);
        EXPECT_FALSE(platform::folderwritable(u"folder"));
    }
}

TEST(UserFolders, MakesEveryMissingLevelAndStopsAtAFile) {
    TempFolder dir;
    const std::u16string deep = dir.u16() + u"/a/b/c";
    EXPECT_EQ(platform::makefolders(deep), platform::success);
    EXPECT_TRUE(fs::is_directory(dir.path() / "a" / "b" / "c"));
    // Folders that exist already count as success, so a caller need not look first.
    EXPECT_EQ(platform::makefolders(deep), platform::success) << "there already";
    EXPECT_EQ(platform::makefolders(u"a/b/d"), platform::success) << "relative";
    EXPECT_TRUE(fs::is_directory(dir.path() / "a" / "b" / "d"));

    writefile("file");
    // A file in the way is an error both as the last level and as one in between, and it must stay
    // a file.
    EXPECT_NE(platform::makefolders(u"file"), platform::success);
    EXPECT_NE(platform::makefolders(u"file/below"), platform::success);
    EXPECT_TRUE(fs::is_regular_file("file"));
    EXPECT_NE(platform::makefolders(u""), platform::success);
}

TEST(UserFolders, TheConfigFolderIsTheOneTheSystemNames) {
    TempFolder dir;
    useconfigfolder(dir.path());
    EXPECT_EQ(platform::configfolder(), dir.u16());
    restoreconfigfolder();
    // With the setting put back, the system's own answer must not be empty.
    EXPECT_FALSE(platform::configfolder().empty());
}

// How many of the process's mappings a block spans, as /proc/self/maps
// lists them; 0 where nothing lists it (a heap block on Windows).
static std::size_t mappingsof(const void* block, std::size_t bytes) {
    std::ifstream maps("/proc/self/maps");
    if (!maps)
        return 0;
    const auto begin = reinterpret_cast<std::uintptr_t>(block), end = begin + bytes;
    std::size_t count = 0;
    for (std::string line; std::getline(maps, line);) {
        std::uintptr_t low = 0, high = 0;
        char dash = 0;
        // A line begins with two hexadecimal addresses joined by a dash, so "7f00-7f10 rw-p" gives
        // low 0x7f00 and high 0x7f10.
        std::istringstream(line) >> std::hex >> low >> dash >> high;
        // Both ranges exclude their end, so a mapping that merely touches the block is not
        // counted.
        count += low < end && high > begin ? 1 : 0;
    }
    return count;
}

TEST(GrowBlock, KeepsWhatItHeldThroughGrowingMovingAndShrinking) {
    // Two blocks grown in turn, as the listing grows its arrays: one stands
    // in the way of the other, which must then move, its bytes with it.
    struct Block {
        unsigned char* data = nullptr;
        std::size_t size = 0;
        // Differs between the two blocks, so bytes of one that turn up in the other are noticed.
        unsigned char mark;
    };
    Block blocks[2] = {{.mark = 0x5A}, {.mark = 0xC3}};
    // Looks at every 4093rd byte and at the last one. The step is just under 4096, so no page of
    // that size is skipped, and large blocks are still checked quickly. The test for n == 0 keeps
    // n - 1 from wrapping round.
    auto holds = [](const Block& b, std::size_t n) {
        for (std::size_t i = 0; i < n; i += 4093)
            if (b.data[i] != static_cast<unsigned char>(b.mark + i))
                return false;
        return n == 0 || b.data[n - 1] == static_cast<unsigned char>(b.mark + n - 1);
    };
    const std::size_t mb = std::size_t{1} << 20;
    // The sizes grow, stay the same at 5 MB, shrink from 64 to 9 and then to 1, grow again and end
    // at 4096 bytes.
    for (const std::size_t size : {3 * mb, 5 * mb, 5 * mb, 64 * mb, 9 * mb, mb, 40 * mb, mb / 256}) {
        for (Block& b : blocks) {
            // In the first round the pointer is null and the size 0, so the same call also makes
            // the first block.
            void* grown = platform::growblock(b.data, b.size, size);
            ASSERT_NE(grown, nullptr) << size;
            // The block may have moved, so the old pointer must not be used from here on.
            b.data = static_cast<unsigned char*>(grown);
            // Only the bytes that fit both sizes are kept: from 64 MB to 9 MB that is 9 MB. In the
            // first round it is none.
            EXPECT_TRUE(holds(b, std::min(b.size, size))) << size;
            // A block of two mappings could not be remapped again by older kernels.
            EXPECT_LE(mappingsof(b.data, size), 1u) << size;
            // The whole block is filled again, the new part included, so that the next round has a
            // known pattern to check up to the full size.
            for (std::size_t i = 0; i < size; ++i)
                b.data[i] = static_cast<unsigned char>(b.mark + i);
            b.size = size;
        }
        // Checked once more after both have changed size, as growing the second must not have
        // written into the first.
        EXPECT_TRUE(holds(blocks[0], blocks[0].size) && holds(blocks[1], blocks[1].size)) << size;
    }
    // The size has to be the current one, which is why the loop keeps b.size up to date.
    for (Block& b : blocks)
        platform::freeblock(b.data, b.size);
}
