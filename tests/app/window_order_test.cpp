// The lists put in the user's own order: entries moved and taken out, the
// plan window before the run of all pairs, and how a run ended, on real
// folders.
#include "windowfixture.h"
#include "testsupport.h"

#include "app/undo.h"

#include <gtest/gtest.h>

using namespace testsupport;
using Names = std::vector<std::u16string>;

namespace {

class Order : public WindowFixture {};

// No subtitle shares a name with a film here, so all six files are listed, three on each side, and
// the place in the list alone decides the pairs.
const Names three{u"a.avi", u"b.avi", u"c.avi", u"1.srt", u"2.srt", u"3.srt"};

// Moves entries by key and by drag. They change the lists alone, so the other side and the folder
// are checked after each row too.
TEST_F(Order, MovesGoOnePlaceOrWhereDroppedAndTheSelectionFollows) {
    struct Case {
        const char* what;
        int select;
        int by;              // Alt+Up -1, Alt+Down 1; 0: a drag
        // The place to drop at is counted in the list as it stands before the move. From 0 before
        // 3 takes 1.srt below the last entry, from 1 before 2 is its own place, and 4 lies outside
        // a list of three, so nothing moves.
        std::size_t from, before;
        Names shown;
        // The entry that moved ends up selected, even if another was before: in "dragged to the
        // top" 1.srt was selected, and place 0 then holds 3.srt.
        int selected;
    } cases[] = {
        {"up from the middle", 1, -1, 0, 0, {u"2.srt", u"1.srt", u"3.srt"}, 0},
        {"down from the top", 0, 1, 0, 0, {u"2.srt", u"1.srt", u"3.srt"}, 1},
        {"up at the top", 0, -1, 0, 0, {u"1.srt", u"2.srt", u"3.srt"}, 0},
        {"down at the bottom", 2, 1, 0, 0, {u"1.srt", u"2.srt", u"3.srt"}, 2},
        {"dragged below the last", 0, 0, 0, 3, {u"2.srt", u"3.srt", u"1.srt"}, 2},
        {"dragged to the top", 0, 0, 2, 0, {u"3.srt", u"1.srt", u"2.srt"}, 0},
        {"dropped onto its own place", 1, 0, 1, 2, {u"1.srt", u"2.srt", u"3.srt"}, 1},
        {"dropped past the end", 0, 0, 1, 4, {u"1.srt", u"2.srt", u"3.srt"}, 0},
    };
    app::Window& w = open(three);
    const Names disk = onDisk();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Puts the sorted lists back, since the rows share one window and would otherwise start
        // from the order the previous row left.
        w.readdir(app::Sender::button4);
        view_.select(w, app::Side::subtitles, c.select);
        // A step other than 0 picks the key command. With 0 the row is a drag and the two places
        // are used.
        if (c.by != 0)
            w.moveselected(app::Side::subtitles, c.by);
        else if (c.from != c.before || c.before != 0)
            w.move(app::Side::subtitles, c.from, c.before);
        EXPECT_EQ(w.subtitles().items, c.shown);
        EXPECT_EQ(w.subtitles().selected, c.selected);
        EXPECT_EQ(w.films().items, (Names{u"a.avi", u"b.avi", u"c.avi"}));
        expectShown();
        EXPECT_EQ(onDisk(), disk);
    }
}

// The batch goes down both lists as they stand. Two steps up make the subtitles 3, 1, 2, the drag
// makes the films b, a, c, and so 3.srt becomes b.srt, 1.srt a.srt and 2.srt c.srt.
TEST_F(Order, TheRunPairsTheEntriesAsTheUserPutThem) {
    app::Window& w = open(three);
    view_.select(w, app::Side::subtitles, 2);
    w.moveselected(app::Side::subtitles, -1);
    // The second step needs no new selection, because the first one left 3.srt selected at its new
    // place.
    w.moveselected(app::Side::subtitles, -1);
    view_.select(w, app::Side::films, 0);
    w.move(app::Side::films, 0, 2);  // a.avi after b.avi
    w.batchrename();
    EXPECT_EQ(view_.renames, (Names{u"3.srt>b.srt", u"1.srt>a.srt", u"2.srt>c.srt"}));
}

