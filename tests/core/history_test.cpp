// The history file byte for byte, on real files.
#include "core/history.h"
#include "platform/datafiles.h"
#include "platform/text.h"
#include "testsupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <random>
#include <set>
#include <thread>

using namespace core;
using namespace testsupport;
using Names = std::vector<std::u16string>;

namespace {

// Builds the bytes expected of one stored path: a length byte, the path, then zeros up to
// recordsize. The path must fit in recordsize - 1 bytes, since replace would otherwise lengthen
// the string and shift whatever records follow it.
std::string record(std::string_view path) {
    std::string rec(recordsize, '\0');
    // A length above 127 may turn negative as a char; the bits stay right, and storedpaths reads
    // them back through unsigned char.
    rec[0] = static_cast<char>(path.size());
    rec.replace(1, path.size(), path);
    return rec;
}

// Joins the records in the order given, so a test states the order in the file by the order of its
// list.
std::string records(const std::vector<std::string>& paths) {
    std::string out;
    for (const auto& p : paths)
        out += record(p);
    return out;
}

// The paths of the records of a history file, as bytes.
std::set<std::string> storedpaths(const std::string& bytes) {
    std::set<std::string> paths;
    // The condition asks for a whole record, so an incomplete tail is passed over. The set hides
    // duplicates, which is why callers also compare its size with the length of the file.
    for (std::size_t at = 0; at + recordsize <= bytes.size(); at += recordsize)
        paths.insert(bytes.substr(at + 1, static_cast<unsigned char>(bytes[at])));
    return paths;
}

// Each test gets a folder of its own with the history file bound but not yet created. Relative
// names such as "A" or "films" land in that same folder, as the expected full paths show.
class History : public ::testing::Test {
protected:
    History() { file.bind(dir.u16() + u"/velmora.cnf"); }

    // Checks what loadhistory returns as well as handing back the folders, so a test that expects
    // a file it cannot open has to pass false.
    Names load(bool expectopen = true) {
        Names folders;
        EXPECT_EQ(loadhistory(file, folders), expectopen);
        return folders;
    }
    std::string content() const { return readfile(dir.path() / "velmora.cnf"); }
    void setcontent(std::string_view bytes) { writefile(dir.path() / "velmora.cnf", bytes); }

    TempFolder dir;
    platform::RecordFile file;
};

}  // namespace

// An empty list alone does not tell the two apart: the return value is false for no file and true
// for a file of zero bytes.
TEST_F(History, MissingLoadsNothingAndFails_EmptyLoadsNothingAndSucceeds) {
    EXPECT_TRUE(load(false).empty());
    setcontent("");
    EXPECT_TRUE(load(true).empty());
}

TEST_F(History, WrittenRecordsAreLengthBytePathAndZeroFiller) {
    fs::create_directory("A");
    addtohistory(file, dir.u16() + u"/A");
    const std::string path = dir.path().string() + "/A";
    EXPECT_EQ(content(), record(path));
    EXPECT_EQ(load(), (Names{dir.u16() + u"/A"}));
}

// The new record goes first and the old ones follow in reverse. From B, A adding C gives C, A, B;
// from there adding D reverses C, A, B to B, A, C and gives D, B, A, C.
TEST_F(History, AddingPutsTheNewFolderFirstAndTurnsTheRestAround) {
    addtohistory(file, u"A");
    addtohistory(file, u"B");
    EXPECT_EQ(content(), records({"B", "A"}));
    addtohistory(file, u"C");
    EXPECT_EQ(content(), records({"C", "A", "B"}));
    addtohistory(file, u"D");
    EXPECT_EQ(content(), records({"D", "B", "A", "C"}));
}

// Being stored is enough to stop an addition, whether or not the folder exists. The file is then
// not rewritten at all: B is not moved to the front and even the stray "tail" stays.
TEST_F(History, AStoredFolderIsNotAddedAgainEvenIfGone) {
    const std::string before = records({"/gone/folder", "B"}) + "tail";
    setcontent(before);
    addtohistory(file, u"/gone/folder");
    addtohistory(file, u"B");
    EXPECT_EQ(content(), before);
    addtohistory(file, u"b");  // case counts
    EXPECT_EQ(content().substr(0, recordsize), record("b"));
}

