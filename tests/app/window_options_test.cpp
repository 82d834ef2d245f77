// The window's commands with --keep-language and --subfolders on real
// folders: what the lists show, what is asked, what is renamed, and the undo
// that gives it all back.
#include "core/listing.h"
#include "testsupport.h"
#include "windowfixture.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace testsupport;
using Names = std::vector<std::u16string>;

namespace {

// Every file and folder below the current one, folders ending in "/".
Names tree() {
    // Names are kept in code unit order because directory iteration gives no fixed one. Two calls
    // can then be compared directly, and undo is checked that way.
    Names names;
    for (const auto& e : fs::recursive_directory_iterator(".")) {
        // The generic form has "/" between folders on Windows too, so the names match tables
        // written like Subs/Alpha/.
        std::u16string name = e.path().lexically_relative(".").generic_u16string();
        if (e.is_directory())
            name += u"/";
        names.push_back(name);
    }
    std::sort(names.begin(), names.end());
    return names;
}

// Takes its argument by value, so the caller's table stays as written. An expected list can then
// stand in reading order and still be compared with tree(), which uses the same sort: capitals
// come before small letters.
Names sorted(Names names) {
    std::sort(names.begin(), names.end());
    return names;
}

// Creates the folders a name needs first, because writing a file doesn't create them. A folder
// that is already there is no error, so two files may share Subs/.
void make(const Names& files) {
    for (const auto& f : files) {
        const fs::path p = pathof(f);
        if (p.has_parent_path())
            fs::create_directories(p.parent_path());
        writefile(p, utf8(f));  // each its own content, to tell them apart
    }
}

// The window listing these files and folders with these options.
app::Window& openwith(WindowOnFolder& at, const Names& files, const core::RenameRules& options) {
    // The files and the options must both be in place before open(), since the tests read the
    // lists straight from the window it returns.
    make(files);
    at.window.setrules(options);
    return at.open();
}

class Options : public ::testing::Test {
protected:
    app::Window& open(const Names& files, const core::RenameRules& options) { return openwith(at_, files, options); }

    // Declared before the two references, because members are initialised in this order and both
    // refer to parts of it.
    WindowOnFolder at_;
    RecordingView& view_ = at_.view;
    app::Window& window_ = at_.window;
};

}  // namespace

