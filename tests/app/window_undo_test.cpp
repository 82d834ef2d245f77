// Undo of the window's renames and the dropped folder, on real folders.
#include "app/shown.h"
#include "testsupport.h"
#include "windowfixture.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace testsupport;
using Names = std::vector<std::u16string>;

namespace {

Names onDisk(const fs::path& folder = ".") {
    Names names;
    for (const auto& e : fs::directory_iterator(folder))
        names.push_back(e.path().filename().u16string());
    std::sort(names.begin(), names.end());
    return names;
}

Names sorted(Names names) {
    std::sort(names.begin(), names.end());
    return names;
}

// A name in the folder listed, in full.
std::u16string infolder(const WindowOnFolder& at, std::u16string_view name) {
    return (at.films() / pathof(name)).u16string();
}

void tickatfirst(RecordingView& view) {
    view.whileopen = [](app::Question& q) { q.checkboxticked = true; };
}

class Undo : public ::testing::Test {
protected:
    void SetUp() override {
        fs::create_directory("../other");
        writefile("../other/film.mkv");
    }
    app::Window& open(const Names& files) { return at_.open(files); }
    std::u16string films() const { return at_.films().u16string(); }
    void tickonce() { tickatfirst(view_); }

    WindowOnFolder at_;
    TempFolder& dir_ = at_.folder;
    RecordingView& view_ = at_.view;
    app::Window& window_ = at_.window;
};

TEST_F(Undo, TheSelectedPairWithItsIndexFile) {
    app::Window& w = open({u"A.avi", u"B.avi", u"x.srt", u"y.sub", u"y.idx"});
    view_.select(w, app::Side::subtitles, 1);
    w.dorename();
    ASSERT_EQ(onDisk(), (Names{u"A.avi", u"A.idx", u"A.sub", u"B.avi", u"x.srt"}));
    ASSERT_EQ(w.undolist().size(), 1u);
    EXPECT_EQ(w.undolist()[0], (std::vector<app::DoneRename>{{films(), u"y.sub", u"A.sub"},
                                                              {films(), u"y.idx", u"A.idx"}}));

    w.undo();
    EXPECT_EQ(view_.confirms, Names{u"Вернуть прежние имена 2 файлам?\n" + films() + u"\nA.sub → y.sub\nA.idx → y.idx"});
    EXPECT_EQ(onDisk(), (Names{u"A.avi", u"B.avi", u"x.srt", u"y.idx", u"y.sub"}));
    EXPECT_EQ(readfile("y.sub"), "y.sub");
    EXPECT_EQ(readfile("y.idx"), "y.idx");
    // The lists are read anew, as the refresh button does.
    EXPECT_EQ(w.films().items, (Names{u"A.avi", u"B.avi"}));
    EXPECT_EQ(view_.subtitles, (Names{u"x.srt", u"y.sub"}));
    EXPECT_TRUE(w.undolist().empty());
    EXPECT_TRUE(view_.errors.empty());
}

TEST_F(Undo, ABatchAsOneGroupInReverseOrder) {
    const Names before{u"1.srt", u"2.sub", u"2.idx", u"3.srt", u"a.avi", u"b.avi", u"c.avi"};
    app::Window& w = open(before);
    tickonce();
    w.batchrename();
    ASSERT_EQ(onDisk(), (Names{u"a.avi", u"a.srt", u"b.avi", u"b.idx", u"b.sub", u"c.avi", u"c.srt"}));
    ASSERT_EQ(w.undolist().size(), 1u);
    EXPECT_EQ(w.undolist()[0].size(), 4u);
    view_.renames.clear();

    w.undo();
    ASSERT_EQ(view_.confirms.size(), 1u);
    // The first two files by name, and how many more.
    EXPECT_EQ(view_.confirms[0],
              u"Вернуть прежние имена 4 файлам?\n" + films() + u"\na.srt → 1.srt\nb.sub → 2.sub\nи ещё 2");
    EXPECT_EQ(onDisk(), sorted(before));
    for (const auto& name : before)
        EXPECT_EQ(readfile(pathof(name)), utf8(name));
    EXPECT_EQ(w.subtitles().items, (Names{u"1.srt", u"2.sub", u"3.srt"}));
    EXPECT_TRUE(w.undolist().empty());
    EXPECT_TRUE(view_.renames.empty());  // an undo is no rename of the commands
}

TEST_F(Undo, ABatchThatStoppedAtAnErrorGivesBackWhatItDid) {
    app::Window& w = open({u"a.avi", u"b.avi", u"c.avi", u"1.srt", u"2.srt", u"3.srt"});
    writefile("b.srt", "in the way");
    tickonce();
    w.batchrename();
    ASSERT_EQ(view_.errors.size(), 1u);
    ASSERT_EQ(w.undolist().size(), 1u);
    EXPECT_EQ(w.undolist()[0], (std::vector<app::DoneRename>{{films(), u"1.srt", u"a.srt"}}));
    w.undo();
    EXPECT_EQ(view_.confirms, Names{u"Вернуть прежнее имя 1 файлу?\n" + films() + u"\na.srt → 1.srt"});
    EXPECT_EQ(onDisk(), (Names{u"1.srt", u"2.srt", u"3.srt", u"a.avi", u"b.avi", u"b.srt", u"c.avi"}));
    EXPECT_EQ(readfile("b.srt"), "in the way");
    EXPECT_EQ(view_.errors.size(), 1u);
}

TEST_F(Undo, AFileThatCannotGoBackStopsTheUndoThere) {
    struct Case {
        const char* what;
        std::function<void()> block, unblock;
        platform::errorkind kind;
    } cases[] = {
        {"its old name is taken now", [] { writefile("2.sub", "new here"); }, [] { fs::remove("2.sub"); },
         platform::errorkind::exists},
        {"it was moved away", [] { fs::rename("b.sub", "../b.sub"); }, [] { fs::rename("../b.sub", "b.sub"); },
         platform::errorkind::missing},
        // Another file under the new name, the renamed one moved away first
        // so that the stranger cannot be given its inode: it stays put.
        {"another file is under its new name",
         [] {
             fs::rename("b.sub", "../b.sub");
             writefile("b.sub", "a stranger");
         },
         [] {
             EXPECT_EQ(readfile("b.sub"), "a stranger");
             fs::remove("b.sub");
             fs::rename("../b.sub", "b.sub");
         },
         platform::errorkind::notthefile},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WindowOnFolder at;
        app::Window& w = at.open({u"1.srt", u"2.sub", u"2.idx", u"3.srt", u"a.avi", u"b.avi", u"c.avi"});
        tickatfirst(at.view);
        w.batchrename();
        ASSERT_EQ(w.undolist().size(), 1u);
        c.block();

        w.undo();
        // The last two went back; b.sub and the one before it stay in the list.
        EXPECT_TRUE(fs::exists("3.srt") && fs::exists("2.idx") && fs::exists("a.srt"));
        ASSERT_EQ(at.view.failures.size(), 1u);
        EXPECT_EQ(at.view.failures[0].kind, c.kind);
        EXPECT_EQ(at.view.errors[0].find(u"Не удалось вернуть файлу " + infolder(at, u"b.sub") + u" прежнее имя " +
                                         infolder(at, u"2.sub")),
                  0u);
        ASSERT_EQ(w.undolist().size(), 1u);
        const std::u16string films = at.films().u16string();
        EXPECT_EQ(w.undolist()[0], (std::vector<app::DoneRename>{{films, u"1.srt", u"a.srt"},
                                                                  {films, u"2.sub", u"b.sub"}}));
        const auto& subs = w.subtitles().items;  // read anew all the same
        EXPECT_NE(std::find(subs.begin(), subs.end(), u"3.srt"), subs.end());
        if (c.kind == platform::errorkind::exists) {
            EXPECT_EQ(readfile("2.sub"), "new here");  // never replaced
        }

        c.unblock();
        w.undo();
        EXPECT_EQ(onDisk(), (Names{u"1.srt", u"2.idx", u"2.sub", u"3.srt", u"a.avi", u"b.avi", u"c.avi"}));
        EXPECT_EQ(readfile("2.sub"), "2.sub");
        EXPECT_TRUE(w.undolist().empty());
        EXPECT_EQ(at.view.errors.size(), 1u);
    }
}

TEST_F(Undo, AFileBackUnderItsOldNameAlreadyIsPassedOver) {
    // Given back by another undo (of the command-line program's journal, say)
    // or by hand: the same file, known by its identity, is no failure; a
    // new file of its old name is.
    app::Window& w = open({u"1.srt", u"2.srt", u"a.avi", u"b.avi"});
    tickonce();
    w.batchrename();
    ASSERT_EQ(w.undolist().size(), 1u);
    fs::rename("b.srt", "2.srt");
    w.undo();
    EXPECT_TRUE(view_.errors.empty());
    EXPECT_EQ(onDisk(), (Names{u"1.srt", u"2.srt", u"a.avi", u"b.avi"}));
    EXPECT_TRUE(w.undolist().empty());

    tickonce();
    w.batchrename();
    // An inode number freed may come back for the new file; only a birth
    // time tells them apart.
    if (platform::fileid(u"b.srt").birth == 0)
        GTEST_SKIP() << "a file system that keeps no birth time";
    fs::remove("b.srt");
    writefile("2.srt", "someone else's");
    w.undo();
    ASSERT_EQ(view_.errors.size(), 1u);
    EXPECT_EQ(readfile("2.srt"), "someone else's");
}

// Where case does not count, "y.idx" finds y.IDX: the undo must give it
// back under its own name, case and all.
TEST_F(Undo, AnIndexFileInAnotherCaseGoesBackUnderItsVeryName) {
    app::Window& w = open({u"A.avi", u"y.sub", u"y.IDX"});
    w.dorename();
    ASSERT_EQ(w.undolist().size(), 1u);
    EXPECT_EQ(w.undolist()[0], (std::vector<app::DoneRename>{{films(), u"y.sub", u"A.sub"},
                                                              {films(), u"y.IDX", u"A.idx"}}));
    w.undo();
    EXPECT_EQ(onDisk(), (Names{u"A.avi", u"y.IDX", u"y.sub"}));
}

TEST_F(Undo, TwoUndosInARowGoTwoGroupsBack) {
    app::Window& w = open({u"a.avi", u"b.avi", u"1.srt", u"2.srt"});
    w.dorename();  // 1.srt -> a.srt
    w.dorename();  // 2.srt -> b.srt
    ASSERT_EQ(w.undolist().size(), 2u);
    w.undo();
    EXPECT_EQ(onDisk(), (Names{u"2.srt", u"a.avi", u"a.srt", u"b.avi"}));
    w.undo();
    EXPECT_EQ(onDisk(), (Names{u"1.srt", u"2.srt", u"a.avi", u"b.avi"}));
    EXPECT_EQ(view_.confirms.size(), 2u);
    // With nothing left, nothing is asked.
    w.undo();
    EXPECT_EQ(view_.confirms.size(), 2u);
}

TEST_F(Undo, NoKeepsEverything) {
    app::Window& w = open({u"a.avi", u"1.srt"});
    w.dorename();
    view_.answers = {false};
    w.undo();
    EXPECT_EQ(view_.confirms.size(), 1u);
    EXPECT_EQ(onDisk(), (Names{u"a.avi", u"a.srt"}));
    EXPECT_EQ(w.undolist().size(), 1u);
}

TEST_F(Undo, AfterChangingFolderItActsWhereTheRenamesWere) {
    app::Window& w = open({u"a.avi", u"1.srt"});
    w.dorename();
    w.changefolder((dir_.path() / "other").u16string());
    ASSERT_EQ(w.films().items, Names{u"film.mkv"});
    w.undo();
    EXPECT_EQ(onDisk(dir_.path() / "films"), (Names{u"1.srt", u"a.avi"}));
    // The current folder stays as it is, and so do its lists.
    EXPECT_EQ(fs::current_path(), dir_.path() / "other");
    EXPECT_EQ(w.films().items, Names{u"film.mkv"});
    EXPECT_EQ(onDisk(), Names{u"film.mkv"});
}

TEST_F(Undo, NamesThatAreNotPlainText) {
    // A tab, quotes and a Cyrillic name, named back by full path; Windows
    // takes none of the first two.
    Names subs;
    for (std::u16string name : {u"tab\there.srt", u"\"quoted\".srt", u"Амели.srt"})
        if (platform::checkname(name) == platform::success)
            subs.push_back(name);
    app::Window& w = open({u"a.avi", u"b.avi", u"c.avi"});
    touch(subs);
    w.readdir(app::Sender::button4);
    tickonce();
    w.batchrename();
    ASSERT_EQ(w.undolist().size(), 1u);
    ASSERT_EQ(w.undolist()[0].size(), subs.size());
    w.undo();
    Names after = subs;
    after.insert(after.end(), {u"a.avi", u"b.avi", u"c.avi"});
    EXPECT_EQ(onDisk(), sorted(after));
}

// The question names the files marked, so that a name cannot add a line of
// its own or turn the text around it; the undo renames the real names.
TEST_F(Undo, TheQuestionShowsHostileNamesMarked) {
    app::Window& w = open({u"a.avi", u"b.avi", u"x\u202Etrs.srt", u"y\u2066.srt"});
    tickonce();
    w.batchrename();
    ASSERT_EQ(w.undolist().size(), 1u);
    w.undo();
    ASSERT_EQ(view_.confirms.size(), 1u);
    EXPECT_EQ(view_.confirms[0], u"Вернуть прежние имена 2 файлам?\n" + app::shown(films()) +
                                     u"\na.srt → x\\u202etrs.srt\nb.srt → y\\u2066.srt");
    EXPECT_EQ(onDisk(), (Names{u"a.avi", u"b.avi", u"x\u202Etrs.srt", u"y\u2066.srt"}));
}

TEST(Drop, TheFirstPathAFolderOrAFilesFolder) {
    struct Case {
        const char* what;
        Names paths;  // from the top of the case's own folder, "films" the one listed
        bool enters;
    } cases[] = {
        {"a folder", {u"other"}, true},
        {"a file: its folder", {u"other/film.mkv"}, true},
        {"several: the first", {u"other", u"films"}, true},
        {"nothing", {}, false},
        {"a file in a folder that is gone", {u"films/gone/x.avi"}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WindowOnFolder at;
        fs::create_directory("../other");
        writefile("../other/film.mkv");
        writefile("../other/sub.srt");
        app::Window& w = at.open();
        Names paths;
        for (std::u16string p : c.paths) {
            std::replace(p.begin(), p.end(), u'/', platform::pathseparator());
            paths.push_back(at.folder.u16() + platform::pathseparator() + p);
        }
        w.dropped(paths);
        if (!c.enters) {
            EXPECT_EQ(fs::current_path(), at.films());
            EXPECT_TRUE(at.view.folderlist.empty());
            continue;
        }
        const std::u16string other = (at.folder.path() / "other").u16string();
        EXPECT_EQ(fs::current_path(), at.folder.path() / "other");
        EXPECT_EQ(w.films().items, Names{u"film.mkv"});
        EXPECT_EQ(w.subtitles().items, Names{u"sub.srt"});
        EXPECT_EQ(at.view.foldertextshown, other);
        EXPECT_EQ(at.view.folderlist, Names{other});
    }
}

}  // namespace
