// The season and episode read from real-world release names, and the names
// that must give none.
#include "core/episode.h"
#include "testsupport.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

using core::Episode;
using core::episodeof;
using testsupport::utf8;

namespace {

constexpr std::optional<Episode> none;
constexpr Episode ep(int season, int first, int last = 0) { return {season, first, last ? last : first}; }

}  // namespace

TEST(Episode, RealWorldNames) {
    struct Case {
        const char16_t* name;
        std::optional<Episode> reading;
    } cases[] = {
        // Release-group styles.
        {u"The.Expanse.S01E02.1080p.BluRay.x264-ROVERS.mkv", ep(1, 2)},
        {u"the.expanse.s01e10.720p.hdtv.x264-killers.mkv", ep(1, 10)},
        {u"Expanse.1x2.srt", ep(1, 2)},
        {u"Expanse.1x10.srt", ep(1, 10)},
        {u"Expanse.1x02.srt", ep(1, 2)},
        {u"Breaking Bad s1e2.avi", ep(1, 2)},
        {u"Friends.S01.E02.DVDRip.XviD.avi", ep(1, 2)},
        {u"Friends - S01 - E02 - The One with the Sonogram.mkv", ep(1, 2)},
        {u"Lost.S6.Ep5.mkv", ep(6, 5)},
        {u"Lost.s06ep05.mkv", ep(6, 5)},
        {u"[HorribleSubs] Show [05x07] [720p].mkv", ep(5, 7)},
        {u"Doctor Who (Season 9 Episode 15).srt", ep(9, 15)},
        {u"Doctor.Who.Season.9.Episode.15.srt", ep(9, 15)},
        {u"Show_S02E03_WEB-DL_H.265_DD5.1_AAC2.0-GRP.mkv", ep(2, 3)},
        {u"Show.S02E03.2160p.4K.HEVC.10bit.E-AC3.mkv", ep(2, 3)},
        {u"Show.S03E100.mkv", ep(3, 100)},
        {u"Show.3x100.mkv", none},  // two digits at most after the x, or a codec would be one
        // Cyrillic titles and language tags.
        {u"Мастер и Маргарита.S01E03.rus.srt", ep(1, 3)},
        {u"Ликвидация.s01e07.eng.srt", ep(1, 7)},
        {u"Ликвидация 1 сезон 7 серия.avi", ep(1, 7)},
        {u"Ликвидация. Сезон 1, серия 7.avi", ep(1, 7)},
        {u"СЕЗОН 2 СЕРИЯ 10.mkv", ep(2, 10)},
        {u"Show.S01E03.Rus.Eng.Subs.srt", ep(1, 3)},
        // Years and resolutions in titles are no episode numbers.
        {u"1917.2019.1080p.BluRay.mkv", none},
        {u"Blade.Runner.2049.S01E02.mkv", ep(1, 2)},
        {u"The.Day.of.the.Jackal.1973.2x04.srt", ep(2, 4)},
        {u"Film.1920x1080.mkv", none},
        {u"Film.720p.x264.mkv", none},
        {u"Film.DD5.1x264.mkv", none},
        // Double episodes.
        {u"Show.S01E01E02.mkv", ep(1, 1, 2)},
        {u"Show.S01E01-E02.mkv", ep(1, 1, 2)},
        {u"Show.S01E01-02.720p.mkv", ep(1, 1, 2)},
        {u"Show.1x01-1x02.srt", ep(1, 1, 2)},
        {u"Show.S01E02E01.mkv", none},  // not a run of episodes
        // Specials: with a number they pair, without one they do not.
        {u"Show.S00E01.Pilot.mkv", ep(0, 1)},
        {u"Show.Special.Christmas.mkv", none},
        {u"Show.Making.Of.mkv", none},
        // Bare numbers, a season or an episode alone.
        {u"Show.117.mkv", none},
        {u"Show.0106.srt", none},
        {u"Show - 05.mkv", none},
        {u"Show.Episode.5.mkv", none},
        {u"Show.S01.Extras.mkv", none},
        {u"Show.S2019E01.mkv", none},  // no season of four digits
        // Two readings that disagree; the same one twice.
        {u"Show.S01E02.1x03.srt", none},
        {u"Show.S01E02 (1x02).srt", ep(1, 2)},
        {u"ShowS01E02.mkv", none},  // glued to the title
        {u"S.W.A.T.S01E02.mkv", ep(1, 2)},
        {u"Ocean's 11 Ep 3.mkv", none},
        // The extension is no part of it.
        {u"Show.S01E02.srt", ep(1, 2)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(utf8(c.name));
        const auto got = episodeof(c.name);
        EXPECT_EQ(got.has_value(), c.reading.has_value());
        if (got && c.reading) {
            EXPECT_EQ(got->season, c.reading->season);
            EXPECT_EQ(got->first, c.reading->first);
            EXPECT_EQ(got->last, c.reading->last);
        }
    }
}

// Numbers without a season: the run of digits in which a side's names differ.
TEST(Episode, NumberedWithoutSeason) {
    struct Case {
        const char* what;
        std::vector<std::u16string_view> names;
        std::vector<std::optional<Episode>> numbers;
    };
    constexpr auto n = [](int k) { return std::optional<Episode>(Episode{core::noseason, k, k}); };
    const Case cases[] = {
        {"a fansub season with checksums",
         {u"[Group] Title - 05 [1080p][A1B2C3D4].mkv", u"[Group] Title - 06 [1080p][0F9E8D7C].mkv",
          u"[Group] Title - 12 [1080p][DEADBEEF].mkv"},
         {n(5), n(6), n(12)}},
        {"subtitles named shorter", {u"Title - 05.ass", u"Title - 06.ass"}, {n(5), n(6)}},
        {"a name alone of its kind", {u"Title - 05.ass", u"Other - 06.ass"}, {none, none}},
        {"only the resolution differs", {u"Title [720p].mkv", u"Title [1080p].mkv"}, {none, none}},
        {"only the year differs", {u"Film 1999.mkv", u"Film 2004.mkv"}, {none, none}},
        {"only the codec differs", {u"Title x264.mkv", u"Title x265.mkv"}, {none, none}},
        {"two runs differ", {u"Title - 05 v1.mkv", u"Title - 06 v2.mkv"}, {none, none}},
        {"the same number twice is no season", {u"Title - 05.ass", u"title - 05.ASS"}, {none, none}},
        {"a season form is read by episodeof, not here", {u"Show.S01E05.mkv", u"Show.S01E06.mkv"}, {none, none}},
        {"a decoy among the season",
         {u"Title - 01.mkv", u"Title - 02.mkv", u"Title - NCOP.mkv", u"Trailer 2.mkv"},
         {n(1), n(2), none, none}},
        {"a number with a decimal part is no episode", {u"Title 5.1.mkv", u"Title 5.2.mkv"}, {none, none}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(core::numberedepisodes(c.names), c.numbers);
    }
}

// Where the form stands, for showing it: its words and what lies between
// them, the first form when there are two.
TEST(Episode, WhereTheFormStands) {
    struct Case {
        std::u16string text;
        std::optional<std::u16string> form;
    } cases[] = {
        {u"Show.S01E02.720p.mkv", u"S01E02"},
        {u"show.1x10.srt ?", u"1x10"},
        {u"Show (Season 9 Episode 15) HD.avi", u"Season 9 Episode 15"},
        {u"Сериал 1 сезон 2 серия.avi", u"1 сезон 2 серия"},
        {u"Show.S01E01-E02.mkv", u"S01E01-E02"},
        {u"Show.S01E02.1x03.srt", u"S01E02"},
        {u"Film.2009.1080p.mkv", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(utf8(c.text));
        const auto place = core::episodeplace(c.text);
        ASSERT_EQ(place.has_value(), c.form.has_value());
        if (place) {
            EXPECT_EQ(c.text.substr(place->at, place->size), *c.form);
        }
    }
}
