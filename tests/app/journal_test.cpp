// The journal's lines written and read back, and undo of its runs on real folders.
#include "app/journal.h"
#include "app/journalline.h"
#include "testsupport.h"
#include "text/json.h"
#include "text/utf.h"

#include <gtest/gtest.h>

#include <functional>

using namespace testsupport;

namespace {

// The journal's raw bytes. A failed read marks the test as failed but doesn't end it, so the
// caller goes on with whatever bytes there are.
std::string journaltext(const std::u16string& path) {
    std::string bytes;
    EXPECT_EQ(platform::readwhole(path, bytes), platform::success);
    return bytes;
}

// Writes three awkward renames as one run and reads them back; the names must be equal unit for
// unit, as an undo looks for files by them.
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
        // The block ends the writer before the journal is read back.
        app::JournalWriter writer(u"run-1");
        ASSERT_EQ(writer.open(path), platform::success);
        for (const auto& r : done)
            ASSERT_EQ(writer.renamed(r), platform::success);
    }
    const std::string text = journaltext(path);
    // U+DCFF alone has no UTF-8 form, so it has to stand in the file as a JSON escape.
    EXPECT_NE(text.find("\\udcff"), std::string::npos);
    // The first two digits of the year, which holds for 2000 to 2099.
    EXPECT_NE(text.find("\"time\": \"20"), std::string::npos);
    app::Journal journal;
    ASSERT_EQ(app::readjournal(text, journal), std::nullopt);
    ASSERT_EQ(journal.runs.size(), 1u);
    EXPECT_EQ(journal.runs[0].id, u"run-1");
    EXPECT_EQ(journal.runs[0].renames, done);
    // Nothing is undone yet, so all three renames are left.
    EXPECT_EQ(journal.runs[0].left(), 3u);
}

TEST(Journal, DamagedLinesSayWhere) {
    // Its run r is what the undo rows below refer to: "nobody" fails because there is no such run,
    // and the undo of x to y because r renamed a to b.
    const std::string good = "{\"run\": \"r\", \"folder\": \"/f\", \"old\": \"a\", \"new\": \"b\"}\n";
    const struct {
        std::string line;
        const char* what;
    } cases[] = {
        {"{\"run\": \"r\", \"folder\": \"/f\", \"old\": \"a\"}", "no new name"},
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
        // The bad line stands third: the good one, a blank one that is no damage but is counted,
        // then the bad one. The good line after it makes sure that it isn't the last, which may be
        // merely torn.
        const auto damage = app::readjournal(good + "\n" + c.line + "\n" + good, journal);
        ASSERT_TRUE(damage.has_value());
        EXPECT_EQ(damage->line, 3u);
        EXPECT_FALSE(damage->why.empty());
    }
}