// Taking out shortens the list and leaves the file alone. The selection keeps its place if an
// entry moves up into it, goes up by one if the last entry left, and becomes -1 when the list is
// empty.
TEST_F(Order, TakingOutLeavesTheFileAndTheSelectionStaysOrMovesUp) {
    app::Window& w = open({u"a.avi", u"b.avi", u"1.srt", u"2.srt", u"3.srt"});
    const Names disk = onDisk();
    view_.select(w, app::Side::subtitles, 2);
    w.takeout(app::Side::subtitles);  // the last: the one above is selected
    EXPECT_EQ(w.subtitles().items, (Names{u"1.srt", u"2.srt"}));
    EXPECT_EQ(w.subtitles().selected, 1);
    view_.select(w, app::Side::subtitles, 0);
    w.takeout(app::Side::subtitles);
    EXPECT_EQ(w.subtitles().items, Names{u"2.srt"});
    EXPECT_EQ(w.subtitles().selected, 0);
    w.takeout(app::Side::subtitles);  // the only one
    EXPECT_TRUE(w.subtitles().items.empty());
    EXPECT_EQ(w.subtitles().selected, -1);
    w.takeout(app::Side::subtitles);  // nothing left: nothing happens
    expectShown();
    EXPECT_EQ(onDisk(), disk);
    // Nothing to pair: the run does nothing.
    w.batchrename();
    EXPECT_TRUE(view_.questions.empty());
}

// The user's order and the entries taken out last until the folder is read again. Three commands
// that read it are tried, and the lists must come back whole and sorted after each.
TEST_F(Order, ARefreshBringsBackTheSortedLists) {
    struct Case {
        const char* what;
        // A plain function pointer, so the lambdas can't capture anything. The folder is handed to
        // them as an argument instead.
        void (*refresh)(app::Window&, const std::u16string& here);
    } cases[] = {
        {"F5", [](app::Window& w, const std::u16string&) { w.readdir(app::Sender::button4); }},
        {"a change of folder", [](app::Window& w, const std::u16string& here) { w.changefolder(here); }},
        {"an option", [](app::Window& w, const std::u16string&) { w.toggle(&core::RenameRules::keeplanguage); }},
    };
    app::Window& w = open(three);
    // The folder already open: changing to it still reads it afresh.
    const std::u16string here = platform::getcurdir();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Disturbs both lists, the films by order (b, a, c) and the subtitles by a missing 2.srt,
        // so a refresh that restored just one side would fail.
        view_.select(w, app::Side::films, 0);
        w.moveselected(app::Side::films, 1);
        view_.select(w, app::Side::subtitles, 1);
        w.takeout(app::Side::subtitles);
        c.refresh(w, here);
        EXPECT_EQ(w.films().items, (Names{u"a.avi", u"b.avi", u"c.avi"}));
        EXPECT_EQ(w.subtitles().items, (Names{u"1.srt", u"2.srt", u"3.srt"}));
        expectShown();
    }
}

