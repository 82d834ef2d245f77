// The episode view on real folders: which films and subtitles face each
// other, then the run of all pairs over it and its undo.
#include "core/names.h"
#include "windowfixture.h"
#include "testsupport.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace testsupport;
using Names = std::vector<std::u16string>;

namespace {

// A season whose films and subtitles come from different groups, with
// decoys one episode and one season away, a second season in the same
// folder, and files that must find no partner.
const Names season = {
    u"The.Expanse.S01E01.1080p.BluRay.x264-ROVERS.mkv",
    u"The.Expanse.S01E02.1080p.BluRay.x264-ROVERS.mkv",
    u"The.Expanse.S01E10.1080p.BluRay.x264-ROVERS.mkv",
    u"The.Expanse.S02E03.720p.WEB-DL.H.265.mkv",
    u"The.Expanse.S02E05.720p.WEB-DL.H.265.mkv",  // two films of one episode
    u"The.Expanse.S02E05.REPACK.mp4",
    u"The.Expanse.S02E06.mkv",                     // its subtitle is one season away
    u"The.Expanse.S01E11E12.mkv",                  // a double against a single
    u"The.Expanse.Extras.mkv",
    u"Expanse.1x1.srt",
    u"Expanse.1x2.srt",
    u"Expanse.1x10.srt",
    u"Expanse.1x11.srt",
    u"Expanse.1x9.srt",   // one episode away from 1x10
    u"Expanse.2x3.rus.srt",
    u"Expanse.2x5.srt",
    u"Expanse.3x6.srt",
    u"Expanse.2x4.eng.srt",  // two subtitles of one episode
    u"Expanse.2x4.rus.srt",
    u"The.Expanse.S02E04.mkv",
    u"Expanse.117.srt",
};

class Episodes : public WindowFixture {
};

const Names pairedfilms = {
    u"The.Expanse.S01E01.1080p.BluRay.x264-ROVERS.mkv",
    u"The.Expanse.S01E02.1080p.BluRay.x264-ROVERS.mkv",
    u"The.Expanse.S01E10.1080p.BluRay.x264-ROVERS.mkv",
    u"The.Expanse.S02E03.720p.WEB-DL.H.265.mkv",
};
const Names pairedsubtitles = {u"Expanse.1x1.srt", u"Expanse.1x2.srt", u"Expanse.1x10.srt", u"Expanse.2x3.rus.srt"};

}  // namespace

TEST_F(Episodes, OnlyTheSameSeasonAndEpisodeFaceEachOtherInTheFilmsOrder) {
    app::Window& w = open(season);
    // Without the request the lists are the folder's, sorted by name.
    const Names films = w.films().items, subtitles = w.subtitles().items;
    EXPECT_EQ(subtitles.front(), u"Expanse.117.srt");
    w.byepisode();
    EXPECT_EQ(w.films().items, pairedfilms);
    EXPECT_EQ(w.subtitles().items, pairedsubtitles);
    EXPECT_EQ(w.films().selected, 0);
    EXPECT_EQ(w.subtitles().selected, 0);
    expectShown();
    EXPECT_EQ(onDisk().size(), season.size());  // nothing touched

    // Again on the view changes nothing; a refresh brings the folder back.
    w.byepisode();
    EXPECT_EQ(w.films().items, pairedfilms);
    w.readdir(app::Sender::button4);
    EXPECT_EQ(w.films().items, films);
    EXPECT_EQ(w.subtitles().items, subtitles);
    expectShown();
}

TEST_F(Episodes, PairsThatMatchByNameStayOutOfIt) {
    // S01E01's film and subtitle already share a base name: the listing took
    // them out, and the view only orders what is left.
    app::Window& w = open({u"Show.S01E01.mkv", u"Show.S01E01.srt", u"Show.S01E02.mkv", u"show.1x2.srt",
                           u"show.1x1.srt"});
    w.byepisode();
    EXPECT_EQ(w.films().items, Names{u"Show.S01E02.mkv"});
    EXPECT_EQ(w.subtitles().items, Names{u"show.1x2.srt"});
}

TEST_F(Episodes, NoPairsLeaveBothListsEmpty) {
    app::Window& w = open({u"Film.2019.mkv", u"rus.srt", u"Show.S01E01.mkv", u"Show.1x2.srt"});
    w.byepisode();
    EXPECT_TRUE(w.films().items.empty() && w.subtitles().items.empty());
    EXPECT_EQ(w.films().selected, -1);
    expectShown();
    w.batchrename();
    EXPECT_TRUE(view_.questions.empty());
}