// The list offered is filtered, the file is not. The missing folder, the hidden one and the record
// of length zero are left out of the result but keep their places in the file.
TEST_F(History, OnlyExistingVisibleFoldersAreOfferedAndNoneIsDropped) {
    fs::create_directory("films");
    fs::create_directory(".hidden");
    makehidden(".hidden");
    fs::create_directory("series");
    const std::string root = dir.path().string();
    const std::string bytes =
        records({root + "/films", root + "/gone", root + "/.hidden", "", root + "/series"});
    setcontent(bytes);
    EXPECT_EQ(load(), (Names{dir.u16() + u"/films", dir.u16() + u"/series"}));
    EXPECT_EQ(content(), bytes);
}

TEST_F(History, AnEarlierVersionsHistoryIsReadAndItsRecordsKept) {
    fs::create_directory("films");
    fs::create_directory("series");
    const std::string old = fixture("velmora.cnf");
    // Pins the fixture first, so a changed fixture fails here and not in the checks that build on
    // it.
    ASSERT_EQ(old, records({"films", "gone", "series"}));
    setcontent(old);
    EXPECT_EQ(load(), (Names{u"films", u"series"}));
    EXPECT_EQ(content(), old);
    // The vanished "gone" is carried along when the order turns, though load does not offer it.
    addtohistory(file, u"new");
    EXPECT_EQ(content(), records({"new", "series", "gone", "films"}));
}

// The 44 bytes after the first record are too few for another. Loading skips them, and the next
// addition rewrites the file without them, leaving exactly two records.
TEST_F(History, AnIncompleteLastRecordIsNeverRead) {
    fs::create_directory("A");
    const std::string path = dir.path().string() + "/A";
    setcontent(record(path) + std::string(44, 'x'));
    EXPECT_EQ(load(), (Names{dir.u16() + u"/A"}));
    addtohistory(file, u"B");
    EXPECT_EQ(content(), records({"B", path}));
}

// 255 is the most that one length byte can tell, so the last 45 of the 300 bytes are lost.
TEST_F(History, ALongPathIsStoredCutTo255Bytes) {
    const std::string longpath(300, 'p');
    addtohistory(file, std::u16string(300, u'p'));
    EXPECT_EQ(content(), record(longpath.substr(0, 255)));
}

// The é has no place in code page 1251, so the stored bytes differ from the path given. A second
// addition must be compared in its stored form, or the same folder would be added again each time.
TEST_F(History, APathTheCodePageCannotHoldIsWrittenOnce) {
    if (!usecodepage(1251))
        GTEST_SKIP();
    // The conversion gives either a similar letter or a question mark, depending on the rules in
    // force.
    const char* stored = rules.bestfit ? "C:\\Films\\Amelie" : "C:\\Films\\Am?lie";
    addtohistory(file, u"C:\\Films\\Amélie");
    const std::string once = content();
    EXPECT_EQ(once, record(stored));
    addtohistory(file, u"C:\\Films\\Amélie");
    // The path as read back from the file has to match its own record too.
    addtohistory(file, platform::fromansi(stored));
    EXPECT_EQ(content(), once);
    // Each ж takes one byte in 1251, so 300 and 301 of them are cut to the same 255 bytes. The
    // second finds the record of the first, and the file grows by one record, not two.
    addtohistory(file, std::u16string(300, u'ж'));
    addtohistory(file, std::u16string(301, u'ж'));
    EXPECT_EQ(content().size(), 2 * recordsize);
    restorecodepage();
}

// The read-only mark on the file itself counts as a refusal: it is neither read nor replaced,
// although the folder would take a new file.
TEST_F(History, ReadOnlyLoadsAsMissingAndNeverChanges) {
    fs::create_directory("A");
    const std::string bytes = records({dir.path().string() + "/A"});
    setcontent(bytes);
    setreadonly(dir.path() / "velmora.cnf", true);
    EXPECT_TRUE(load(false).empty());
    addtohistory(file, u"B");
    EXPECT_EQ(content(), bytes);
}