// Compares the plan's rows, its heading and its steps with what the row expects, then checks that
// closing the window left the folder, the caption and the questions alone.
TEST_F(Order, ThePlanWindowShowsEveryRenameInOrderAndMarksWhatWouldFail) {
    struct Case {
        const char* what;
        Names files;
        core::Direction direction;
        std::vector<app::PlanRow> rows;
        std::u16string heading;
    } cases[] = {
        {"all of it goes, an index file with its subtitle",
         {u"a.avi", u"b.avi", u"1.srt", u"2.sub", u"2.IDX"},
         core::Direction::subsasfilm,
         {{u"1.srt → a.srt", false}, {u"2.sub → b.sub", false}, {u"2.IDX → b.idx", false}},
         u"Будет переименовано по порядку, файлов: 3"},
        {"the films take the subtitles' names",
         {u"a.avi", u"1.srt"},
         core::Direction::filmassubs,
         {{u"a.avi → 1.avi", false}},
         u"Будет переименовано по порядку, файлов: 1"},
        // Two films of one name: the second subtitle's name is taken by the first.
        {"a name taken",
         {u"a.avi", u"a.mkv", u"c.avi", u"1.srt", u"2.srt", u"3.srt"},
         core::Direction::subsasfilm,
         {{u"1.srt → a.srt", false}, {u"2.srt → a.srt: не выйдет, a.srt уже есть", true}},
         u"Будет переименовано по порядку, файлов: 1; на отмеченном всё остановится"},
        {"an index file that cannot follow",
         {u"a.avi", u"b.avi", u"1.sub", u"1.idx", u"2.sub", u"2.idx", u"b.idx"},
         core::Direction::subsasfilm,
         {{u"1.sub → a.sub", false},
          {u"1.idx → a.idx", false},
          {u"2.sub → b.sub: не выйдет, b.idx уже есть", true},
          {u"2.idx → b.idx", true}},
         u"Будет переименовано по порядку, файлов: 2; на отмеченном всё остановится"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder dir;
        fs::create_directory("exe");
        // Declared before the window, which is built on it, so it's destroyed after the window.
        RecordingView view;
        app::Window w(view);
        touch(c.files);
        w.setstart(u"", dir.u16() + u"/exe/");
        w.readdir(app::Sender::button4);
        w.setdirection(c.direction);
        // Sorted, because the directory is read in no fixed order. The exe folder is in this list
        // and in the later one, so it makes no difference to the comparison.
        const Names disk = [] {
            Names n;
            for (const auto& e : fs::directory_iterator("."))
                n.push_back(e.path().filename().u16string());
            std::sort(n.begin(), n.end());
            return n;
        }();
        w.showplan();  // and closed
        ASSERT_EQ(view.plans.size(), 1u);
        const app::PlanShown& p = view.plans[0];
        // Stops here if the count is wrong, since the loop below indexes both lists by the same
        // number.
        ASSERT_EQ(p.rows.size(), c.rows.size());
        for (std::size_t k = 0; k < c.rows.size(); ++k) {
            EXPECT_EQ(p.rows[k].text, c.rows[k].text) << k;
            EXPECT_EQ(p.rows[k].marked, c.rows[k].marked) << k;
        }
        EXPECT_EQ(p.heading, c.heading);
        // A marked row doesn't forbid starting: the renames above it can still be done.
        EXPECT_TRUE(p.canstart);
        // The rows are velmora-cli's plan, renames for renames.
        const auto steps = app::makeplan(w.films().items, w.subtitles().items, w.rules(), w.subtitles().groups);
        // A step is one pair, while the index file gets a row of its own. Rows that begin with an
        // index file are therefore not counted: in the first case three rows make two steps. The
        // arrow in the search text keeps a row that merely mentions b.idx as taken in the count.
        EXPECT_EQ(steps.size(), static_cast<std::size_t>(std::count_if(
                                    c.rows.begin(), c.rows.end(), [](const app::PlanRow& r) {
                                        return r.text.find(u".idx →") == std::u16string::npos &&
                                               r.text.find(u".IDX →") == std::u16string::npos;
                                    })));
        for (std::size_t k = 0, row = 0; k < steps.size(); ++k) {
            EXPECT_EQ(p.rows[row].text.substr(0, steps[k].rename.from.size()), steps[k].rename.from);
            // Goes past the index file's row when the step has one, so row stays on the subtitle
            // or film that opens the next step.
            row += steps[k].indexfrom.empty() ? 1 : 2;
        }
        // Closed, it renamed nothing and asked nothing.
        EXPECT_TRUE(view.questions.empty());
        EXPECT_EQ(w.caption(), u"Велмора");
        const Names after = [] {
            Names n;
            for (const auto& e : fs::directory_iterator("."))
                n.push_back(e.path().filename().u16string());
            std::sort(n.begin(), n.end());
            return n;
        }();
        EXPECT_EQ(after, disk);
    }
}

// Starting from the plan counts as the answer to every question, so none is asked. The run does
// 1.srt, reports 2.srt and leaves 3.srt untried.
TEST_F(Order, ARunStartedFromThePlanAsksNothingAndStopsAtTheMarkedRename) {
    app::Window& w = open({u"a.avi", u"a.mkv", u"c.avi", u"1.srt", u"2.srt", u"3.srt"});
    view_.startplan = true;
    w.showplan();
    EXPECT_TRUE(view_.questions.empty());
    EXPECT_EQ(view_.renames, Names{u"1.srt>a.srt"});
    // The marked rename is not tried: said as a run says it.
    ASSERT_EQ(view_.errors.size(), 1u);
    EXPECT_EQ(view_.errors[0], u"Не удалось переименовать 2.srt. Файл с таким именем (a.srt) уже есть.");
    // The total is the three pairs in the lists and not the two rows the plan showed.
    EXPECT_EQ(w.caption(), u"Велмора — 1 из 3, дальше ошибка");
    EXPECT_EQ(view_.captions.back(), w.caption());
    EXPECT_EQ(w.subtitles().items, (Names{u"2.srt", u"3.srt"}));
    // One entry for the run, although it ended in an error, so the rename that worked can be taken
    // back.
    ASSERT_EQ(w.undolist().size(), 1u);
}

TEST_F(Order, WhatWasNotInThePlanIsNotRenamed) {
    // The index file comes while the plan is open: the .sub would take it
    // along, which the user never saw.
    app::Window& w = open({u"a.avi", u"b.avi", u"1.srt", u"2.sub"});
    view_.startplan = true;
    // Called while the plan is shown, so the file appears after the rows were made and before the
    // run starts.
    view_.whileplan = [] { touch({u"2.idx"}); };
    w.showplan();
    // The pair the change doesn't concern still goes through. The check stops the run at 2.sub,
    // not at the start.
    EXPECT_EQ(view_.renames, Names{u"1.srt>a.srt"});
    ASSERT_EQ(view_.errors.size(), 1u);
    EXPECT_EQ(view_.errors[0], u"Не удалось переименовать 2.sub. Файлы в папке изменились, пока был открыт план.");
    EXPECT_TRUE(fs::exists("2.sub") && fs::exists("2.idx"));
    EXPECT_EQ(w.caption(), u"Велмора — 1 из 2, дальше ошибка");
}

TEST_F(Order, TheCaptionSaysHowARunEndedUntilTheNextCommand) {
    struct Case {
        const char* what;
        Names files;
        // Called with the number done and the total; false stops the run. The "stopped" row
        // returns true at 1 and false at 2, which gives 2 of 3.
        std::function<bool(std::size_t, std::size_t)> whilerunning;
        std::u16string caption;
    } cases[] = {
        {"all of it", three, nullptr, u"Велмора — переименовано 3 из 3"},
        {"stopped", three, [](std::size_t done, std::size_t) { return done < 2; }, u"Велмора — остановлено: 2 из 3"},
        {"a failure", {u"a.avi", u"a.mkv", u"c.avi", u"1.srt", u"2.srt", u"3.srt"}, nullptr,
         u"Велмора — 1 из 3, дальше ошибка"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder dir;
        fs::create_directory("exe");
        RecordingView view;
        app::Window w(view);
        touch(c.files);
        w.setstart(u"", dir.u16() + u"/exe/");
        w.readdir(app::Sender::button4);
        // Ticked in the first question, so the run goes on by itself and its end is what the
        // caption tells.
        view.whileopen = [](app::Question& q) { q.checkboxticked = true; };
        view.whilerunning = c.whilerunning;
        w.batchrename();
        EXPECT_EQ(w.caption(), c.caption);
        // Needed before back(), which is undefined on an empty vector.
        ASSERT_FALSE(view.captions.empty());
        EXPECT_EQ(view.captions.back(), c.caption);
        // Selecting is no command; F5 is.
        view.select(w, app::Side::films, 0);
        EXPECT_EQ(w.caption(), c.caption);
        w.readdir(app::Sender::button4);
        EXPECT_EQ(w.caption(), u"Велмора");
        EXPECT_EQ(view.captions.back(), u"Велмора");
    }
}

TEST_F(Order, AnUndoSaysHowItEndedAndADeclinedRunSaysNothing) {
    app::Window& w = open(three);
    // A single answer, used up by the first question. The questions after it get the view's usual
    // yes.
    view_.answers = {false};
    w.batchrename();
    EXPECT_EQ(w.caption(), u"Велмора");
    view_.whileopen = [](app::Question& q) { q.checkboxticked = true; };
    w.batchrename();
    EXPECT_EQ(w.caption(), u"Велмора — переименовано 3 из 3");
    // Also puts the pairs back in the lists, which is why a later run can again say 3 of 3.
    w.undo();
    EXPECT_EQ(w.caption(), u"Велмора — возвращено 3 из 3");
    EXPECT_EQ(view_.captions.back(), w.caption());
    // With an option on, both are said.
    w.toggle(&core::RenameRules::subfolders);
    w.batchrename();
    EXPECT_EQ(w.caption(), u"Велмора — папки субтитров; переименовано 3 из 3");
}

// Checks the wording alone, with no window or folder. Numbers under a thousand stay as they are,
// like 574 and 999. A failed undo reads the same as a failed run, while a whole one has its own
// verb.
TEST(Counts, EveryCountIsGroupedInThousands) {
    struct Case {
        app::RunEnd end;
        std::u16string text;
    } cases[] = {
        {{app::RunEnd::whole, 12, 12, false}, u"переименовано 12 из 12"},
        {{app::RunEnd::stopped, 574, 30000, false}, u"остановлено: 574 из 30 000"},
        {{app::RunEnd::failed, 3, 10, false}, u"3 из 10, дальше ошибка"},
        {{app::RunEnd::whole, 1200, 1200, true}, u"возвращено 1 200 из 1 200"},
        {{app::RunEnd::failed, 999, 1000000, true}, u"999 из 1 000 000, дальше ошибка"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(app::runsummary(c.end), c.text);
    // The undo question's count is written the same way.
    EXPECT_EQ(app::filecount(11625), u"11 625 файлам");
    // The noun follows the number's last digits: 1001 ends in 1 and takes the singular, 11625 the
    // plural.
    EXPECT_EQ(app::filecount(1001), u"1 001 файлу");
}

}  // namespace