// A line cut short, as a kill during a write leaves it, is not damage: its number goes into torn,
// and the reading goes on.
TEST(Journal, TornLinesArePassedOverAndTheRestRead) {
    const std::string a = "{\"run\": \"a\", \"folder\": \"/f\", \"old\": \"1\", \"new\": \"2\"}";
    const std::string b = "{\"run\": \"b\", \"folder\": \"/f\", \"old\": \"3\", \"new\": \"4\"}";
    const struct {
        std::string text;
        // Line numbers, counted from 1.
        std::vector<std::size_t> torn;
        std::size_t runs;
        const char* what;
    } cases[] = {
        {a + "\n" + b.substr(0, 20), {2}, 1, "the last line cut short"},
        {a + "\n" + b.substr(0, b.size() - 1), {2}, 1, "the last line short of its brace"},
        {a + "\n" + a.substr(0, 30) + "\n" + b + "\n", {2}, 2, "a torn line the next append began anew after"},
        {a + "\n" + a.substr(0, 30) + b + "\n", {2}, 2, "a torn line with the next one glued on"},
        {a + "\n{\"run\": \"b\", \"folder\": \"/\xd0", {2}, 1, "cut inside a character"},
        {a + "\n" + b + "\n", {}, 2, "nothing torn"},
        {"\xEF\xBB\xBF" + a + "\n", {}, 1, "a byte-order mark in front"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        app::Journal journal;
        ASSERT_EQ(app::readjournal(c.text, journal), std::nullopt);
        EXPECT_EQ(journal.torn, c.torn);
        EXPECT_EQ(journal.runs.size(), c.runs);
    }
}

TEST(Journal, WhatNoRealRenameWritesIsDamage) {
    auto withname = [](const std::string& name) {
        return "{\"run\": \"r\", \"folder\": \"/f\", \"old\": \"" + name + "\", \"new\": \"b\"}\n";
    };
    const struct {
        std::string text;
        const char* what;
    } cases[] = {
        {withname("a\\u0000b"), "NUL inside a name"},
        {"{\"run\": \"r\", \"folder\": \"/f\\u0000/g\", \"old\": \"a\", \"new\": \"b\"}\n", "NUL inside the folder"},
        {withname(std::string(256, 'x')), "a name longer than a file system holds"},
        {withname(std::string(70 * 1024, 'x')), "a line past the longest a journal holds"},
        {"{\"run\": \"r\", \"folder\": \"/f\", \"old\": \"a\", \"new\": \"b\", \"file\": \"zz\"}\n",
         "an identity of another form"},
        {"{\"setaside\": \"nobody\"}\n", "a run set aside that is not there"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        app::Journal journal;
        const auto damage = app::readjournal(c.text + withname("ok"), journal);
        ASSERT_TRUE(damage.has_value());
        EXPECT_EQ(damage->line, 1u);
    }
}

TEST(Journal, IdentitiesAndSetAsideRunsRoundTrip) {
    TempFolder dir;
    const std::u16string path = dir.u16() + platform::pathseparator() + u"j.jsonl";
    // The second number needs 57 bits and the third 61, so an identity that went through a double
    // or a 32-bit field would not come back equal.
    const platform::FileId id{0xfe01, 0x123456789abcdefull, 0x17a2b3c4d5e6f708ull, true};
    {
        app::JournalWriter one(u"one");
        ASSERT_EQ(one.open(path), platform::success);
        ASSERT_EQ(one.renamed({dir.u16(), u"a", u"b", id}), platform::success);
        // The second writer opens the file while the first still has it. Both runs are expected
        // below, so opening must add to a journal and not start it anew.
        app::JournalWriter two(u"two");
        ASSERT_EQ(two.open(path), platform::success);
        ASSERT_EQ(two.renamed({dir.u16(), u"c", u"d", {}}), platform::success);
        ASSERT_EQ(two.setaside(u"two"), platform::success);
    }
    app::Journal journal;
    ASSERT_EQ(app::readjournal(journaltext(path), journal), std::nullopt);
    ASSERT_EQ(journal.runs.size(), 2u);
    EXPECT_EQ(journal.runs[0].renames[0].file, id);
    EXPECT_FALSE(journal.runs[1].renames[0].file.known);  // a line without one is read as well
    EXPECT_TRUE(journal.runs[1].setaside);
    // Even when all runs are asked for, the one set aside is left out, though its rename was never
    // undone.
    const auto runs = app::runstoundo(journal, true);
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0]->id, u"one");
}

// The lines of the journal an earlier version wrote, each with its line end.
std::vector<std::string> oldlines() {
    const std::string text = fixture("journal.jsonl");
    std::vector<std::string> lines;
    // Counts on the text ending with a newline: end + 1 is then text.size() after the last line,
    // and the loop ends.
    for (std::size_t at = 0, end; at < text.size(); at = end + 1) {
        end = text.find('\n', at);
        // The + 1 keeps the newline, as the round trip below compares it too.
        lines.push_back(text.substr(at, end - at + 1));
    }
    return lines;
}

// Of the seven lines, the first is the one rename of the first run and the next three are those of
// run r. The last three undo the first run's rename, mark that run undone and set it aside, so
// only r is left to undo.
TEST(Journal, AnEarlierVersionsJournalIsReadWhole) {
    app::Journal journal;
    ASSERT_EQ(app::readjournal(fixture("journal.jsonl"), journal), std::nullopt);
    EXPECT_TRUE(journal.torn.empty());
    ASSERT_EQ(journal.runs.size(), 2u);
    EXPECT_EQ(journal.runs[0].id, u"20240501T093000Z-0123456789abcdef");
    EXPECT_EQ(journal.runs[0].left(), 0u);
    EXPECT_TRUE(journal.runs[0].setaside);
    EXPECT_EQ(journal.runs[1].id, u"r");
    EXPECT_EQ(journal.runs[1].left(), 3u);
    const auto runs = app::runstoundo(journal, true);
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0]->id, u"r");
}

