// The start step, the folder box and the folder picker, with a real history.
#include "recordingview.h"
#include "testsupport.h"

#include <gtest/gtest.h>

using namespace testsupport;
using Names = std::vector<std::u16string>;

namespace {

class Folders : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* sub : {"exe", "films", "series", "series/season1", "start"})
            fs::create_directory(sub);
        writefile("films/film.avi");
        writefile("series/ep1.mkv");
        writefile("series/season1/ep2.mkv");
        fs::current_path("start");
    }
    std::u16string path(std::u16string_view sub) const { return (dir_.path() / pathof(sub)).u16string(); }
    fs::path historyfile() const { return dir_.path() / "exe" / "velmora.cnf"; }
    std::string history() const { return readfile(historyfile()); }
    std::u16string firstrecord() const {
        const std::string h = history();
        return h.empty() ? u"" : fs::path(h.substr(1, static_cast<unsigned char>(h[0]))).u16string();
    }
    void remember(const Names& folders) { writehistory(historyfile(), folders); }
    app::Window& open(std::u16string arg = u"") {
        window_.setstart(std::move(arg), dir_.u16() + u"/exe/");
        window_.readdir(app::Sender::form);
        return window_;
    }
    // Types `text` into an emptied box one character at a time, each over
    // the completed rest that the one before may have selected.
    void type(app::Window& w, std::u16string_view text) {
        std::u16string typed;
        w.folderedited(typed, false);
        for (const char16_t c : text)
            w.folderedited(typed += c, true);
    }

    TempFolder dir_;
    RecordingView view_;
    app::Window window_{view_};
};

// The window shows itself before its start; whatever the user does first
// runs the start, on the remembered folder, and then acts on its lists.
TEST_F(Folders, AnActBeforeTheStartRunsTheStartFirst) {
    remember({path(u"series")});
    writefile(dir_.path() / "series" / "rus.srt");
    const struct Case {
        const char* what;
        void (*act)(app::Window&);
    } cases[] = {
        {"refresh", [](app::Window& w) { w.readdir(app::Sender::button4); }},
        {"the selected pair", [](app::Window& w) { w.dorename(); }},
        {"all pairs", [](app::Window& w) { w.batchrename(); }},
        {"a selection", [](app::Window& w) { w.select(app::Side::films, 0); }},
        {"the episode view", [](app::Window& w) { w.byepisode(); }},
        {"an option", [](app::Window& w) { w.toggle(&core::RenameRules::subfolders); }},
        {"undo", [](app::Window& w) { w.undo(); }},
        {"an edit of the folder box", [](app::Window& w) { w.folderedited(u"x", true); }},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        fs::current_path(dir_.path() / "start");
        RecordingView view;
        view.answers = {false};
        app::Window w(view);
        w.setstart(u"", dir_.u16() + u"/exe/");
        w.shown();
        EXPECT_TRUE(w.startwaits());
        EXPECT_TRUE(view.films.empty());
        k.act(w);
        EXPECT_FALSE(w.startwaits());
        EXPECT_EQ(view.label, u"[" + path(u"series") + u"]");
        // The episode view leaves out what carries no episode.
        if (std::string_view(k.what) != "the episode view") {
            EXPECT_EQ(view.films, Names{u"ep1.mkv"});
        }
        // The question, when one was asked, named the start folder's pair.
        for (const app::Question& q : view.questions)
            EXPECT_EQ(q.label1, u"rus.srt");
        w.startnow();  // the front end's own start comes too late: nothing more
        EXPECT_EQ(view.label, u"[" + path(u"series") + u"]");
    }
    EXPECT_TRUE(fs::exists(dir_.path() / "series" / "rus.srt"));
}

TEST_F(Folders, StartsInTheFirstRememberedFolderThatExists) {
    remember({path(u"gone"), path(u"series"), path(u"films")});
    app::Window& w = open();
    EXPECT_EQ(w.folderbox().text, path(u"series"));
    EXPECT_EQ(w.folderbox().entries, (Names{path(u"series"), path(u"films")}));
    EXPECT_EQ(view_.folderlist, w.folderbox().entries);
    EXPECT_EQ(view_.foldertextshown, path(u"series"));
    EXPECT_EQ(w.films().items, Names{u"ep1.mkv"});
    EXPECT_EQ(view_.label, u"[" + path(u"series") + u"]");
    EXPECT_EQ(w.folderlabel(), view_.label);
}

TEST_F(Folders, StartsInTheArgumentsFolderAndRemembersItAsTyped) {
    remember({path(u"series")});
    app::Window& w = open(u"../films");
    EXPECT_EQ(w.films().items, Names{u"film.avi"});
    // The box names the folder listed, in full.
    EXPECT_EQ(w.folderbox().text, path(u"films"));
    EXPECT_EQ(view_.foldertextshown, path(u"films"));
    EXPECT_EQ(firstrecord(), u"../films");
    // The remembered folders are offered, the argument as it was typed first;
    // the text is none of them.
    EXPECT_EQ(w.folderbox().entries, (Names{u"../films", path(u"series")}));
    EXPECT_EQ(view_.folderlist, w.folderbox().entries);
    EXPECT_EQ(w.folderbox().selected, -1);
}

