// The session's recorders: each batch announced before anything of it
// moves, a refused batch leaving every file as it was, and a rename that
// could not be recorded given back, gone from the undo memory too.
#include "windowfixture.h"
#include "testsupport.h"

#include "platform/files.h"

#include <gtest/gtest.h>

#include <functional>

using namespace testsupport;
using Names = std::vector<std::u16string>;

namespace {

// Refuses the n-th batch, or the n-th rename, counting from 1; 0 never.
struct Refuser : app::Recorder {
    std::size_t refusebatch = 0, refuserename = 0;
    std::vector<std::vector<app::DoneRename>> batches;
    Names seen;  // at each batch, whether its files were still under their old names: "from=yes"
    std::vector<platform::errcode> backs;  // how each rename given back went
    std::function<void(const app::DoneRename&)> whilerecording;

    bool intend(const std::vector<app::DoneRename>& batch) override {
        batches.push_back(batch);
        for (const app::DoneRename& r : batch)
            seen.push_back(r.from + (platform::fileid(r.from) == r.file ? u"=yes" : u"=no"));
        return batches.size() != refusebatch;
    }
    bool renamed(const app::DoneRename& r) override {
        if (whilerecording)
            whilerecording(r);
        return ++renames != refuserename;
    }
    void givenback(const app::DoneRename&, platform::errcode back) override { backs.push_back(back); }
    void ahead(const std::vector<app::DoneRename>& batch) override {
        told.push_back(batch);
        for (const app::DoneRename& r : batch)
            toldseen.push_back(r.from + (platform::fileid(r.from) == r.file ? u"=yes" : u"=no"));
    }
    std::size_t renames = 0;
    std::vector<std::vector<app::DoneRename>> told;  // the batches told ahead
    Names toldseen;
};

class Recorders : public WindowFixture {};

const Names threepairs{u"a.avi", u"b.avi", u"c.avi", u"1.srt", u"2.sub", u"2.idx", u"3.srt"};

TEST_F(Recorders, AreToldEachBatchBeforeItMovesAndMayRefuseOrFailIt) {
    struct Case {
        const char* what;
        std::size_t refusebatch, refuserename;
        Names disk;                   // after the run
        std::size_t undone;           // renames in the undo memory
        std::size_t leftinlists;      // pairs still listed
    } cases[] = {
        {"nothing refused", 0, 0, {u"a.avi", u"a.srt", u"b.avi", u"b.idx", u"b.sub", u"c.avi", u"c.srt"}, 4, 0},
        // The second batch (the asked pair was the first; the run's pairs
        // ahead, the .sub with its .idx among them): none of it moves.
        {"the second batch refused", 2, 0, {u"2.idx", u"2.sub", u"3.srt", u"a.avi", u"a.srt", u"b.avi", u"c.avi"}, 1, 2},
        // The .sub could not be recorded: it is given back, its .idx never moves.
        {"the .sub not recorded", 0, 2, {u"2.idx", u"2.sub", u"3.srt", u"a.avi", u"a.srt", u"b.avi", u"c.avi"}, 1, 2},
        // The .idx could not be recorded: given back, and the .sub with it,
        // so that the two are never apart.
        {"the .idx not recorded", 0, 3, {u"2.idx", u"2.sub", u"3.srt", u"a.avi", u"a.srt", u"b.avi", u"c.avi"}, 1, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WindowOnFolder at;
        Refuser refuser;
        refuser.refusebatch = c.refusebatch;
        refuser.refuserename = c.refuserename;
        at.window.session().record(refuser);
        app::Window& w = at.open(threepairs);
        at.view.whileopen = [](app::Question& q) { q.checkboxticked = true; };
        w.batchrename();

        EXPECT_EQ(onDisk(), c.disk);
        EXPECT_TRUE(at.view.errors.empty());
        std::size_t remembered = 0;
        for (const auto& group : w.undolist())
            remembered += group.size();
        EXPECT_EQ(remembered, c.undone);
        EXPECT_EQ(w.films().items.size(), c.leftinlists);
        EXPECT_EQ(at.view.films.size(), c.leftinlists);
        // Announced with their index file and identities, before they moved:
        // the asked pair alone, then the pairs ahead.
        ASSERT_GE(refuser.batches.size(), 2u);
        EXPECT_EQ(refuser.batches[0].size(), 1u);
        ASSERT_EQ(refuser.batches[1].size(), 3u);
        EXPECT_EQ(refuser.batches[1][1].from, u"2.idx");
        EXPECT_EQ(refuser.batches[1][1].to, u"b.idx");
        EXPECT_EQ(refuser.batches[1][2].from, u"3.srt");
        for (const std::u16string& s : refuser.seen)
            EXPECT_TRUE(s.ends_with(u"=yes")) << utf8(s);
        // The .idx given back takes its .sub back with it.
        const std::size_t backs = c.refuserename == 0 ? 0 : c.refuserename == 3 ? 2 : 1;
        EXPECT_EQ(refuser.backs, std::vector<platform::errcode>(backs, platform::success));
    }
}

// A run stopped part-way leaves the rest of its batch unreached: the next
// run announces its own, with the identities the files have then.
TEST_F(Recorders, ARunAgainAfterAStopAnnouncesItsOwnBatch) {
    Refuser refuser;
    window_.session().record(refuser);
    app::Window& w = open({u"a.avi", u"b.avi", u"c.avi", u"d.avi", u"1.srt", u"2.srt", u"3.srt", u"4.srt"});
    view_.whileopen = [](app::Question& q) { q.checkboxticked = true; };
    view_.whilerunning = [](std::size_t done, std::size_t) { return done < 2; };
    w.batchrename();
    ASSERT_EQ(onDisk(), (Names{u"3.srt", u"4.srt", u"a.avi", u"a.srt", u"b.avi", u"b.srt", u"c.avi", u"d.avi"}));
    // Another file under 3.srt meanwhile, from another program.
    writefile("other", "another file");
    fs::rename("other", "3.srt");
    const std::size_t before = refuser.batches.size();
    view_.whilerunning = {};
    w.batchrename();
    ASSERT_GT(refuser.batches.size(), before);
    EXPECT_EQ(refuser.batches[before].front().from, u"3.srt");
    EXPECT_EQ(refuser.batches[before].front().file, platform::fileid(u"c.srt"));
    EXPECT_EQ(readfile("c.srt"), "another file");
}

// A run long enough for several batches tells each next one ahead, before
// any of it moves, and then announces that very batch; one that stops
// first never announces it, and none of it moves.
TEST_F(Recorders, TellTheNextBatchAheadAndAnnounceItAsTold) {
    constexpr std::size_t pairs = 1200;  // beyond the first two batches
    Names files;
    for (std::size_t k = 0; k < pairs; ++k) {
        const std::string n = std::to_string(10000 + k);
        files.push_back(u"f" + std::u16string(n.begin(), n.end()) + u".avi");
        files.push_back(u"s" + std::u16string(n.begin(), n.end()) + u".srt");
    }
    for (const std::size_t stopat : {std::size_t{0}, std::size_t{2}}) {
        SCOPED_TRACE(stopat == 0 ? "the whole run" : "stopped in its second batch");
        TempFolder dir;
        std::filesystem::create_directory("exe");
        RecordingView view;
        app::Window w(view);
        Refuser refuser;
        w.session().record(refuser);
        touch(files);
        w.setstart(u"", dir.u16() + u"/exe/");
        w.readdir(app::Sender::button4);
        view.whileopen = [](app::Question& q) { q.checkboxticked = true; };
        view.whilerunning = [stopat](std::size_t done, std::size_t) { return stopat == 0 || done < stopat; };
        w.batchrename();
        std::filesystem::remove("exe");

        ASSERT_FALSE(refuser.told.empty());
        for (const std::u16string& s : refuser.toldseen)
            EXPECT_TRUE(s.ends_with(u"=yes")) << utf8(s);
        std::size_t announced = 0;
        for (const auto& batch : refuser.batches)
            announced += batch.size();
        if (stopat == 0) {
            // Each batch after the second is the one told before it, and
            // every rename was announced once.
            ASSERT_EQ(refuser.batches.size(), refuser.told.size() + 2);
            for (std::size_t k = 0; k < refuser.told.size(); ++k)
                EXPECT_EQ(refuser.batches[k + 2], refuser.told[k]) << k;
            EXPECT_EQ(announced, pairs);
            EXPECT_EQ(refuser.renames, pairs);
        } else {
            ASSERT_EQ(refuser.batches.size(), 2u);
            EXPECT_EQ(refuser.renames, stopat);
            for (const app::DoneRename& r : refuser.told.front())
                EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(r.from))) << utf8(r.from);
        }
    }
}