TEST_F(Episodes, TheRunOfAllPairsRenamesEpisodeWithEpisodeAndUndoGivesTheNamesBack) {
    app::Window& w = open(season);
    w.byepisode();
    view_.whileopen = [](app::Question& q) { q.checkboxticked = true; };
    w.batchrename();
    ASSERT_EQ(view_.questions.size(), 1u);
    EXPECT_EQ(view_.questions[0].label1, u"Expanse.1x1.srt");
    EXPECT_EQ(view_.questions[0].label3, u"The.Expanse.S01E01.1080p.BluRay.x264-ROVERS.srt ?");
    for (std::size_t k = 0; k < pairedfilms.size(); ++k) {
        const std::u16string base(core::basename(pairedfilms[k]));
        const std::u16string ext(core::fileext(pairedsubtitles[k]));
        EXPECT_EQ(readfile(pathof(base + ext)), utf8(pairedsubtitles[k]));
        EXPECT_FALSE(fs::exists(pathof(pairedsubtitles[k])));
    }
    EXPECT_TRUE(w.films().items.empty() && w.subtitles().items.empty());
    expectShown();
    // The leftovers were never renamed.
    EXPECT_EQ(readfile("Expanse.1x9.srt"), "Expanse.1x9.srt");
    EXPECT_EQ(readfile("Expanse.3x6.srt"), "Expanse.3x6.srt");

    ASSERT_EQ(w.undolist().size(), 1u);
    w.undo();
    Names all = season;
    std::sort(all.begin(), all.end());
    EXPECT_EQ(onDisk(), all);
    // The undo reads the folder anew: its lists sorted by name again.
    EXPECT_EQ(w.subtitles().items.front(), u"Expanse.117.srt");
    expectShown();
}

TEST_F(Episodes, TheRunStopsAtTheFirstFailureAndKeepsTheRestFacingEachOther) {
    app::Window& w = open(season);
    w.byepisode();
    // Made after the listing, or it would pair with the film by name.
    writefile(pathof(u"The.Expanse.S01E02.1080p.BluRay.x264-ROVERS.srt"), "in the way");
    view_.whileopen = [](app::Question& q) { q.checkboxticked = true; };
    w.batchrename();
    EXPECT_EQ(view_.errors, Names{u"Не удалось переименовать Expanse.1x2.srt. Файл с таким именем (The.Expanse.S01E02.1080p.BluRay.x264-ROVERS.srt) уже есть."});
    EXPECT_TRUE(fs::exists(pathof(u"The.Expanse.S01E01.1080p.BluRay.x264-ROVERS.srt")));
    EXPECT_EQ(readfile("Expanse.1x2.srt"), "Expanse.1x2.srt");
    EXPECT_EQ(w.films().items, Names(pairedfilms.begin() + 1, pairedfilms.end()));
    EXPECT_EQ(w.subtitles().items, Names(pairedsubtitles.begin() + 1, pairedsubtitles.end()));
    expectShown();
}

TEST_F(Episodes, TheFilmTakesTheSubtitlesNameToo) {
    app::Window& w = open({u"Ликвидация.s01e07.avi", u"Ликвидация 1 сезон 8 серия.avi", u"Likvidaciya.1x08.rus.srt",
                           u"Likvidaciya.1x07.rus.srt"});
    w.setdirection(core::Direction::filmassubs);
    w.byepisode();
    EXPECT_EQ(w.films().items, (Names{u"Ликвидация 1 сезон 8 серия.avi", u"Ликвидация.s01e07.avi"}));
    EXPECT_EQ(w.subtitles().items, (Names{u"Likvidaciya.1x08.rus.srt", u"Likvidaciya.1x07.rus.srt"}));
    w.batchrename();
    EXPECT_EQ(onDisk(), (Names{u"Likvidaciya.1x07.rus.avi", u"Likvidaciya.1x07.rus.srt", u"Likvidaciya.1x08.rus.avi",
                               u"Likvidaciya.1x08.rus.srt"}));
    EXPECT_EQ(view_.questions.size(), 2u);  // each asked, the box left unticked
}
