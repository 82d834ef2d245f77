// The journal's lines written and read back, and undo of its runs on real folders.
#include "journal.h"
#include "testsupport.h"

#include <gtest/gtest.h>

#include <functional>

using namespace testsupport;

namespace {

std::string journaltext(const std::u16string& path) {
    std::string bytes;
    EXPECT_EQ(platform::readwhole(path, bytes), platform::success);
    return bytes;
}

TEST(Journal, NamesComeBackExactly) {
    TempFolder dir;
    const std::u16string path = dir.u16() + platform::pathseparator() + u"j.jsonl";
    // A tab, quotes, Cyrillic, a character beyond the BMP, a lone surrogate (on
    // POSIX a byte of a name that was not UTF-8); backslashes in the folder.
    const std::vector<app::DoneRename> done = {
        {dir.u16(), u"tab\there.srt", u"\"q\".srt"},
        {dir.u16() + u"\\x", u"semi;colon.sub", u"Амели.sub"},
        {u"/folder with \U0001F600", u"bad\xDCFF.srt", u"ok.srt"},
    };
    {
        app::JournalWriter writer(u"run-1");
        ASSERT_EQ(writer.open(path), platform::success);
        for (const auto& r : done)
            ASSERT_EQ(writer.renamed(r), platform::success);
    }
    const std::string text = journaltext(path);
    EXPECT_NE(text.find("\\udcff"), std::string::npos);
    EXPECT_NE(text.find("\"time\": \"20"), std::string::npos);
    app::Journal journal;
    ASSERT_EQ(app::readjournal(text, journal), std::nullopt);
    ASSERT_EQ(journal.runs.size(), 1u);
    EXPECT_EQ(journal.runs[0].id, u"run-1");
    EXPECT_EQ(journal.runs[0].renames, done);
    EXPECT_EQ(journal.runs[0].left(), 3u);
}

TEST(Journal, DamagedLinesSayWhere) {
    const std::string good = "{\"run\": \"r\", \"folder\": \"/f\", \"old\": \"a\", \"new\": \"b\"}\n";
    const struct {
        std::string line;
        const char* what;
    } cases[] = {
        {"{\"run\": \"r\", \"folder\": \"/f\", \"old\": \"a\"", "cut short"},
        {"not json", "not an object"},
        {"{\"run\": \"r\", \"folder\": \"/f\", \"old\": \"a\", \"new\": 5}", "a number"},
        {"{\"run\": \"r\", \"folder\": \"/f\", \"old\": \"../a\", \"new\": \"b\"}", "a name reaching out"},
        {"{\"run\": \"r\", \"folder\": \"/f\", \"old\": \"a\", \"new\": \"\"}", "an empty name"},
        {"{\"undone\": \"nobody\"}", "an undo of no run"},
        {"{\"undone\": \"r\", \"folder\": \"/f\", \"old\": \"x\", \"new\": \"y\"}", "an undo of another rename"},
        {"{\"run\": \"r\", \"folder\": \"/f\", \"old\": \"a\", \"new\": \"\xff\"}", "not UTF-8"},
        {"{\"run\": \"r\", \"folder\": \"/f\", \"old\": \"a\\q\", \"new\": \"b\"}", "a bad escape"},
        {"{\"run\": \"r\", \"undone\": \"r\"}", "both kinds"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        app::Journal journal;
        const auto damage = app::readjournal(good + "\n" + c.line + "\n" + good, journal);
        ASSERT_TRUE(damage.has_value());
        EXPECT_EQ(damage->line, 3u);
        EXPECT_FALSE(damage->why.empty());
    }
}

class JournalUndo : public ::testing::Test {
protected:
    void SetUp() override { fs::create_directory("films"); }
    std::u16string films() const { return (dir_.path() / "films").u16string(); }
    std::u16string path() const { return (dir_.path() / "j.jsonl").u16string(); }
    // A run that renamed these files in the films folder, as written.
    void run(std::u16string id, const std::vector<std::pair<std::u16string, std::u16string>>& renames) {
        app::JournalWriter writer(std::move(id));
        ASSERT_EQ(writer.open(path()), platform::success);
        for (const auto& [from, to] : renames) {
            writefile(dir_.path() / "films" / pathof(to), utf8(from));
            ASSERT_EQ(writer.renamed({films(), from, to}), platform::success);
        }
    }
    app::JournalUndo undo(bool all, const std::function<bool(const app::DoneRename&)>& undone = {}) {
        app::Journal journal;
        EXPECT_EQ(app::readjournal(journaltext(path()), journal), std::nullopt);
        app::JournalWriter writer;
        EXPECT_EQ(writer.open(path()), platform::success);
        return app::undoruns(app::runstoundo(journal, all), writer, undone);
    }
    bool has(std::u16string_view name) const { return fs::exists(dir_.path() / "films" / pathof(name)); }

    TempFolder dir_;
};

TEST_F(JournalUndo, TheLastRunThenTheOneBefore) {
    run(u"one", {{u"1.srt", u"a.srt"}});
    run(u"two", {{u"2.sub", u"b.sub"}, {u"2.idx", u"b.idx"}});
    auto result = undo(false);
    EXPECT_EQ(result.undone, 2u);
    EXPECT_FALSE(result.failure);
    EXPECT_TRUE(has(u"2.sub") && has(u"2.idx") && has(u"a.srt"));
    result = undo(false);
    EXPECT_EQ(result.undone, 1u);
    EXPECT_TRUE(has(u"1.srt") && !has(u"a.srt"));
    EXPECT_EQ(undo(false).undone, 0u);  // nothing left
    EXPECT_EQ(undo(true).undone, 0u);
}

TEST_F(JournalUndo, AllRunsAndAStopThatKeepsTheRest) {
    run(u"one", {{u"1.srt", u"a.srt"}});
    run(u"two", {{u"2.srt", u"b.srt"}, {u"3.srt", u"c.srt"}});
    writefile(dir_.path() / "films" / "2.srt", "new here");
    auto result = undo(true);
    ASSERT_TRUE(result.failure);
    EXPECT_EQ(result.failure->kind, platform::errorkind::exists);
    EXPECT_EQ(result.undone, 1u);
    EXPECT_TRUE(has(u"3.srt") && has(u"b.srt") && has(u"a.srt"));
    EXPECT_EQ(readfile(dir_.path() / "films" / "2.srt"), "new here");

    fs::remove(dir_.path() / "films" / "2.srt");
    result = undo(true);
    EXPECT_FALSE(result.failure);
    EXPECT_EQ(result.undone, 2u);
    EXPECT_TRUE(has(u"1.srt") && has(u"2.srt") && has(u"3.srt"));
    EXPECT_FALSE(has(u"a.srt") || has(u"b.srt") || has(u"c.srt"));
}

TEST_F(JournalUndo, StoppedPartWayTheJournalSaysWhereTheFilesAre) {
    // Stopped after the first rename given back, then after the last one of
    // the next run: the marks written say exactly what the next undo has left.
    run(u"one", {{u"1.srt", u"a.srt"}, {u"2.srt", u"b.srt"}});
    run(u"two", {{u"3.srt", u"c.srt"}, {u"4.srt", u"d.srt"}});
    std::vector<std::u16string> heard;
    auto stopafter = [&heard](std::size_t n) {
        return [&heard, n](const app::DoneRename& r) {
            heard.push_back(r.from);
            return heard.size() % n != 0;
        };
    };
    auto result = undo(true, stopafter(1));
    EXPECT_TRUE(result.stopped);
    EXPECT_EQ(result.undone, 1u);
    EXPECT_EQ(heard, (std::vector<std::u16string>{u"4.srt"}));
    EXPECT_TRUE(has(u"4.srt") && has(u"c.srt") && has(u"b.srt"));

    heard.clear();
    result = undo(true, stopafter(1));  // the last of run two: the run is done with
    EXPECT_TRUE(result.stopped);
    EXPECT_EQ(heard, (std::vector<std::u16string>{u"3.srt"}));
    app::Journal journal;
    ASSERT_EQ(app::readjournal(journaltext(path()), journal), std::nullopt);
    EXPECT_EQ(journal.runs[1].left(), 0u);
    EXPECT_EQ(journal.runs[0].left(), 2u);

    heard.clear();
    result = undo(false);
    EXPECT_FALSE(result.stopped);
    EXPECT_EQ(result.undone, 2u);
    EXPECT_TRUE(has(u"1.srt") && has(u"2.srt") && has(u"3.srt") && has(u"4.srt"));
    EXPECT_EQ(undo(true).undone, 0u);
}

TEST(JournalFile, AFolderOrAMissingFolderCannotBeAJournal) {
    TempFolder dir;
    fs::create_directory("sub");
    app::JournalWriter writer;
    EXPECT_NE(writer.open((dir.path() / "sub").u16string()), platform::success);
    EXPECT_NE(writer.open((dir.path() / "missing" / "j").u16string()), platform::success);
    std::string bytes;
    EXPECT_NE(platform::readwhole((dir.path() / "missing").u16string(), bytes), platform::success);
}

}  // namespace
