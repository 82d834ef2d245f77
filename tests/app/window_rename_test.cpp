// The two rename commands on real folders, the dialog answered by the test.
#include "windowfixture.h"
#include "testsupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

using namespace testsupport;
using Names = std::vector<std::u16string>;

namespace {

class Renames : public WindowFixture {
};

// The two selections are independent of each other: B.avi is chosen on its side while x.srt stays
// selected on the other, so x.srt becomes B.srt and not A.srt.
TEST_F(Renames, TheSelectedPair) {
    app::Window& w = open({u"A.avi", u"B.avi", u"x.srt", u"y.srt"});
    view_.select(w, app::Side::films, 1);
    w.dorename();
    ASSERT_EQ(view_.questions.size(), 1u);
    EXPECT_EQ(view_.questions[0].label1, u"x.srt");
    EXPECT_EQ(view_.questions[0].label3, u"B.srt ?");
    // The box to stop asking belongs to the batch. For a single pair it's hidden.
    EXPECT_FALSE(view_.questions[0].checkboxvisible);
    // The fixture fills a file with its own name, so the content tells which file now has this
    // name.
    EXPECT_EQ(readfile("B.srt"), "x.srt");
    EXPECT_FALSE(fs::exists("x.srt"));
    EXPECT_EQ(w.films().items, Names{u"A.avi"});
    EXPECT_EQ(w.subtitles().items, Names{u"y.srt"});
    // Both lists lost an entry, and the selection goes to what is left.
    EXPECT_EQ(w.films().selected, 0);
    EXPECT_EQ(w.subtitles().selected, 0);
    EXPECT_TRUE(view_.errors.empty());
    EXPECT_EQ(view_.renames, Names{u"x.srt>B.srt"});
    expectShown();
}

TEST_F(Renames, BothDirectionsAndTheIndexFile) {
    struct Case {
        core::Direction dir;
        std::u16string subtitle;
        Names after;
    } cases[] = {
        {core::Direction::subsasfilm, u"B.sub", {u"A.avi", u"A.idx", u"A.sub"}},
        {core::Direction::subsasfilm, u"B.Sub", {u"A.Sub", u"A.avi", u"A.idx"}},  // counts as .SUB
        {core::Direction::filmassubs, u"B.sub", {u"B.avi", u"B.idx", u"B.sub"}},  // the index stays
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(utf8(c.subtitle));
        WindowOnFolder at;
        app::Window& w = at.open({u"A.avi", c.subtitle, u"B.idx"});
        w.setdirection(c.dir);
        w.dorename();
        EXPECT_EQ(onDisk(), c.after);
    }
}

// Refusing keeps the lists, the files and the selection, which was moved off the first entry so
// that a reset to 0 would show.
TEST_F(Renames, AnswerNoChangesNothing) {
    app::Window& w = open({u"A.avi", u"B.avi", u"x.srt", u"y.srt"});
    view_.select(w, app::Side::subtitles, 1);
    view_.answers = {false};
    w.dorename();
    EXPECT_EQ(view_.questions.size(), 1u);
    EXPECT_EQ(w.films().items, (Names{u"A.avi", u"B.avi"}));
    EXPECT_EQ(w.subtitles().items, (Names{u"x.srt", u"y.srt"}));
    EXPECT_EQ(w.subtitles().selected, 1);
    EXPECT_TRUE(fs::exists("y.srt") && !fs::exists("A.srt"));
    expectShown();
}

// A pair needs an entry on both sides. With films alone both commands end before asking.
TEST_F(Renames, AnEmptyListAsksNothing) {
    app::Window& w = open({u"A.avi", u"B.avi"});
    w.dorename();
    w.batchrename();
    EXPECT_TRUE(view_.questions.empty());
    EXPECT_EQ(w.films().items, (Names{u"A.avi", u"B.avi"}));
    // The batch shows the box again all the same, unticked.
    EXPECT_TRUE(w.question().checkboxvisible);
    EXPECT_FALSE(w.question().checkboxticked);
}

TEST_F(Renames, TheLastEntryGoingSelectsTheOneAbove) {
    app::Window& w = open({u"A.avi", u"B.avi", u"x.srt", u"y.srt"});
    view_.select(w, app::Side::films, 1);
    // A place past the end is brought back to the last entry, 1 in a list of two, so B.avi is
    // paired with y.srt.
    view_.select(w, app::Side::subtitles, 7);  // past the end: the last entry
    EXPECT_EQ(w.subtitles().selected, 1);
    w.dorename();
    EXPECT_EQ(w.films().items, Names{u"A.avi"});
    EXPECT_EQ(w.films().selected, 0);
    EXPECT_EQ(w.subtitles().selected, 0);
    // With one entry left on each side this empties the lists, and the selection becomes -1.
    w.dorename();
    EXPECT_EQ(w.films().selected, -1);
    EXPECT_TRUE(fs::exists("B.srt") && fs::exists("A.srt"));
    expectShown();
}

// The failed rename must leave three files as they were: the one in the way, the subtitle, and the
// index file that would have followed it.
TEST_F(Renames, AnExistingTargetFailsAndLeavesBothFiles) {
    // A.sub exists but is no pair of A.avi's: A.srt took the film.
    app::Window& w = open({u"A.avi", u"A.srt", u"C.avi", u"B.sub", u"B.idx"});
    ASSERT_EQ(w.films().items, Names{u"C.avi"});
    // Written after the listing, or C.avi would have a subtitle of its own and not be listed.
    writefile("C.sub", "already here");
    w.dorename();
    EXPECT_EQ(view_.errors, Names{u"Не удалось переименовать B.sub. Файл с таким именем (C.sub) уже есть."});
    // The view gets the failure in parts as well, the kind and the old name, so the cause can be
    // checked apart from the wording.
    ASSERT_EQ(view_.failures.size(), 1u);
    EXPECT_EQ(view_.failures[0].kind, platform::errorkind::exists);
    EXPECT_EQ(view_.failures[0].name, u"B.sub");
    EXPECT_EQ(readfile("C.sub"), "already here");
    EXPECT_EQ(readfile("B.sub"), "B.sub");
    // The index stays with the subtitle that kept its name.
    EXPECT_EQ(readfile("B.idx"), "B.idx");
    EXPECT_FALSE(fs::exists("C.idx"));
    expectShown();
}

// A file put under an asked name while the question is open is not the one
// the user said yes to: refused, and it keeps its name, as a lone question,
// as the first of a run and as a row of the plan window the run starts from.
TEST_F(Renames, AFileSwappedInWhileAskedIsRefused) {
    // The three ways a rename can start. Each gets a fresh folder and has to refuse the swapped
    // file with the same message.
    enum How { selected, all, plan };
    for (const How how : {selected, all, plan}) {
        SCOPED_TRACE(how == selected ? "the selected pair" : how == all ? "the run of all pairs" : "the plan window");
        WindowOnFolder at;
        app::Window& w = at.open({u"A.avi", u"B.avi", u"x.srt", u"y.srt"});
        auto swap = [] {
            // Made first, so that it cannot take the old file's inode.
            writefile("other", "another file");
            // Renaming onto x.srt replaces it: the name stays and the file behind it changes. A
            // check by name or existence wouldn't notice, so the window has to tell the files
            // themselves apart.
            fs::rename("other", "x.srt");
        };
        // Changes the file before the answer is given. The tick matters for the batch alone, where
        // it would let the second pair through unasked if the run went on.
        at.view.whileopen = [&](app::Question& q) {
            q.checkboxticked = true;
            swap();
        };
        // Set for all three ways, though just the plan window calls it. The other two swap the
        // file through the question.
        at.view.whileplan = swap;
        at.view.startplan = true;
        if (how == all)
            w.batchrename();
        else if (how == plan)
            w.showplan();
        else
            w.dorename();
        EXPECT_EQ(at.view.errors,
                  Names{u"Не удалось переименовать x.srt. Под этим именем уже другой файл, а не тот, что был в списке."});
        EXPECT_EQ(readfile("x.srt"), "another file");
        // Neither name may appear: the run stops at the refused pair and doesn't go on to y.srt
        // and B.avi.
        EXPECT_FALSE(fs::exists("A.srt") || fs::exists("B.srt"));
        // Nothing was renamed, so there must be no entry to undo.
        EXPECT_TRUE(w.undolist().empty());
    }
}

// A pair that could not be renamed is still unmatched on disk, so it stays in
// the lists at its places, selected; the message says why, in the window's
// words and never a guess where the system tells.
TEST_F(Renames, AFailedPairStaysInTheListsAndTheMessageSaysWhy) {
    // As a subtitle it fits, 251 + 4 = 255. The film a.mpeg taking this name would need 251 + 5 =
    // 256, one too many, while an .avi would still fit.
    const std::u16string longsub = std::u16string(251, u'y') + u".srt";  // 255 units, as long as a name may be
    struct Case {
        const char* what;
        Names files;
        core::Direction dir;
        // Mostly not the first pair, so that a selection reset to 0 after the failure would be
        // noticed.
        int film, subtitle;                 // the pair selected
        // Runs once the lists exist, so the window works from a listing that no longer matches the
        // folder. Done earlier, the new file would be paired or the missing one not listed.
        std::function<void()> block;        // after the listing
        platform::errorkind kind;
        std::u16string message;
    } cases[] = {
        {"the new name is taken", {u"A.avi", u"B.avi", u"C.avi", u"x.srt", u"y.srt"}, core::Direction::subsasfilm, 1, 1,
         [] { writefile("B.srt", "taken"); }, platform::errorkind::exists,
         u"Не удалось переименовать y.srt. Файл с таким именем (B.srt) уже есть."},
        {"a folder has the new name", {u"A.avi", u"B.avi", u"x.srt", u"y.srt"}, core::Direction::subsasfilm, 0, 1,
         [] { fs::create_directory("A.srt"); }, platform::errorkind::exists,
         u"Не удалось переименовать y.srt. Файл с таким именем (A.srt) уже есть."},
        {"the file is gone", {u"A.avi", u"B.avi", u"x.srt", u"y.srt"}, core::Direction::filmassubs, 1, 0,
         [] { fs::remove("B.avi"); }, platform::errorkind::missing,
         u"Не удалось переименовать B.avi. Файла нет: наверное, его переместили или удалили."},
        {"the new name is too long", {u"a.mpeg", u"b.avi", longsub, u"z.srt"}, core::Direction::filmassubs, 0, 0,
         [] {}, platform::errorkind::toolong, u"Не удалось переименовать a.mpeg. Слишком длинное имя или путь."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WindowOnFolder at;
        app::Window& w = at.open(c.files);
        w.setdirection(c.dir);
        at.view.select(w, app::Side::films, c.film);
        at.view.select(w, app::Side::subtitles, c.subtitle);
        // Copies, taken after the selection is set, because the lists may change during the rename
        // and have to be compared with their earlier state.
        const app::PairList films = w.films(), subtitles = w.subtitles();
        c.block();
        // Taken after the block, which changes the folder itself. What is checked is that the
        // failed rename added nothing to that.
        const Names blocked = onDisk();

        w.dorename();
        EXPECT_EQ(at.view.errors, Names{c.message});
        ASSERT_EQ(at.view.failures.size(), 1u);
        EXPECT_EQ(at.view.failures[0].kind, c.kind);
        EXPECT_EQ(onDisk(), blocked);
        EXPECT_EQ(w.films().items, films.items);
        EXPECT_EQ(w.subtitles().items, subtitles.items);
        EXPECT_EQ(w.films().selected, c.film);
        EXPECT_EQ(w.subtitles().selected, c.subtitle);
        at.expectshown();
        EXPECT_TRUE(w.undolist().empty());
    }
}

// Three films and two subtitles make two pairs, so c.avi is left over without a question. A
// subtitle and its index file are asked about together but reported as two renames.
TEST_F(Renames, AllPairsAskEachWithTheBoxShown) {
    app::Window& w = open({u"a.avi", u"b.avi", u"c.avi", u"1.srt", u"2.sub", u"2.idx"});
    view_.answers = {false};
    // Answered no, so the files stay for the batch. This is the setup for checking that the batch
    // brings the hidden box back.
    w.dorename();  // hides the box
    ASSERT_FALSE(w.question().checkboxvisible);
    // Drops the question of the single rename, so that the count below is the batch's own.
    view_.questions.clear();
    w.batchrename();
    const auto& q = view_.questions;
    ASSERT_EQ(q.size(), 2u);
    EXPECT_EQ(q[0].label1 + u" " + q[0].label3, u"1.srt a.srt ?");
    EXPECT_EQ(q[1].label1 + u" " + q[1].label3, u"2.sub и 2.idx b.sub и b.idx ?");
    EXPECT_TRUE(q[0].checkboxvisible && q[1].checkboxvisible);
    EXPECT_FALSE(q[0].checkboxticked);
    EXPECT_TRUE(fs::exists("a.srt") && fs::exists("b.sub") && fs::exists("b.idx"));
    EXPECT_EQ(w.films().items, Names{u"c.avi"});
    EXPECT_TRUE(w.subtitles().items.empty());
    EXPECT_EQ(w.films().selected, 0);
    EXPECT_EQ(view_.renames, (Names{u"1.srt>a.srt", u"2.sub>b.sub", u"2.idx>b.idx"}));
    expectShown();
}

// No ends the run without taking back what was done: a.avi has already become 1.avi and keeps that
// name, while the second pair stays in the lists.
TEST_F(Renames, AllPairsStopAtNo) {
    app::Window& w = open({u"a.avi", u"b.avi", u"1.srt", u"2.srt"});
    w.setdirection(core::Direction::filmassubs);
    view_.answers = {true, false};
    w.batchrename();
    EXPECT_EQ(onDisk(), (Names{u"1.avi", u"1.srt", u"2.srt", u"b.avi"}));
    EXPECT_EQ(w.films().items, Names{u"b.avi"});
    EXPECT_EQ(w.subtitles().items, Names{u"2.srt"});
    expectShown();
}

TEST_F(Renames, TickingTheBoxLetsTheRestThrough) {
    Names files;
    // Ten pairs, f0.avi with s0.srt up to f9.avi with s9.srt. The digit keeps both lists in the
    // same order, so s3.srt becomes f3.srt.
    for (char16_t k = u'0'; k <= u'9'; ++k)
        files.insert(files.end(), {u"f" + std::u16string(1, k) + u".avi", u"s" + std::u16string(1, k) + u".srt"});
    app::Window& w = open(files);
    view_.whileopen = [](app::Question& q) { q.checkboxticked = true; };
    w.batchrename();
    // One question for ten pairs: the tick in the first holds for the other nine.
    EXPECT_EQ(view_.questions.size(), 1u);
    for (char k = '0'; k <= '9'; ++k)
        EXPECT_TRUE(fs::exists(std::string("f") + k + ".srt"));
    EXPECT_TRUE(w.films().items.empty() && w.subtitles().items.empty());
    EXPECT_EQ(w.films().selected, -1);
    expectShown();
}

// The failure comes in the middle on purpose of the check: a.srt before it stays renamed, and
// 3.srt after it isn't tried although c.srt is free.
TEST_F(Renames, AllPairsStopAtTheFirstFailure) {
    app::Window& w = open({u"a.avi", u"b.avi", u"c.avi", u"1.srt", u"2.sub", u"3.srt", u"2.idx"});
    writefile("b.sub", "in the way");  // after the listing, or it would pair with b.avi
    view_.whileopen = [](app::Question& q) { q.checkboxticked = true; };
    w.batchrename();
    EXPECT_EQ(view_.errors, Names{u"Не удалось переименовать 2.sub. Файл с таким именем (b.sub) уже есть."});
    EXPECT_TRUE(fs::exists("a.srt"));
    EXPECT_EQ(readfile("b.sub"), "in the way");
    EXPECT_EQ(readfile("2.sub"), "2.sub");
    // The subtitle goes first and its index file follows, so when the subtitle fails the index
    // keeps its name even though b.idx is free.
    EXPECT_TRUE(fs::exists("2.idx") && !fs::exists("b.idx"));
    EXPECT_EQ(w.films().items, (Names{u"b.avi", u"c.avi"}));
    EXPECT_EQ(w.subtitles().items, (Names{u"2.sub", u"3.srt"}));
    // The finished pair has left the lists, so place 0 is now the pair that failed, ready to be
    // tried again.
    EXPECT_EQ(w.films().selected, 0);
    EXPECT_EQ(w.subtitles().selected, 0);
    expectShown();
}

// The failing pair is the first one, so the run ends with the lists whole and no rename reported,
// and the free name b.srt isn't used either.
TEST_F(Renames, TheFirstFailureRenamesNothing) {
    app::Window& w = open({u"a.avi", u"b.avi", u"1.srt", u"2.srt"});
    writefile("a.srt", "in the way");
    view_.whileopen = [](app::Question& q) { q.checkboxticked = true; };
    w.batchrename();
    EXPECT_EQ(view_.errors.size(), 1u);
    EXPECT_EQ(w.films().items, (Names{u"a.avi", u"b.avi"}));
    EXPECT_EQ(w.subtitles().items, (Names{u"1.srt", u"2.srt"}));
    EXPECT_TRUE(view_.renames.empty());
    expectShown();
}

}  // namespace
