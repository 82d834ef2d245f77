// Names too wide for the question's labels: the question grows for them,
// and only beyond that are they shortened, keeping what must be checked.
#include "app/shorten.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A label `width` units wide, every unit one unit.
auto within(std::size_t width) {
    return [width](std::u16string_view s) { return s.size() <= width; };
}

TEST(ShortenMiddle, KeepsTheStartAndTheExtension) {
    struct Case {
        const char* what;
        std::u16string text;
        std::size_t width;
        std::u16string shown;
    } cases[] = {
        {"fits", u"Film.srt ?", 10, u"Film.srt ?"},
        {"the question's new name", u"Film.2009.1080p.AC3.Rus.Eng.[Tracker].srt ?", 24, u"Film.2009.1…acker].srt ?"},
        {"the old name", u"Film.2009.1080p.AC3.Rus.Eng.[Tracker].srt", 20, u"Film.2009…acker].srt"},
        {"no extension", u"abcdefghijklmnop", 9, u"abcd…mnop"},
        {"only the extension fits", u"abcdefghijklmnop.srt ?", 7, u"….srt ?"},
        {"a dot at the start is no extension", u".abcdefghijkl", 7, u".ab…jkl"},
        {"each line on its own", u"Вернуть?\nabcdefghijklmnop\nshort", 9, u"Вернуть?\nabcd…mnop\nshort"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(app::shortenmiddle(c.text, within(c.width)), c.shown);
    }
}

// A name that carries an episode's marker keeps its start, the marker and
// the extension: what lies after the marker goes first, then what lies
// before it.
TEST(ShortenMiddle, KeepsTheEpisodesMarker) {
    struct Case {
        const char* what;
        std::u16string text;
        std::size_t width;
        std::u16string shown;
    } cases[] = {
        {"S01E02, the tail after it cut", u"The.Expanse.S01E02.Dulcinea.1080p.BluRay.x264-GROUP.mkv ?", 32,
         u"The.Expanse.S01E02.Dulcin….mkv ?"},
        {"S01E02, the start cut too", u"The.Expanse.S01E02.Dulcinea.1080p.BluRay.x264-GROUP.mkv ?", 20,
         u"The.Ex…S01E02….mkv ?"},
        {"1x02 at the end", u"the.expanse.season.one.complete.1x02.srt", 20, u"the.expanse…1x02.srt"},
        {"an anime's - 05", u"[Erai-raws] Hitoribocchi no Marumaru Seikatsu - 05 [1080p CR WEB-DL AVC AAC][MultiSub].mkv",
         40, u"[Erai-raws] Hitoribocchi no Ma…- 05….mkv"},
        {"an anime's [05]", u"[Group] Some Very Long Anime Title [05][1080p][HEVC].mkv", 24, u"[Group] Some V…[05]….mkv"},
        {"Ep05", u"Some.Very.Long.Show.Name.Ep05.WEB-DL.1080p.mkv", 22, u"Some.Very.Lo…Ep05….mkv"},
        {"Season 1 Episode 2", u"Long Show Name Season 1 Episode 2 Extended Cut.srt", 36,
         u"Long Show Na…Season 1 Episode 2….srt"},
        {"a year or a resolution is no marker", u"Film.Title.2009.1080p.BluRay.x264.AC3.mkv", 20, u"Film.Titl…64.AC3.mkv"},
        {"too narrow for the marker: start and end", u"The.Expanse.S01E02.Dulcinea.mkv", 10, u"The.…a.mkv"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::u16string shown = app::shortenmiddle(c.text, within(c.width));
        EXPECT_EQ(shown, c.shown);
        EXPECT_LE(shown.size(), c.width);
    }
}

// The question is as wide as its widest line needs, from its design width to
// the work area's; only beyond that is a line shortened.
TEST(FitLabels, GrowsToTheWidestLineUpToTheWorkArea) {
    const std::u16string film = u"[Group] Anime Title - 05 [1080p].mkv";  // 36 units
    struct Case {
        const char* what;
        std::vector<std::u16string> texts;
        int most;
        int width;
        std::vector<std::u16string> shown;
    } cases[] = {
        {"short names: the design width", {u"a.srt", u"b.srt ?"}, 200, 30, {u"a.srt", u"b.srt ?"}},
        {"the wider of two names, whole", {u"a.srt", film}, 200, 36 + 2 * 5, {u"a.srt", film}},
        {"each line of a text counts", {u"Вернуть?\n" + film}, 200, 46, {u"Вернуть?\n" + film}},
        {"beyond the work area, shortened", {film, u"b.srt"}, 36, 36, {u"[Group] Anime Ti…- 05….mkv", u"b.srt"}},
        {"a work area narrower than the design", {film}, 20, 30, {u"[Group] An…- 05….mkv"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const app::FittedLabels fitted = app::fitlabels(c.texts, 30, c.most, 5, [](std::u16string_view line) {
            return static_cast<int>(line.size());
        });
        EXPECT_EQ(fitted.width, c.width);
        EXPECT_EQ(fitted.texts, c.shown);
    }
}

TEST(ShortenMiddle, NeverSplitsACharacterOfTwoUnits) {
    // U+1F3AC, two UTF-16 units, wherever the cut falls.
    const std::u16string text = u"\U0001F3AC\U0001F3AC\U0001F3AC\U0001F3AC\U0001F3AC\U0001F3AC.srt";
    for (std::size_t width = 5; width < text.size(); ++width) {
        const std::u16string shown = app::shortenmiddle(text, within(width));
        SCOPED_TRACE(width);
        EXPECT_LE(shown.size(), width);
        EXPECT_EQ(shown.substr(shown.size() - 4), u".srt");
        for (std::size_t k = 0; k < shown.size(); ++k) {
            const char16_t u = shown[k];
            if (u >= 0xD800 && u <= 0xDBFF) {
                EXPECT_TRUE(k + 1 < shown.size() && shown[k + 1] >= 0xDC00 && shown[k + 1] <= 0xDFFF);
            }
            if (u >= 0xDC00 && u <= 0xDFFF) {
                EXPECT_TRUE(k > 0 && shown[k - 1] >= 0xD800 && shown[k - 1] <= 0xDBFF);
            }
        }
    }
}

}  // namespace