// Each line of that journal is read, and what it holds written again gives
// back the very same bytes, so that journals of earlier versions stay
// readable and the lines written now stay theirs.
TEST(Journal, OldLinesRoundTrip) {
    const std::vector<std::string> lines = oldlines();
    ASSERT_EQ(lines.size(), 7u);
    using Write = std::function<platform::errcode(app::JournalWriter&, const app::JournalRun&)>;
    // Just one line was read for such a case, so the last rename is the one that line holds.
    const Write renamed = [](app::JournalWriter& w, const app::JournalRun& r) { return w.renamed(r.renames.back()); };
    // A run is undone from its last rename backwards, so after a mark left() is the index of the
    // rename it was for. With one rename and one mark left() is 0, and renames[0] is written
    // again.
    const Write undone = [](app::JournalWriter& w, const app::JournalRun& r) {
        return w.undone(r.id, r.renames[r.left()]);
    };
    const Write runundone = [](app::JournalWriter& w, const app::JournalRun& r) { return w.runundone(r.id); };
    const Write setaside = [](app::JournalWriter& w, const app::JournalRun& r) { return w.setaside(r.id); };
    const struct {
        const char* what;
        std::size_t line;    // of the journal, from 0
        bool afterthefirst;  // needs the first line's rename before it
        Write write;
    } cases[] = {
        {"a rename with the file's identity and birth", 0, false, renamed},
        {"an identity without birth", 1, false, renamed},
        {"a rename without identity", 2, false, renamed},
        {"names with quotes, backslashes, controls, Cyrillic, beyond the BMP, a lone surrogate", 3, false, renamed},
        {"a rename undone", 4, true, undone},
        {"a whole run undone", 5, true, runundone},
        {"a run set aside", 6, true, setaside},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string& line = lines[c.line];
        app::Journal journal;
        // A mark of an undo needs its run, so the first line goes in front of it; a rename is read
        // by itself.
        ASSERT_EQ(app::readjournal((c.afterthefirst ? lines[0] : "") + line, journal), std::nullopt);
        ASSERT_TRUE(journal.torn.empty());
        ASSERT_EQ(journal.runs.size(), 1u);
        // The writer's clock says the time the line was written at.
        const std::string key = "\"time\": \"";
        // The 20 characters after the key are the whole time, from the year to the Z.
        const std::string time = line.substr(line.find(key) + key.size(), 20);
        TempFolder dir;
        const std::u16string path = dir.u16() + platform::pathseparator() + u"j.jsonl";
        app::JournalWriter writer(journal.runs[0].id, [&time] { return std::u16string(time.begin(), time.end()); });
        ASSERT_EQ(writer.open(path), platform::success);
        ASSERT_EQ(c.write(writer, journal.runs[0]), platform::success);
        // The new journal holds just the line written now, even for a mark: the writer doesn't ask
        // that the run it names be in the file.
        EXPECT_EQ(journaltext(path), line);
    }
}

TEST(Journal, TheClockIsInUtcToTheSecond) {
    const std::u16string now = app::utcnow();
    // An ASSERT, since the loop uses the same index in the 20-character pattern.
    ASSERT_EQ(now.size(), 20u);
    // A character that is no digit must be the pattern's own at that place: a dash at 4 and 7, T
    // at 10, a colon at 13 and 16, Z at 19.
    for (std::size_t k = 0; k < now.size(); ++k)
        EXPECT_TRUE((now[k] >= u'0' && now[k] <= u'9') || now[k] == u"0000-00-00T00:00:00Z"[k]) << utf8(now);
}

// A films folder with the journal beside it, both in a temporary folder. Tests make runs with
// run(), change the files behind the journal's back and call undo(). The app::JournalUndo that
// undo() returns is another type, the result of an undo.
class JournalUndo : public ::testing::Test {
protected:
    // The temporary folder is a member and so exists by now, and is the current one.
    void SetUp() override { fs::create_directory("films"); }
    std::u16string films() const { return (dir_.path() / "films").u16string(); }
    std::u16string path() const { return (dir_.path() / "j.jsonl").u16string(); }
    // A run that renamed these files in the films folder, as written.
    void run(std::u16string id, const std::vector<std::pair<std::u16string, std::u16string>>& renames) {
        app::JournalWriter writer(std::move(id));
        ASSERT_EQ(writer.open(path()), platform::success);
        for (const auto& [from, to] : renames) {
            // The file is made under its new name at once, with its old name as its content, so a
            // test can tell which file it was wherever it ends up.
            writefile(dir_.path() / "films" / pathof(to), utf8(from));
            // Taken from the file just made, as an undo compares it with the file it finds under
            // the name.
            const platform::FileId id = platform::fileid((dir_.path() / "films" / pathof(to)).u16string());
            ASSERT_TRUE(id.known);
            ASSERT_EQ(writer.renamed({films(), from, to, id}), platform::success);
        }
    }
    // Gives the file now called by the first name the second one. The tests of intents use it
    // forwards as well, to do the rename itself.
    void moveback(std::u16string_view to, std::u16string_view from) {
        fs::rename(dir_.path() / "films" / pathof(to), dir_.path() / "films" / pathof(from));
    }
    // Reads the journal from the disk each time, so that an undo knows of earlier ones only by
    // their marks. Without all it takes the last run that has something left. The callback hears
    // of each rename given back and stops the undo by returning false.
    app::JournalUndo undo(bool all, const std::function<bool(const app::DoneRename&)>& undone = {}) {
        // runstoundo gives pointers to the runs in here, so the journal has to outlive the call of
        // undoruns.
        app::Journal journal;
        EXPECT_EQ(app::readjournal(journaltext(path()), journal), std::nullopt);
        app::JournalWriter writer;
        EXPECT_EQ(writer.open(path()), platform::success);
        return app::undoruns(app::runstoundo(journal, all), writer, undone);
    }
    bool has(std::u16string_view name) const { return fs::exists(dir_.path() / "films" / pathof(name)); }