TEST_F(Folders, AnArgumentGivenInFullIsTheSelectedEntry) {
    remember({path(u"series")});
    app::Window& w = open(path(u"films"));
    EXPECT_EQ(w.folderbox().entries, (Names{path(u"films"), path(u"series")}));
    EXPECT_EQ(w.folderbox().selected, 0);
    EXPECT_EQ(w.folderbox().text, path(u"films"));
}

TEST_F(Folders, ListOnlyLeavesTheStartStepOut) {
    // An argument and a history, either of which the start step would go to.
    remember({path(u"series")});
    const std::string before = history();
    writefile("x.srt");
    window_.setstart(u"../films", dir_.u16() + u"/exe/");
    window_.listonly();
    EXPECT_EQ(fs::current_path(), dir_.path() / "start");
    EXPECT_EQ(window_.subtitles().items, Names{u"x.srt"});
    EXPECT_EQ(view_.label, u"[" + path(u"start") + u"]");
    EXPECT_TRUE(window_.folderbox().text.empty());
    EXPECT_TRUE(window_.folderbox().entries.empty());
    EXPECT_EQ(history(), before);
}

TEST_F(Folders, WithoutAHistoryTheBoxShowsTheFolderListed) {
    app::Window& w = open();
    EXPECT_EQ(w.folderbox().text, path(u"start"));
    EXPECT_EQ(view_.foldertextshown, path(u"start"));
    EXPECT_EQ(fs::current_path(), dir_.path() / "start");
    EXPECT_FALSE(fs::exists(historyfile()));
}

TEST_F(Folders, TypingMovesToEachFolderOnTheWay) {
    app::Window& w = open();
    type(w, u"..");  // up at once
    EXPECT_EQ(fs::current_path(), dir_.path());
    w.folderedited(u"../", true);  // counts from there: up once more
    EXPECT_EQ(fs::current_path(), dir_.path().parent_path());
    type(w, path(u"series/season1"));
    EXPECT_EQ(fs::current_path(), dir_.path() / "series" / "season1");
    EXPECT_EQ(w.films().items, Names{u"ep2.mkv"});
    EXPECT_EQ(view_.films, w.films().items);
}

TEST_F(Folders, TypingNoFolderChangesNothing) {
    app::Window& w = open();
    const std::u16string label = view_.label;
    type(w, u"no-such-folder");
    EXPECT_EQ(fs::current_path(), dir_.path() / "start");
    EXPECT_EQ(view_.label, label);
}

TEST_F(Folders, AFolderThatIsThereButTooLongToEnterIsSaidOnce) {
    if (platform::pathseparator() != u'/')
        GTEST_SKIP() << "a POSIX path";
    app::Window& w = open();
    // Deeper than the system takes in one path, made a level at a time, and
    // taken down the same way.
    const std::string step(200, 'd');
    struct Deep {
        const fs::path top;
        const std::string& step;
        int levels = 0;
        ~Deep() {
            std::error_code ignored;
            fs::current_path(top, ignored);
            for (int k = 0; k < levels; ++k)
                fs::current_path(step, ignored);
            for (; levels > 0; --levels) {
                fs::current_path("..", ignored);
                fs::remove(step, ignored);
            }
            fs::current_path(top, ignored);
        }
    } made{dir_.path(), step};
    fs::current_path(dir_.path());
    std::u16string deep = dir_.u16();
    for (; made.levels < 24; ++made.levels) {
        fs::create_directory(step);
        fs::current_path(step);
        deep += u"/" + std::u16string(step.begin(), step.end());
    }
    ASSERT_GT(deep.size(), 4096u);
    fs::current_path(dir_.path() / "start");
    w.folderedited(deep, false);
    w.folderedited(deep + u"/", true);
    w.folderedited(deep + u"/no-such", true);
    ASSERT_EQ(view_.errors.size(), 1u);
    EXPECT_EQ(view_.errors[0], u"Не удалось перейти в каталог " + deep + u". Слишком длинное имя или путь.");
    EXPECT_EQ(fs::current_path(), dir_.path() / "start");
    // Said again only after the box has entered a folder.
    w.folderedited(path(u"films"), false);
    w.folderedited(deep, false);
    EXPECT_EQ(view_.errors.size(), 2u);
}