// The window's own Ctrl+Z gives back what stayed renamed, and only that.
TEST_F(Recorders, AnUndoAfterAFailedRecordGivesBackWhatStayedRenamed) {
    Refuser refuser;
    refuser.refuserename = 2;
    window_.session().record(refuser);
    app::Window& w = open(threepairs);
    view_.whileopen = [](app::Question& q) { q.checkboxticked = true; };
    w.batchrename();
    ASSERT_EQ(w.undolist().size(), 1u);
    w.undo();
    EXPECT_EQ(onDisk(), (Names{u"1.srt", u"2.idx", u"2.sub", u"3.srt", u"a.avi", u"b.avi", u"c.avi"}));
    EXPECT_TRUE(view_.errors.empty());
    EXPECT_TRUE(w.undolist().empty());
}

// A .sub moves only with its index file: one whose new name is taken keeps
// the pair where it is, one that fails to follow takes the .sub back, and a
// missing one is no matter. The question names the index file that moves.
TEST_F(Recorders, ASubMovesOnlyWithItsIndexFile) {
    struct Case {
        const char* what;
        Names files;
        bool raceforindex;  // another program takes the index's new name once the .sub has moved
        Names disk;
        std::u16string asked1, asked3;
        std::u16string error;
    } cases[] = {
        {"the index follows", {u"Film.avi", u"rus.sub", u"rus.idx"}, false,
         {u"Film.avi", u"Film.idx", u"Film.sub"}, u"rus.sub и rus.idx", u"Film.sub и Film.idx ?", u""},
        {"no index file", {u"Film.avi", u"rus.sub"}, false, {u"Film.avi", u"Film.sub"}, u"rus.sub", u"Film.sub ?",
         u""},
        {"the index's new name is taken", {u"Film.avi", u"Film.idx", u"rus.sub", u"rus.idx"}, false,
         {u"Film.avi", u"Film.idx", u"rus.idx", u"rus.sub"}, u"rus.sub и rus.idx", u"Film.sub и Film.idx ?",
         u"Не удалось переименовать rus.sub вместе с его индексом rus.idx → Film.idx. Файл с таким именем уже есть."},
        {"the index cannot follow", {u"Film.avi", u"rus.sub", u"rus.idx"}, true,
         {u"Film.avi", u"Film.idx", u"rus.idx", u"rus.sub"}, u"rus.sub и rus.idx", u"Film.sub и Film.idx ?",
         u"Не удалось переименовать rus.sub вместе с его индексом rus.idx → Film.idx. Файл с таким именем уже есть. "
         u"Файлу rus.sub возвращено прежнее имя."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WindowOnFolder at;
        app::Window& w = at.window;
        Refuser other;
        if (c.raceforindex)
            other.whilerecording = [](const app::DoneRename& r) {
                if (r.to == u"Film.sub")
                    touch({u"Film.idx"});
            };
        w.session().record(other);
        touch(c.files);
        w.listonly();
        w.dorename();
        EXPECT_EQ(onDisk(), c.disk);
        ASSERT_EQ(at.view.questions.size(), 1u);
        EXPECT_EQ(at.view.questions[0].label1, c.asked1);
        EXPECT_EQ(at.view.questions[0].label3, c.asked3);
        EXPECT_EQ(at.view.errors, (c.error.empty() ? Names{} : Names{c.error}));
        // What stayed where it was stays listed, and has nothing to undo.
        const bool kept = !c.error.empty();
        EXPECT_EQ(w.subtitles().items.size(), kept ? 1u : 0u);
        EXPECT_EQ(w.undolist().empty(), kept);
    }
}

}  // namespace