// Runs the same round for each row: list, rename all pairs with every question answered yes,
// compare the folder, undo, compare again. A row has a WindowOnFolder of its own, so files left by
// one row can't turn up in the next one's lists.
TEST_F(Options, FoldersRenamedInOrderAndUndone) {
    // Three option sets that differ in these two flags and leave the other fields at their
    // defaults. The direction is filled in later from the row.
    const core::RenameRules keep{.keeplanguage = true}, folders{.subfolders = true},
        both{.keeplanguage = true, .subfolders = true};
    struct Case {
        const char* what;
        core::RenameRules options;
        core::Direction dir;
        Names files;
        Names films, subtitles;  // as listed
        Names after;             // the folder after all pairs in order
        // Compared with label3, the line holding the new names. Its length is also the number of
        // questions, so a group of two files has to be asked about once.
        Names questions;         // each question's second line
    };
    // In the first row alpha.2009.rus.srt loses the base alpha.2009, takes Alpha.2009.1080p from
    // the film and keeps .rus, which gives Alpha.2009.1080p.rus.srt. Two tags in a row,
    // .ru.forced, are both kept. Gamma.mkv and Gamma.rus.srt already belong together, so they're
    // in neither list and keep their names. In the Subs rows a renamed file moves up beside its
    // film, the emptied Subs/Alpha/ stays, and Extras/c.srt isn't listed at all.
    const Case cases[] = {
        {"a film per group, each member keeping its tag", keep, core::Direction::subsasfilm,
         {u"Alpha.2009.1080p.mkv", u"Beta.2010.720p.mkv", u"alpha.2009.rus.srt", u"alpha.2009.eng.srt",
          u"beta.2010.ru.forced.srt", u"Gamma.mkv", u"Gamma.rus.srt"},
         {u"Alpha.2009.1080p.mkv", u"Beta.2010.720p.mkv"},
         {u"alpha.2009.eng.srt + alpha.2009.rus.srt", u"beta.2010.ru.forced.srt"},
         {u"Alpha.2009.1080p.eng.srt", u"Alpha.2009.1080p.mkv", u"Alpha.2009.1080p.rus.srt",
          u"Beta.2010.720p.mkv", u"Beta.2010.720p.ru.forced.srt", u"Gamma.mkv", u"Gamma.rus.srt"},
         {u"Alpha.2009.1080p.eng.srt + Alpha.2009.1080p.rus.srt ?", u"Beta.2010.720p.ru.forced.srt ?"},
},
        {".sub and .idx with the same tag; a decoy idx stays", keep, core::Direction::subsasfilm,
         {u"Alpha.mkv", u"x.rus.sub", u"x.rus.idx", u"x.idx"},
         {u"Alpha.mkv"},
         {u"x.rus.sub"},
         {u"Alpha.mkv", u"Alpha.rus.idx", u"Alpha.rus.sub", u"x.idx"},
         {u"Alpha.rus.sub и Alpha.rus.idx ?"},
},
        {"the film takes the base without the tag", keep, core::Direction::filmassubs,
         {u"Alpha.2009.1080p.mkv", u"alpha.2009.rus.srt", u"alpha.2009.eng.srt"},
         {u"Alpha.2009.1080p.mkv"},
         {u"alpha.2009.eng.srt + alpha.2009.rus.srt"},
         {u"alpha.2009.eng.srt", u"alpha.2009.mkv", u"alpha.2009.rus.srt"},
         {u"alpha.2009.mkv ?"},
},
        {"out of the Subs folders beside the films; the rest of them untouched", folders, core::Direction::subsasfilm,
         {u"Alpha.mkv", u"Beta.mkv", u"Subs/Alpha/2_English.srt", u"Subs/beta.srt", u"Subs/readme.txt.nfo",
          u"Extras/c.srt"},
         {u"Alpha.mkv", u"Beta.mkv"},
         {u"Subs/Alpha/2_English.srt", u"Subs/beta.srt"},
         {u"Alpha.mkv", u"Alpha.srt", u"Beta.mkv", u"Beta.srt", u"Extras/", u"Extras/c.srt", u"Subs/", u"Subs/Alpha/",
          u"Subs/readme.txt.nfo"},
         {u"Alpha.srt ?", u"Beta.srt ?"},
},
        {"both: a tagged .sub with its .idx out of a film's folder", both, core::Direction::subsasfilm,
         {u"Alpha.mkv", u"Subs/Alpha/x.rus.sub", u"Subs/Alpha/x.rus.idx"},
         {u"Alpha.mkv"},
         {u"Subs/Alpha/x.rus.sub"},
         {u"Alpha.mkv", u"Alpha.rus.idx", u"Alpha.rus.sub", u"Subs/", u"Subs/Alpha/"},
         {u"Alpha.rus.sub и Alpha.rus.idx ?"},
},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        WindowOnFolder at;
        // A copy, since the rows share the option sets and the direction differs between rows.
        core::RenameRules rules = c.options;
        rules.direction = c.dir;
        app::Window& w = openwith(at, c.files, rules);
        // Taken before the run, as the state that undo has to bring back, folders included.
        const Names before = tree();
        EXPECT_EQ(w.films().items, c.films);
        EXPECT_EQ(w.subtitles().items, c.subtitles);
        w.batchrename();
        Names asked;
        for (const auto& q : at.view.questions)
            asked.push_back(q.label3);
        EXPECT_TRUE(at.view.errors.empty());
        // Compares the whole tree, so a file renamed by mistake or a folder removed along the way
        // fails here as well.
        EXPECT_EQ(tree(), sorted(c.after));
        EXPECT_EQ(asked, c.questions);
        // Ctrl+Z gives every file back where it was, the Subs folders' too.
        w.undo();
        EXPECT_EQ(tree(), before);
    }
}

// A group is asked about as one but renamed file by file, so it can end half done. This follows
// such a group through the failure, the lists after it and the undo.
TEST_F(Options, AGroupStopsAtATakenNameAndWhatWasDoneGoesBack) {
    app::Window& w = open({u"Alpha.mkv", u"a.eng.srt", u"a.rus.srt"}, {.keeplanguage = true});
    // The second member's name is taken once the folder is read.
    writefile("Alpha.rus.srt", "someone else's");
    ASSERT_EQ(w.subtitles().items, (Names{u"a.eng.srt + a.rus.srt"}));
    w.dorename();
    ASSERT_EQ(view_.questions.size(), 1u);
    EXPECT_EQ(view_.questions[0].label1, u"a.eng.srt + a.rus.srt");
    EXPECT_EQ(view_.questions[0].label3, u"Alpha.eng.srt + Alpha.rus.srt ?");
    ASSERT_EQ(view_.errors.size(), 1u);
    // The message names the one file that failed and not the group, since a.eng.srt has already
    // gone through by then.
    EXPECT_EQ(view_.errors[0], u"Не удалось переименовать a.rus.srt. Файл с таким именем (Alpha.rus.srt) уже есть.");
    // The content shows that the file in the way wasn't overwritten.
    EXPECT_EQ(readfile("Alpha.rus.srt"), "someone else's");
    EXPECT_TRUE(fs::exists("Alpha.eng.srt"));
    // The entry keeps only what is still unrenamed, the film stays beside it.
    EXPECT_EQ(w.films().items, (Names{u"Alpha.mkv"}));
    EXPECT_EQ(w.subtitles().items, (Names{u"a.rus.srt"}));
    // The half that succeeded is an undo step like a full rename: a.eng.srt gets its name back
    // although its group ended in an error.
    w.undo();
    EXPECT_TRUE(fs::exists("a.eng.srt"));
    EXPECT_FALSE(fs::exists("Alpha.eng.srt"));
}

