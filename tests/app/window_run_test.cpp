// The long runs, all pairs once nothing is asked and an undo, as the user
// follows and stops them through the view, on real folders.
#include "windowfixture.h"
#include "testsupport.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace testsupport;
using Names = std::vector<std::u16string>;
using Steps = std::vector<std::pair<std::size_t, std::size_t>>;

namespace {

// Drives the window's batch rename and its undo through the recording view, then compares what the
// view heard with the names on disk. The view's whileopen hook answers a question while it is
// open; its whilerunning hook gets the number done and the total after each step, and returning
// false ends the run there. Both hooks and the recorded lists outlive a command, so a test that
// runs a second one clears what would otherwise carry over.
class Runs : public WindowFixture {
protected:
    // "ДА для всех" ticked in the first question.
    void tickatfirst() {
        view_.whileopen = [](app::Question& q) { q.checkboxticked = true; };
    }
};

// Films and subtitles pair off in name order. 2.idx goes along with 2.sub, so a full batch is six
// pairs but seven renamed files.
const Names sixpairs{u"a.avi", u"b.avi", u"c.avi", u"d.avi", u"e.avi", u"f.avi",
                     u"1.srt", u"2.sub", u"2.idx", u"3.srt", u"4.srt", u"5.srt", u"6.srt"};

TEST_F(Runs, ProgressAfterEachPairOnceNothingIsAsked) {
    struct Case {
        const char* what;
        bool tick;               // ticked in the first question, or never
        std::size_t questions;
        Steps progress;
    } cases[] = {
        {"ticked at the first question", true, 1, {{1, 3}, {2, 3}, {3, 3}}},
        // Each question is the sign of life there, and "no" the way to stop.
        {"asked for every pair", false, 3, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A window and folder for each case, so that neither the renames nor the recorded progress
        // of one case reach the next.
        WindowOnFolder at;
        app::Window& w = at.open({u"a.avi", u"b.avi", u"c.avi", u"d.avi", u"1.srt", u"2.srt", u"3.srt"});
        if (c.tick)
            at.view.whileopen = [](app::Question& q) { q.checkboxticked = true; };
        w.batchrename();
        EXPECT_EQ(at.view.questions.size(), c.questions);
        EXPECT_EQ(at.view.progresses, c.progress);
        // Three subtitles for four films: the total is 3, and d.avi is left without a partner.
        EXPECT_EQ(w.films().items, Names{u"d.avi"});
        EXPECT_FALSE(w.running());
    }
}

TEST_F(Runs, AStopAfterNLeavesExactlyNRenamedAndUndoGivesThemBack) {
    app::Window& w = open(sixpairs);
    tickatfirst();
    // True for 1 and 2, false at 3. The hook is called once a pair is renamed, so the third pair
    // is already done when the run stops.
    view_.whilerunning = [](std::size_t done, std::size_t) { return done < 3; };
    w.batchrename();
    EXPECT_EQ(view_.progresses, (Steps{{1, 6}, {2, 6}, {3, 6}}));
    EXPECT_EQ(onDisk(), (Names{u"4.srt", u"5.srt", u"6.srt", u"a.avi", u"a.srt", u"b.avi", u"b.idx", u"b.sub",
                               u"c.avi", u"c.srt", u"d.avi", u"e.avi", u"f.avi"}));
    // What is left, in the lists and on the screen, selected at the top.
    EXPECT_EQ(w.films().items, (Names{u"d.avi", u"e.avi", u"f.avi"}));
    EXPECT_EQ(w.subtitles().items, (Names{u"4.srt", u"5.srt", u"6.srt"}));
    EXPECT_EQ(view_.films, w.films().items);
    EXPECT_EQ(view_.subtitles, w.subtitles().items);
    EXPECT_EQ(view_.filmselected, 0);
    EXPECT_EQ(view_.subtitleselected, 0);
    ASSERT_EQ(w.undolist().size(), 1u);
    EXPECT_EQ(w.undolist()[0].size(), 4u);  // three pairs and an index file
    EXPECT_TRUE(view_.errors.empty());

    view_.progresses.clear();
    // Left in place, the hook would stop the undo too, at the third of its four files.
    view_.whilerunning = nullptr;
    w.undo();
    // An undo counts files where the batch counted pairs: three subtitles and b.idx make 4.
    EXPECT_EQ(view_.progresses, (Steps{{1, 4}, {2, 4}, {3, 4}, {4, 4}}));
    EXPECT_EQ(onDisk(), ([] {
                  Names n = sixpairs;
                  std::sort(n.begin(), n.end());
                  return n;
              })());
    EXPECT_TRUE(w.undolist().empty());
    EXPECT_EQ(w.films().items.size(), 6u);
}

TEST_F(Runs, AnUndoStoppedPartWayKeepsTheRestForTheNext) {
    app::Window& w = open(sixpairs);
    tickatfirst();
    w.batchrename();
    // Six pairs and the index file.
    ASSERT_EQ(w.undolist()[0].size(), 7u);
    view_.whilerunning = [](std::size_t done, std::size_t) { return done < 2; };
    w.undo();
    // The last two back: 6.srt and 5.srt.
    EXPECT_TRUE(fs::exists("6.srt") && fs::exists("5.srt") && fs::exists("d.srt"));
    ASSERT_EQ(w.undolist().size(), 1u);
    // Seven less the two given back; the group shrinks but stays a single entry.
    EXPECT_EQ(w.undolist()[0].size(), 5u);
    // The subtitles still renamed, such as a.srt, already match their films and are not listed.
    EXPECT_EQ(w.subtitles().items, (Names{u"5.srt", u"6.srt"}));  // read anew

    view_.whilerunning = nullptr;
    // The first undo asked as well; without this the count below would be 2.
    view_.confirms.clear();
    w.undo();
    EXPECT_EQ(view_.confirms.size(), 1u);
    // The first 32 characters are the question's whole first line with its line break; the
    // folder's path, different on each run, comes after it.
    EXPECT_EQ(view_.confirms[0].substr(0, 32), u"Вернуть прежние имена 5 файлам?\n");
    EXPECT_TRUE(w.undolist().empty());
    EXPECT_EQ(w.subtitles().items.size(), 6u);
}

TEST_F(Runs, NoOtherActOrCommandDoesAnythingDuringARun) {
    fs::create_directory("../other");
    app::Window& w = open({u"a.avi", u"b.avi", u"c.avi", u"1.srt", u"2.srt", u"3.srt"});
    tickatfirst();
    const std::u16string here = platform::getcurdir();
    const auto other = (dir_.path() / "other").u16string();
    // A folder ready for the picker, so that chdirr would have somewhere to go if it were let
    // through.
    view_.picked = other;
    bool running = false;
    view_.whilerunning = [&](std::size_t done, std::size_t) {
        running = w.running();
        // The commands are tried once, from inside the run after its first pair, with two pairs
        // still to go. Returning true lets the run continue.
        if (done != 1)
            return true;
        // Whatever reaches the window meanwhile.
        w.setdirection(core::Direction::filmassubs);
        view_.select(w, app::Side::subtitles, 1);
        w.dorename();
        w.batchrename();
        w.readdir(app::Sender::button4);
        w.undo();
        w.chdirr();
        w.changefolder(other);
        w.folderedited(other, false);
        w.dropped({other});
        return true;
    };
    w.batchrename();
    EXPECT_TRUE(running);
    EXPECT_FALSE(w.running());
    // Only the batch's own question: the nested dorename and batchrename asked nothing.
    EXPECT_EQ(view_.questions.size(), 1u);
    EXPECT_TRUE(view_.confirms.empty());
    EXPECT_EQ(view_.picks, 0);
    EXPECT_EQ(platform::getcurdir(), here);
    EXPECT_EQ(w.direction(), core::Direction::subsasfilm);
    // The selection and direction tried midway changed neither the pairs nor their order.
    EXPECT_EQ(view_.renames, (Names{u"1.srt>a.srt", u"2.srt>b.srt", u"3.srt>c.srt"}));
    EXPECT_EQ(w.undolist().size(), 1u);
    // And afterwards they act again.
    w.setdirection(core::Direction::filmassubs);
    // The same call now takes effect, so it was the run that held it back.
    EXPECT_EQ(w.direction(), core::Direction::filmassubs);
}

}  // namespace