    TempFolder dir_;
};

// Intents written ahead of their renames: one renamed and written down, one
// renamed with its line lost (a kill), one never reached, one whose new
// name another file held. Undo gives back exactly the two renamed.
TEST_F(JournalUndo, IntentsAreUndoneExactlyWhenTheirFileIsUnderTheNewName) {
    const std::vector<std::pair<std::u16string, std::u16string>> names{
        {u"1.srt", u"a.srt"}, {u"2.srt", u"b.srt"}, {u"3.srt", u"c.srt"}, {u"4.srt", u"d.srt"}};
    std::vector<app::DoneRename> batch;
    for (const auto& [from, to] : names) {
        // Made under the old names this time: an intent is written, with the file's identity,
        // before its rename.
        writefile(dir_.path() / "films" / pathof(from), utf8(from));
        batch.push_back({films(), from, to, platform::fileid((dir_.path() / "films" / pathof(from)).u16string())});
    }
    // Holds the fourth rename's new name, so that rename is never made.
    writefile(dir_.path() / "films" / "d.srt", "a stranger");
    {
        app::JournalWriter writer(u"ahead");
        ASSERT_EQ(writer.open(path()), platform::success);
        ASSERT_EQ(writer.intend(batch), platform::success);
        moveback(u"1.srt", u"a.srt");
        writer.confirm(batch[0]);
        // No confirm follows, as if the program was killed here: the journal knows of this rename
        // by its intent alone.
        moveback(u"2.srt", u"b.srt");
    }
    app::Journal journal;
    ASSERT_EQ(app::readjournal(journaltext(path()), journal), std::nullopt);
    ASSERT_EQ(journal.runs.size(), 1u);
    ASSERT_EQ(journal.runs[0].renames.size(), 4u);
    EXPECT_FALSE(journal.runs[0].renames[0].intended);  // its line came
    EXPECT_TRUE(journal.runs[0].renames[1].intended);
    // The batch in memory doesn't follow the journal, so its renames are marked as intents by hand
    // for isdone to look at the files.
    batch[0].intended = batch[1].intended = batch[2].intended = batch[3].intended = true;
    // The first two files are under their new names. The third is still c.srt's old 3.srt, and the
    // d.srt that exists has another identity than the recorded 4.srt.
    EXPECT_EQ(std::vector<bool>({app::isdone(batch[0]), app::isdone(batch[1]), app::isdone(batch[2]),
                                 app::isdone(batch[3])}),
              std::vector<bool>({true, true, false, false}));

    const auto result = undo(false);
    EXPECT_TRUE(result.failures.empty());
    EXPECT_EQ(result.undone, 2u);
    EXPECT_TRUE(has(u"1.srt") && has(u"2.srt") && has(u"3.srt") && has(u"4.srt"));
    EXPECT_FALSE(has(u"a.srt") || has(u"b.srt") || has(u"c.srt"));
    EXPECT_EQ(readfile(dir_.path() / "films" / "d.srt"), "a stranger");
    // The marks read back past the intents never done: nothing is left.
    ASSERT_EQ(app::readjournal(journaltext(path()), journal), std::nullopt);
    // Two renames were given back and two never happened; neither kind may leave the run on offer.
    EXPECT_TRUE(app::runstoundo(journal, true).empty());
}