// S01E01 and 1x01 are read as the same episode, and a bare 05 is matched with a bare 05. The 1080p
// and the bracketed letters and digits in the film names don't disturb this.
TEST_F(Options, TheEpisodeViewPairsGroupsAndNumbersWithoutSeason) {
    app::Window& w = open({u"Show.S01E01.mkv", u"Show.S01E02.mkv", u"show.1x01.rus.srt", u"show.1x01.eng.srt",
                           u"show.1x02.rus.srt", u"[Grp] Anime - 05 [1080p][A1B2C3D4].mkv",
                           u"[Grp] Anime - 06 [1080p][0A1B2C3D].mkv", u"Anime - 05.ass", u"Anime - 06.ass",
                           u"Anime - NCOP.ass", u"Trailer 2.mkv"},
                          {.keeplanguage = true});
    // Read before the view is switched, so the caption names just the option. After byepisode() it
    // carries the view and the count of files left out too.
    EXPECT_EQ(w.caption(), u"Велмора — метки языков");
    w.byepisode();
    EXPECT_EQ(w.films().items, (Names{u"Show.S01E01.mkv", u"Show.S01E02.mkv", u"[Grp] Anime - 05 [1080p][A1B2C3D4].mkv",
                                      u"[Grp] Anime - 06 [1080p][0A1B2C3D].mkv"}));
    // The subtitles stand in the order of their films and not by name, or the Anime files would
    // come before show.1x01. The batch pairs by place, so this order decides what is renamed to
    // what.
    EXPECT_EQ(w.subtitles().items,
              (Names{u"show.1x01.eng.srt + show.1x01.rus.srt", u"show.1x02.rus.srt", u"Anime - 05.ass", u"Anime - 06.ass"}));
    // Anime - NCOP.ass and Trailer 2.mkv: neither finds a partner by episode.
    EXPECT_EQ(w.leftout(), 2u);
    EXPECT_EQ(w.caption(), u"Велмора — по номерам серий, метки языков; не показано файлов: 2");
    EXPECT_EQ(view_.captions.back(), w.caption());
    // Ticking the box in the first question lets the remaining pairs go without asking.
    view_.whileopen = [](app::Question& q) { q.checkboxticked = true; };
    w.batchrename();
    EXPECT_TRUE(fs::exists("Show.S01E01.eng.srt"));
    EXPECT_TRUE(fs::exists("Show.S01E01.rus.srt"));
    EXPECT_TRUE(fs::exists("Show.S01E02.rus.srt"));
    // This subtitle has no language tag, so it takes the film's name whole, brackets included, and
    // keeps its own .ass.
    EXPECT_TRUE(fs::exists("[Grp] Anime - 05 [1080p][A1B2C3D4].ass"));
    w.undo();
    EXPECT_TRUE(fs::exists("show.1x01.eng.srt"));
    EXPECT_TRUE(fs::exists("Anime - 05.ass"));
}

// With the options off a tag is just part of the name: Film.rus.srt is no partner of Film.mkv, so
// both are listed, and Subs/x.srt isn't looked at. Compare Gamma in the first table, which the
// language option takes off the lists.
TEST_F(Options, OffTheListsAndCaptionAreAsAlways) {
    app::Window& w = open({u"Film.mkv", u"Film.rus.srt", u"Film.eng.srt", u"Subs/x.srt"}, {});
    EXPECT_EQ(w.films().items, (Names{u"Film.mkv"}));
    EXPECT_EQ(w.subtitles().items, (Names{u"Film.eng.srt", u"Film.rus.srt"}));
    EXPECT_TRUE(w.subtitles().groups.empty());
    EXPECT_EQ(w.caption(), u"Велмора");
    // The view hears of a caption when it changes. Opening a folder with default options leaves it
    // as it was, so nothing is recorded.
    EXPECT_TRUE(view_.captions.empty());
}