// Write permission without read permission is the risky case: a history taken for empty would be
// overwritten with C alone. The read right is given back before the content is compared.
TEST_F(History, AFileThatCannotBeReadIsNotReplaced) {
    if (privileged())
        GTEST_SKIP() << "the rights here read any file";
    const std::string bytes = records({"A", "B"});
    setcontent(bytes);
    fs::permissions(dir.path() / "velmora.cnf", fs::perms::owner_write);
    EXPECT_TRUE(load(false).empty());
    addtohistory(file, u"C");
    fs::permissions(dir.path() / "velmora.cnf", fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(content(), bytes);
}

TEST_F(History, AFolderInsteadOfTheFileIsLeftAlone) {
    fs::create_directory(dir.path() / "velmora.cnf");
    EXPECT_TRUE(load(false).empty());
    addtohistory(file, u"B");
    EXPECT_TRUE(fs::is_directory(dir.path() / "velmora.cnf"));
}

// Every thousandth record names the one folder that exists, so 100 of the 100000 are offered. They
// are all the same path, which shows that loading does not merge duplicates.
TEST_F(History, AHundredThousandRecordsLoadAndStayAsTheyWere) {
    fs::create_directory("kept");
    std::vector<std::string> paths;
    for (int i = 0; i < 100000; ++i)
        paths.push_back(i % 1000 ? dir.path().string() + "/gone" + std::to_string(i)
                                 : dir.path().string() + "/kept");
    const std::string bytes = records(paths);
    setcontent(bytes);
    EXPECT_EQ(load().size(), 100u);
    EXPECT_EQ(content(), bytes);
}

TEST_F(History, RandomBytesLoadWithoutHarmAndStayAsTheyWere) {
    std::mt19937 rng(99);
    // Forty whole records of arbitrary lengths and 17 bytes of an incomplete one. The fixed seed
    // makes a failure repeatable.
    std::string bytes(recordsize * 40 + 17, '\0');
    for (auto& b : bytes)
        b = static_cast<char>(rng());
    setcontent(bytes);
    EXPECT_NO_FATAL_FAILURE(load());
    EXPECT_EQ(content(), bytes);
    // Adding keeps every stored record byte for byte, turned around.
    addtohistory(file, u"new");
    const std::string after = content();
    // The new record and the forty old ones; the 17 loose bytes are gone.
    ASSERT_EQ(after.size(), recordsize * 41);
    for (std::size_t k = 0; k < 40; ++k) {
        // Old record 39 now stands at place 1, right after the new one, and old record 0 at place
        // 40.
        const std::string old = bytes.substr((39 - k) * recordsize, recordsize);
        const std::string now = after.substr((k + 1) * recordsize, recordsize);
        const std::size_t len = static_cast<unsigned char>(old[0]);
        // Compares the length byte and the path it covers; the filler behind the path is left out
        // of the comparison.
        EXPECT_EQ(now.substr(0, 1 + len), old.substr(0, 1 + len)) << "record " << k;
    }
}

TEST_F(History, TwoCopiesAddingAtOnceKeepBothAdditions) {
    // Each copy has its own file record, as two running programs do.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    const int rounds = 60;
    std::atomic<int> ready{0};
    auto copy = [&](char name) {
        platform::RecordFile own;
        own.bind(file.path());
        ready.fetch_add(1);
        // Both threads spin here until the other has arrived, so that their additions overlap from
        // the first round.
        while (ready.load() < 2) {
        }
        for (int i = 0; i < rounds && std::chrono::steady_clock::now() < until; ++i)
            addtohistory(own, std::u16string(1, name) + platform::fromansi(std::to_string(i)));
    };
    std::thread other(copy, 'B');
    copy('A');
    other.join();
    const auto paths = storedpaths(content());
    // A lost record would not show here, but a torn or repeated one would; the count of missing
    // names below covers the losses.
    EXPECT_EQ(content().size(), paths.size() * recordsize);  // whole records, none twice
    int missing = 0;
    for (int i = 0; i < rounds; ++i)
        for (const char name : {'A', 'B'})
            missing += paths.count(name + std::to_string(i)) == 0;
    EXPECT_EQ(missing, 0) << "of " << 2 * rounds << " additions";
}

TEST_F(History, EightCopiesStartingAtOnceOnATenMegabyteHistoryKeepEveryAddition) {
    // Each holder reads and rewrites the whole file, so the eighth waits for
    // seven of them: longer than a small file's wait.
    std::string big;
    // The number in each path keeps the old records distinct, which the count of the set at the
    // end relies on.
    for (int i = 0; big.size() < 10 * 1024 * 1024; ++i)
        big += record("/old/folder/" + std::to_string(i));
    setcontent(big);
    std::atomic<int> ready{0};
    std::vector<std::thread> copies;
    for (char name = 'A'; name < 'A' + 8; ++name) {
        copies.emplace_back([&, name] {
            platform::RecordFile own;
            own.bind(file.path());
            ready.fetch_add(1);
            while (ready.load() < 8) {
            }
            addtohistory(own, std::u16string(u"/new/") + char16_t(name));
        });
    }
    for (auto& t : copies)
        t.join();
    const auto paths = storedpaths(content());
    for (char name = 'A'; name < 'A' + 8; ++name)
        EXPECT_EQ(paths.count(std::string("/new/") + name), 1u) << name;
    // All old records plus the eight new ones: a copy that wrote from an outdated reading would
    // lower this number.
    EXPECT_EQ(paths.size(), big.size() / recordsize + 8);
}

// Step 1 tells that the lock is held and step 2 lets the holder go. The addition between them must
// return without writing, and the same call works once the lock is free.
TEST_F(History, AHistoryHeldTooLongByAnotherCopyStaysAsItIs) {
    const std::string before = records({"A"});
    setcontent(before);
    std::atomic<int> step{0};
    std::thread holder([&] {
        platform::FileLock lock;
        EXPECT_EQ(lock.acquire(file.path(), 0), platform::success);
        step = 1;
        while (step.load() < 2) {
            std::this_thread::yield();
        }
    });
    while (step.load() < 1) {
        std::this_thread::yield();
    }
    addtohistory(file, u"B");  // gives up after waiting
    EXPECT_EQ(content(), before);
    step = 2;
    holder.join();
    addtohistory(file, u"B");
    EXPECT_EQ(content(), records({"B", "A"}));
}

// With no new file possible beside it, the existing file has to be rewritten where it is. The
// order is the usual one: A, then B, A, then C, A, B. The last check finds no leftover file in the
// folder.
TEST_F(History, AFolderThatTakesNoNewFileStillHasItsHistoryRewritten) {
    if (privileged())
        GTEST_SKIP() << "the rights here write into any folder";
    fs::create_directory("exe");
    const fs::path cnf = dir.path() / "exe" / "velmora.cnf";
    writefile(cnf, records({"A"}));
    platform::RecordFile inexe;
    inexe.bind((dir.path() / "exe" / "velmora.cnf").u16string());
    setreadonly(dir.path() / "exe", true);
    addtohistory(inexe, u"B");
    addtohistory(inexe, u"C");
    setreadonly(dir.path() / "exe", false);
    EXPECT_EQ(readfile(cnf), records({"C", "A", "B"}));
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path() / "exe"), fs::directory_iterator()), 1);
}

// Without an existing file there is nothing to rewrite, so the addition is dropped quietly.
TEST_F(History, AFolderThatTakesNoNewFileAndNoHistoryWritesNothing) {
    if (privileged())
        GTEST_SKIP() << "the rights here write into any folder";
    fs::create_directory("exe");
    platform::RecordFile inexe;
    inexe.bind((dir.path() / "exe" / "velmora.cnf").u16string());
    setreadonly(dir.path() / "exe", true);
    addtohistory(inexe, u"B");
    setreadonly(dir.path() / "exe", false);
    EXPECT_TRUE(fs::is_empty(dir.path() / "exe"));
}