// A batch written ahead while the one before is done: its intend() writes
// nothing more, the lines kept go first, and the journal reads as if each
// batch had been written at its turn. When another batch comes instead, the
// renames of it written ahead are not written twice, and the rest of the
// batch told ahead is intents never done.
TEST_F(JournalUndo, ABatchWrittenAheadIsWrittenOnce) {
    std::vector<app::DoneRename> all;
    for (const auto& [from, to] : std::vector<std::pair<std::u16string, std::u16string>>{
             {u"1.srt", u"a.srt"}, {u"2.srt", u"b.srt"}, {u"3.srt", u"c.srt"}, {u"4.srt", u"d.srt"}}) {
        writefile(dir_.path() / "films" / pathof(from), utf8(from));
        all.push_back({films(), from, to, platform::fileid((dir_.path() / "films" / pathof(from)).u16string())});
    }
    const std::vector<app::DoneRename> first(all.begin(), all.begin() + 2), second(all.begin() + 2, all.end());
    for (const bool follows : {true, false}) {
        SCOPED_TRACE(follows ? "the batch told follows" : "another batch follows");
        // The second round needs an empty journal; in the first there is no file yet, which remove
        // passes over without an error.
        fs::remove(path());
        {
            app::JournalWriter writer(follows ? u"told" : u"other");
            ASSERT_EQ(writer.open(path()), platform::success);
            ASSERT_EQ(writer.intend(first), platform::success);
            moveback(u"1.srt", u"a.srt");
            writer.confirm(first[0]);
            // Called between the two confirms, so the line of 1.srt is still kept back and the one
            // of 2.srt is yet to come.
            writer.ahead(second);
            moveback(u"2.srt", u"b.srt");
            writer.confirm(first[1]);
            // The other batch is 4.srt alone, whose intent is in the journal already as part of
            // the batch told ahead.
            const std::vector<app::DoneRename> next = follows ? second : std::vector<app::DoneRename>{second[1]};
            ASSERT_EQ(writer.intend(next), platform::success);
            moveback(next[0].from, next[0].to);
            writer.confirm(next[0]);
        }
        const std::string text = journaltext(path());
        std::size_t intents = 0;
        // Four renames give four intents in both rounds; a batch written twice would give more.
        for (std::size_t at = text.find("\"intent\""); at != std::string::npos; at = text.find("\"intent\"", at + 1))
            ++intents;
        EXPECT_EQ(intents, 4u);
        // The first line kept goes out with the batch ahead, before its intents.
        EXPECT_LT(text.find("{\"run\""), text.find("\"old\": \"3.srt\""));
        app::Journal journal;
        ASSERT_EQ(app::readjournal(text, journal), std::nullopt);
        ASSERT_EQ(journal.runs.size(), 1u);
        std::vector<bool> waiting;
        for (const app::DoneRename& r : journal.runs[0].renames)
            waiting.push_back(r.intended);
        // The renames stand in the order of their intents, 1 to 4. When the batch told follows,
        // 3.srt is renamed and 4.srt still waits; in the other round it is the reverse.
        EXPECT_EQ(waiting, follows ? std::vector<bool>({false, false, false, true})
                                   : std::vector<bool>({false, false, true, false}));
        EXPECT_EQ(undo(false).undone, 3u);
        // The four files are back under their old names, which the second round starts from.
        EXPECT_TRUE(has(u"1.srt") && has(u"2.srt") && has(u"3.srt") && has(u"4.srt"));
    }
}

// Lines are written straight as UTF-8: byte for byte what the JSON writer
// and the UTF-8 conversion make of the same fields.
TEST(Journal, LinesAreWhatTheJsonWriterWrites) {
    // DEL, a C1 control, a direction override, a proper surrogate pair and two lone surrogates.
    // The low one stands before the high one, so that the two don't make a pair.
    const std::u16string nasty = u"tab\t\"q\"\\ \x7f\x85 \u202e Амели \U0001F600 \xDCFF\xD800x";
    text::JsonWriter json;
    json.object().key(u"run").value(nasty).key(u"file").value(u"fd01:1a2b:17d3").end();
    std::string expected;
    text::toutf8(json.text() + u"\n", expected, text::utf8mode::lenient);
    std::string line;
    // An identity goes in as its three numbers in hex with colons between, here fd01:1a2b:17d3,
    // and end() closes the line with the newline added to the expected text above.
    app::LineWriter(line).field(u"run", nasty).field(u"file", platform::FileId{0xfd01, 0x1a2b, 0x17d3, true}).end();
    EXPECT_EQ(line, expected);
}