TEST_F(Folders, TypingCompletesFromTheList) {
    remember({path(u"films"), path(u"series")});
    app::Window& w = open();
    ASSERT_EQ(w.folderbox().selected, 0);
    const std::u16string typed = path(u"SE");  // case is ignored
    type(w, typed);
    ASSERT_FALSE(view_.completions.empty());
    const auto& c = view_.completions.back();
    EXPECT_EQ(c.entry, 1);
    EXPECT_EQ(c.text, path(u"series"));
    EXPECT_EQ(c.selstart, typed.size());
    EXPECT_EQ(w.folderbox().selected, 1);
    EXPECT_EQ(w.films().items, Names{u"ep1.mkv"});  // the completion is a change

    // Deleting, pasting or typing in the middle completes nothing.
    const std::size_t before = view_.completions.size();
    w.folderedited(path(u"se"), false);
    w.folderedited(path(u"f"), false);
    EXPECT_EQ(view_.completions.size(), before);
    EXPECT_EQ(w.folderbox().text, path(u"f"));
}

// Typing on over the completed rest keeps completing to the entry that is
// selected already: that is no change, and the folder is not read again.
TEST_F(Folders, CompletingToTheSelectedEntryReadsNothingAgain) {
    remember({path(u"films"), path(u"series")});
    app::Window& w = open();
    std::u16string typed = path(u"s");
    w.folderedited(u"", false);
    w.folderedited(typed, true);  // completes to series: a change
    ASSERT_EQ(w.films().items, Names{u"ep1.mkv"});
    writefile("ep3.mkv");
    for (const char16_t c : std::u16string_view(u"eri"))
        w.folderedited(typed += c, true);
    EXPECT_EQ(view_.completions.back().entry, 1);
    EXPECT_EQ(w.films().items, Names{u"ep1.mkv"});
    EXPECT_EQ(view_.films, w.films().items);
}

// A change notice whose text is the box's text already (Ctrl+A in the box,
// as some systems report it) is no edit: ".." is not climbed twice.
TEST_F(Folders, ANoticeWithTheSameTextChangesNothing) {
    app::Window& w = open();
    type(w, u"..");
    ASSERT_EQ(fs::current_path(), dir_.path());
    w.folderedited(u"..", false);
    EXPECT_EQ(fs::current_path(), dir_.path());
}

TEST_F(Folders, PickingFromTheList) {
    remember({path(u"films"), path(u"series")});
    app::Window& w = open();
    EXPECT_EQ(w.films().items, Names{u"film.avi"});
    w.folderpicked(1);
    EXPECT_EQ(w.folderbox().text, path(u"series"));
    EXPECT_EQ(w.films().items, Names{u"ep1.mkv"});
    w.folderpicked(5);  // no such entry
    EXPECT_EQ(w.films().items, Names{u"ep1.mkv"});
}

TEST_F(Folders, ThePickerAddsANewFolder) {
    remember({path(u"series")});
    app::Window& w = open();
    view_.picked = path(u"films");
    w.chdirr();
    EXPECT_EQ(w.films().items, Names{u"film.avi"});
    EXPECT_EQ(w.folderbox().text, path(u"films"));
    EXPECT_EQ(w.folderbox().entries, (Names{path(u"series"), path(u"films")}));
    EXPECT_EQ(view_.folderlist, w.folderbox().entries);
    EXPECT_EQ(firstrecord(), path(u"films"));
    EXPECT_EQ(history().size(), 512u);
}

TEST_F(Folders, ThePickerWithAKnownFolderLeavesTheHistory) {
    remember({path(u"series"), path(u"films")});
    app::Window& w = open();
    const std::string before = history();
    view_.picked = path(u"films");
    w.chdirr();
    EXPECT_EQ(w.films().items, Names{u"film.avi"});
    EXPECT_EQ(w.folderbox().entries.size(), 2u);
    EXPECT_EQ(history(), before);
}

TEST_F(Folders, ThePickerCancelledOrItsFolderGoneChangesNothing) {
    remember({path(u"series")});
    app::Window& w = open();
    const std::string before = history();
    for (const auto& chosen : {std::optional<std::u16string>(), std::optional<std::u16string>(u""),
                               std::optional<std::u16string>(path(u"gone"))}) {
        view_.picked = chosen;
        w.chdirr();
        EXPECT_EQ(w.folderbox().text, path(u"series"));
        EXPECT_EQ(w.folderbox().entries.size(), 1u);
        EXPECT_EQ(w.films().items, Names{u"ep1.mkv"});
        EXPECT_EQ(history(), before);
    }
    EXPECT_EQ(view_.picks, 3);
}

TEST_F(Folders, ThePickerTransliteratesOnTheCyrillicCodePage) {
    if (!usecodepage(1251))
        GTEST_SKIP() << "the code page is not 1251 here";
    fs::create_directory(dir_.path() / pathof(u"Amélie"));
    writefile(dir_.path() / pathof(u"Amélie") / "amelie.avi");
    app::Window& w = open();
    view_.picked = path(u"Amélie");
    w.chdirr();
    EXPECT_EQ(w.films().items, Names{u"amelie.avi"});
    EXPECT_EQ(w.folderbox().text, path(u"Amelie"));
    EXPECT_EQ(firstrecord(), path(u"Amelie"));
    restorecodepage();
}

}  // namespace