// A rename's "run" line is its intent's fields after a head of its own:
// byte for byte the line renamed() writes of it, however its intent was
// written and whichever rename of the batch comes when.
TEST(Journal, ARunLineIsTheLineOfItsRename) {
    const std::u16string time = u"2026-01-02T03:04:05Z";
    // Besides a nasty name, the batch has a rename without an identity, a change of folder and
    // back, and numbers at their limits, 0 and the largest of 64 bits, so that a line can't borrow
    // a part of its neighbour unnoticed.
    const std::vector<app::DoneRename> batch{
        {u"/films", u"tab\t\"q\"\\ \x7f\x85 \u202e Амели \U0001F600 \xDCFF.srt", u"Амели.srt",
         platform::FileId{0xfd01, 0x1a2b, 0x17d3, true}},
        {u"/films", u"b.srt", u"B.srt", platform::FileId{}},
        {u"/другие", u"c.sub", u"C.sub", platform::FileId{0x1, 0xffffffffffffffffull, 0, true}},
        {u"/films", u"d.srt", u"D.srt", platform::FileId{0, 0x10, 0x17a2b3c4d5e6f708ull, true}},
    };
    // The expected line, made without the writer. An unknown identity leaves the file field out
    // altogether.
    auto line = [&](std::u16string_view kind, const app::DoneRename& r) {
        if (!r.file.known)
            return app::journalline({{kind, u"r1"}, {u"time", time}, {u"folder", r.folder}, {u"old", r.from},
                                     {u"new", r.to}});
        const std::u16string id = app::idtext(r.file);
        return app::journalline({{kind, u"r1"}, {u"time", time}, {u"folder", r.folder}, {u"old", r.from},
                                 {u"new", r.to}, {u"file", id}});
    };
    const struct {
        const char* what;
        bool ahead;
        // Indexes into the batch, in the order the renames are confirmed.
        std::vector<std::size_t> order;
    } cases[] = {
        {"intended, done in order", false, {0, 1, 2, 3}},
        {"written ahead, done in order", true, {0, 1, 2, 3}},
        {"done out of order", false, {1, 0, 3, 2}},
        {"written ahead, one left undone", true, {0, 2, 3}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder dir;
        const std::u16string path = dir.u16() + platform::pathseparator() + u"j.jsonl";
        {
            app::JournalWriter writer(u"r1", [&] { return time; });
            ASSERT_EQ(writer.open(path), platform::success);
            if (c.ahead)
                writer.ahead(batch);
            // Called after ahead() with the same batch too, and the expected text has its intents
            // just once.
            ASSERT_EQ(writer.intend(batch), platform::success);
            for (const std::size_t k : c.order)
                writer.confirm(batch[k]);
            // Sends out the lines confirm has kept back and tells whether that worked.
            ASSERT_EQ(writer.flush(), platform::success);
        }
        // First the intents of the whole batch in its own order, then the run lines in the order
        // of the confirms. For {0, 2, 3} that is four intents and three run lines.
        std::string expected;
        for (const app::DoneRename& r : batch)
            expected += line(u"intent", r);
        for (const std::size_t k : c.order)
            expected += line(u"run", batch[k]);
        EXPECT_EQ(journaltext(path), expected);
    }
}

// Without all, each undo takes one run, the latest with something left, so a second call goes on
// to the run before it.
TEST_F(JournalUndo, TheLastRunThenTheOneBefore) {
    run(u"one", {{u"1.srt", u"a.srt"}});
    run(u"two", {{u"2.sub", u"b.sub"}, {u"2.idx", u"b.idx"}});
    auto result = undo(false);
    EXPECT_EQ(result.undone, 2u);
    EXPECT_TRUE(result.failures.empty());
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
    // Takes the old name that b.srt would have to get back.
    writefile(dir_.path() / "films" / "2.srt", "new here");
    auto result = undo(true);
    ASSERT_EQ(result.failures.size(), 1u);
    EXPECT_EQ(result.failures[0].failure.kind, platform::errorkind::exists);
    // Run two goes backwards: c.srt becomes 3.srt, then b.srt fails. Run one is not begun, as an
    // older run has to wait for the newer ones.
    EXPECT_EQ(result.undone, 1u);
    EXPECT_TRUE(has(u"3.srt") && has(u"b.srt") && has(u"a.srt"));
    EXPECT_EQ(readfile(dir_.path() / "films" / "2.srt"), "new here");

    fs::remove(dir_.path() / "films" / "2.srt");
    result = undo(true);
    EXPECT_TRUE(result.failures.empty());
    // Goes on from the marks: b.srt, then a.srt of run one. The 3.srt given back before is not
    // counted again.
    EXPECT_EQ(result.undone, 2u);
    EXPECT_TRUE(has(u"1.srt") && has(u"2.srt") && has(u"3.srt"));
    EXPECT_FALSE(has(u"a.srt") || has(u"b.srt") || has(u"c.srt"));
}

TEST_F(JournalUndo, ARenameGivenBackAlreadyIsMarkedAndPassed) {
    // An undo that was cut short between a rename and its mark.
    run(u"one", {{u"1.srt", u"a.srt"}, {u"2.srt", u"b.srt"}, {u"3.srt", u"c.srt"}});
    // Puts the file back without a mark in the journal.
    moveback(u"c.srt", u"3.srt");
    auto result = undo(false);
    EXPECT_TRUE(result.failures.empty());
    // The one already back counts as well: its file is found under the old name by its identity
    // and just gets its mark.
    EXPECT_EQ(result.undone, 3u);
    EXPECT_TRUE(has(u"1.srt") && has(u"2.srt") && has(u"3.srt"));
    EXPECT_EQ(undo(true).undone, 0u);  // the run is marked whole
}

TEST_F(JournalUndo, AnotherFileUnderTheOldNameIsNoUndo) {
    run(u"one", {{u"1.srt", u"a.srt"}});
    if (platform::fileid((dir_.path() / "films" / "a.srt").u16string()).birth == 0)
        GTEST_SKIP() << "a file system that keeps no birth time may give the new file the old one's inode";
    // The renamed file is gone, and another one took its old name (made
    // first, so that it cannot be given the gone file's inode and, within
    // one tick of the clock, its birth time too).
    writefile(dir_.path() / "films" / "1.srt", "someone else's");
    fs::remove(dir_.path() / "films" / "a.srt");
    auto result = undo(false);
    // The new name is gone and the old one there, as after an undo cut short, but the identity
    // differs, so this is a failure and not a rename given back.
    ASSERT_EQ(result.failures.size(), 1u);
    EXPECT_EQ(result.failures[0].run, u"one");
    EXPECT_EQ(readfile(dir_.path() / "films" / "1.srt"), "someone else's");
}

TEST_F(JournalUndo, AnotherFileUnderTheNewNameStaysWhereItIs) {
    run(u"one", {{u"1.srt", u"a.srt"}, {u"2.srt", u"b.srt"}});
    // The renamed b.srt moved away, then another file put under its name.
    fs::rename(dir_.path() / "films" / "b.srt", dir_.path() / "b.srt");
    writefile(dir_.path() / "films" / "b.srt", "a stranger");
    auto result = undo(true);
    ASSERT_EQ(result.failures.size(), 1u);
    // The file under the new name is not the recorded one, which is told apart from a missing file
    // or a name already taken.
    EXPECT_EQ(result.failures[0].failure.kind, platform::errorkind::notthefile);
    EXPECT_EQ(result.failures[0].failure.name, films() + platform::pathseparator() + u"b.srt");
    EXPECT_EQ(app::undoerrortext(result.failures[0].failure),
              u"Не удалось вернуть файлу " + films() + platform::pathseparator() + u"b.srt прежнее имя " + films() +
                  platform::pathseparator() + u"2.srt. Это уже другой файл, а не тот, что был переименован.");
    EXPECT_EQ(result.undone, 0u);  // and the one before it waits
    EXPECT_TRUE(has(u"a.srt") && !has(u"2.srt"));
    EXPECT_EQ(readfile(dir_.path() / "films" / "b.srt"), "a stranger");

    // The file itself back under its new name: the undo goes on.
    fs::remove(dir_.path() / "films" / "b.srt");
    fs::rename(dir_.path() / "b.srt", dir_.path() / "films" / "b.srt");
    // The failure left no mark, so the same rename is tried again, and a.srt after it.
    result = undo(true);
    EXPECT_TRUE(result.failures.empty());
    EXPECT_TRUE(has(u"1.srt") && has(u"2.srt"));
}

// A line's folder, changed by hand, that is not where the recorded file was:
// damage, found before anything is moved. One without an identity, as
// earlier versions may have written, is undone as before.
TEST_F(JournalUndo, AFolderOnAnotherVolumeThanItsFileIsDamage) {
    run(u"one", {{u"1.srt", u"a.srt"}});
    std::string text = journaltext(path());
    std::string key = "\"file\": \"";
    std::size_t at = text.find(key);
    ASSERT_NE(at, std::string::npos);
    // A reference into the text, to the first digit of the identity, which belongs to the volume's
    // number; the line below changes it in place.
    char& volume = text[at + key.size()];
    volume = volume == 'f' ? 'e' : 'f';  // another volume
    writefile(path(), text);
    app::Journal journal;
    // The line is still well formed, so reading finds nothing wrong; it takes checkidentities,
    // which looks at the folder itself, to see the difference.
    ASSERT_EQ(app::readjournal(journaltext(path()), journal), std::nullopt);
    const auto damage = app::checkidentities(app::runstoundo(journal, true));
    ASSERT_TRUE(damage.has_value());
    EXPECT_EQ(damage->line, 1u);
    EXPECT_TRUE(has(u"a.srt"));

    // Cuts the line before its last field and closes it again with a brace, which leaves a whole
    // line without an identity.
    const std::size_t end = text.find(", \"file\"");
    writefile(path(), text.substr(0, end) + "}\n");
    // Reading replaces what the journal held, so the run with the changed volume is gone from it.
    ASSERT_EQ(app::readjournal(journaltext(path()), journal), std::nullopt);
    EXPECT_EQ(app::checkidentities(app::runstoundo(journal, true)), std::nullopt);
    EXPECT_EQ(undo(true).undone, 1u);
    EXPECT_TRUE(has(u"1.srt"));
}

TEST_F(JournalUndo, APathTooLongForOneCallIsUndoneAllTheSame) {
    // Deeper than the system takes in one path: the rename itself worked
    // from inside, and so must the undo.
    if (platform::pathseparator() != u'/')
        GTEST_SKIP() << "a POSIX path";
    const std::string step(200, 'd');
    std::u16string folder = films();
    // Taken down again a level at a time, as no one call can reach it.
    struct Deep {
        int levels = 0;
        const std::string& step;
        ~Deep() {
            std::error_code ignored;
            // The files of the deepest folder go first, as a folder must be empty to be removed;
            // then each step up removes the folder just left.
            for (const auto& e : fs::directory_iterator("."))
                fs::remove(e.path().filename(), ignored);
            for (; levels > 0; --levels) {
                fs::current_path("..");
                fs::remove(step, ignored);
            }
        }
    } deep{0, step};
    fs::current_path(dir_.path() / "films");
    // Each level adds a separator and 200 characters, so 25 of them add 5025, past the 4096 that
    // Linux takes in one path. levels counts the folders made so far, for the way back.
    for (int k = 0; k < 25; ++k, ++deep.levels) {
        fs::create_directory(step);
        fs::current_path(step);
        folder += u'/';
        folder.append(step.begin(), step.end());
    }
    ASSERT_GT(folder.size(), 4096u);
    // By its bare name, since the current folder is the deepest one and the full path would be
    // refused.
    writefile("a.srt", "x");
    app::JournalWriter writer(u"deep");
    ASSERT_EQ(writer.open(path()), platform::success);
    // The journal gets the full folder, while the identity is read by the bare name.
    ASSERT_EQ(writer.renamed({folder, u"1.srt", u"a.srt", platform::fileid(u"a.srt")}), platform::success);
    app::Journal journal;
    ASSERT_EQ(app::readjournal(journaltext(path()), journal), std::nullopt);
    auto result = app::undoruns(app::runstoundo(journal, false), writer);
    EXPECT_TRUE(result.failures.empty());
    EXPECT_EQ(result.undone, 1u);
    EXPECT_TRUE(fs::exists("1.srt"));
    EXPECT_FALSE(fs::exists("a.srt"));
}

TEST_F(JournalUndo, StoppedPartWayTheJournalSaysWhereTheFilesAre) {
    // Stopped after the first rename given back, then after the last one of
    // the next run: the marks written say exactly what the next undo has left.
    run(u"one", {{u"1.srt", u"a.srt"}, {u"2.srt", u"b.srt"}});
    run(u"two", {{u"3.srt", u"c.srt"}, {u"4.srt", u"d.srt"}});
    std::vector<std::u16string> heard;
    // Makes a callback that returns false, and so stops the undo, each time the count of names
    // heard reaches a multiple of n. n is copied, as the callback outlives this call; heard is
    // shared with the test.
    auto stopafter = [&heard](std::size_t n) {
        return [&heard, n](const app::DoneRename& r) {
            heard.push_back(r.from);
            return heard.size() % n != 0;
        };
    };
    // Run two is the newer and goes backwards, so 4.srt is the first back, and the stop comes
    // right after it.
    auto result = undo(true, stopafter(1));
    EXPECT_TRUE(result.stopped);
    EXPECT_EQ(result.undone, 1u);
    EXPECT_EQ(heard, (std::vector<std::u16string>{u"4.srt"}));
    EXPECT_TRUE(has(u"4.srt") && has(u"c.srt") && has(u"b.srt"));

    // The callback counts by the size of this list, so it is emptied before each undo.
    heard.clear();
    result = undo(true, stopafter(1));  // the last of run two: the run is done with
    EXPECT_TRUE(result.stopped);
    EXPECT_EQ(heard, (std::vector<std::u16string>{u"3.srt"}));
    app::Journal journal;
    ASSERT_EQ(app::readjournal(journaltext(path()), journal), std::nullopt);
    // Run two is done with though the undo was stopped at its last rename, and run one is
    // untouched.
    EXPECT_EQ(journal.runs[1].left(), 0u);
    EXPECT_EQ(journal.runs[0].left(), 2u);

    heard.clear();
    // Run two has nothing left, so the last run to undo is now run one.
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
    // Opening makes the file where needed but not the folder it is to stand in.
    EXPECT_NE(writer.open((dir.path() / "missing" / "j").u16string()), platform::success);
    std::string bytes;
    // A file that isn't there is an error for readwhole, not an empty text.
    EXPECT_NE(platform::readwhole((dir.path() / "missing").u16string(), bytes), platform::success);
}

}  // namespace
