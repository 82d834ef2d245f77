// Language tags read from subtitles' names, the new names that keep them, and
// the subtitles that go together because they differ only in their tags.
#include "core/langtag.h"
#include "core/rename.h"
#include "testsupport.h"

#include <gtest/gtest.h>

#include <string>

using namespace core;
using testsupport::utf8;

// Each name is split into a base and the tag at its end. The words are judged from the end: in
// "Film.rus.eng.forced" the flag and "eng" are taken, and "rus" stays in the base because a
// language was already found. Two-letter codes count in lower or upper case but not as "No" or
// "Be", which are more likely words of a title. The first word always stays, so "en.forced" gives
// up just ".forced".
TEST(LanguageTag, NamesAgainstTheirTags) {
    struct Case {
        const char16_t* base;  // a base name, no extension
        const char16_t* tag;   // what splittag takes off, "" for none
    } cases[] = {
        // Codes of two and three letters, in any case the rules allow.
        {u"Film.ru", u".ru"},
        {u"Film.rus", u".rus"},
        {u"Film.RUS", u".RUS"},
        {u"Film.Rus", u".Rus"},
        {u"Film.RU", u".RU"},
        {u"Film.fre", u".fre"},
        {u"Film.fra", u".fra"},
        {u"Film.ger", u".ger"},
        {u"Film.chi", u".chi"},
        {u"Film.ukr", u".ukr"},
        {u"Film.2009.1080p.eng", u".eng"},
        // Subtags of region and script.
        {u"Film.zh-CN", u".zh-CN"},
        {u"Film.pt-BR", u".pt-BR"},
        {u"Film.sr-Latn", u".sr-Latn"},
        {u"Film.es-419", u".es-419"},
        {u"Film.zh-cn.default", u".zh-cn.default"},
        // English names.
        {u"Film.Russian", u".Russian"},
        {u"Film.english", u".english"},
        {u"Film.ENGLISH.forced", u".ENGLISH.forced"},
        // Flags after and before the language, and alone.
        {u"Film.en.forced", u".en.forced"},
        {u"Film.eng.sdh", u".eng.sdh"},
        {u"Film.forced.en", u".forced.en"},
        {u"Film.en.sdh.forced", u".en.sdh.forced"},
        {u"Film.eng.HI", u".eng.HI"},
        {u"Film.en.cc", u".en.cc"},
        {u"Film.rus.foreign", u".rus.foreign"},
        {u"Film.forced", u".forced"},
        {u"Film.hi", u".hi"},
        // One language only: the one nearer the end.
        {u"Film.en.ru", u".ru"},
        {u"Film.rus.eng.forced", u".eng.forced"},
        // Traps: words, numbers and release words.
        {u"Stephen.King.It", u""},
        {u"Film.Part.2", u""},
        {u"Film.2012", u""},
        {u"Film.x264", u""},
        {u"Film.DVDRip", u""},
        {u"Film.part2", u""},
        {u"Film.final", u""},
        {u"Film.e", u""},
        {u"Film.E", u""},
        {u"Film.engg", u""},
        {u"Film.abcd", u""},
        {u"Film.00", u""},
        {u"Film.-", u""},
        {u"Film.en-", u""},
        {u"Film.en-US-", u""},
        {u"Film.xx", u""},
        {u"Iron.Man", u""},
        {u"Twelve.Years.A.Slave", u""},
        {u"Film.No", u""},
        {u"Film.Be", u""},
        // A name is never all tag.
        {u"rus", u""},
        {u"It", u""},
        {u"en.forced", u".forced"},
        {u".rus", u""},
        {u"", u""},
        // Only the end: a tag in the middle stays in the base.
        {u"Film.rus.2009", u""},
        {u"Film.rus.2009.eng", u".eng"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(utf8(c.base));
        const TaggedName t = splittag(c.base);
        EXPECT_EQ(utf8(t.tag), utf8(c.tag));
        // Base and tag together must give the name back unchanged, so no dot or letter may be lost
        // or altered at the cut, including when there is no tag.
        EXPECT_EQ(utf8(std::u16string(t.base) + std::u16string(t.tag)), utf8(c.base));
    }
}

// Subtitles with equal keys belong to the same film. Folder, letter case, language tag and
// extension do not count, as .srt and .ass agree here, but the rest of the name does: 2009 and
// 2010 stay apart.
TEST(LanguageTag, GroupKeysIgnoreTagsFoldersAndCase) {
    EXPECT_EQ(groupkey(u"alpha.2009.rus.srt"), groupkey(u"Alpha.2009.ENG.srt"));
    EXPECT_EQ(groupkey(u"alpha.2009.srt"), groupkey(u"Subs/alpha.2009.en.forced.ass"));
    EXPECT_NE(groupkey(u"alpha.2009.srt"), groupkey(u"alpha.2010.srt"));
    EXPECT_EQ(leafof(u"Subs/Film/2_English.srt"), u"2_English.srt");
    // The folder keeps its closing slash, so that folder and leaf joined make the path again; a
    // plain name has an empty folder.
    EXPECT_EQ(folderof(u"Subs/Film/2_English.srt"), u"Subs/Film/");
    EXPECT_EQ(folderof(u"x.srt"), u"");
}

// The file that is renamed depends on the direction. With subsasfilm the subtitle takes the film's
// base, then its own tag if kept, then its own extension: "Alpha" + ".rus" + ".sub". With
// filmassubs the film takes the subtitle's base without the tag and keeps its own extension, so
// "alpha.2009.rus.srt" makes "alpha.2009.mkv". A subtitle from a subfolder ends up beside the
// film, with no folder in its new name.
TEST(LanguageTag, NewNamesKeepTheTag) {
    // Options not named here keep their defaults; the case with none shows that the tag is then
    // dropped.
    const RenameRules keep{.keeplanguage = true}, both{.keeplanguage = true, .subfolders = true},
        folders{.subfolders = true}, none{};
    struct Case {
        const char* what;
        const char16_t* film;
        const char16_t* subtitle;
        Direction dir;
        RenameRules options;
        const char16_t* from;
        const char16_t* to;
        // A .sub brings along the .idx of the same name, from the same folder and with the same
        // tag; the .srt and .ass cases expect none.
        const char16_t* indexfrom;  // nullptr: no index
        const char16_t* indexto;
    } cases[] = {
        {"the tag follows the film's base", u"Alpha.2009.1080p.mkv", u"alpha.2009.rus.srt", Direction::subsasfilm, keep,
         u"alpha.2009.rus.srt", u"Alpha.2009.1080p.rus.srt", nullptr, nullptr},
        {"flags with it", u"Alpha.mkv", u"x.en.forced.ass", Direction::subsasfilm, keep, u"x.en.forced.ass",
         u"Alpha.en.forced.ass", nullptr, nullptr},
        {"no tag: the plain name", u"Alpha.mkv", u"x.final.srt", Direction::subsasfilm, keep, u"x.final.srt",
         u"Alpha.srt", nullptr, nullptr},
        {"the index file with the same tag", u"Alpha.mkv", u"x.rus.sub", Direction::subsasfilm, keep, u"x.rus.sub",
         u"Alpha.rus.sub", u"x.rus.idx", u"Alpha.rus.idx"},
        {"the film takes the base without the tag", u"Alpha.2009.1080p.mkv", u"alpha.2009.rus.srt",
         Direction::filmassubs, keep, u"Alpha.2009.1080p.mkv", u"alpha.2009.mkv", nullptr, nullptr},
        {"off: the tag is dropped as always", u"Alpha.mkv", u"x.rus.srt", Direction::subsasfilm, none, u"x.rus.srt",
         u"Alpha.srt", nullptr, nullptr},
        {"out of a Subs folder, beside the film", u"Alpha.mkv", u"Subs/2_English.srt", Direction::subsasfilm, folders,
         u"Subs/2_English.srt", u"Alpha.srt", nullptr, nullptr},
        {"out of a film's folder in Subs, the index from there", u"Alpha.mkv", u"Subs/Alpha/x.rus.sub",
         Direction::subsasfilm, both, u"Subs/Alpha/x.rus.sub", u"Alpha.rus.sub", u"Subs/Alpha/x.rus.idx",
         u"Alpha.rus.idx"},
        {"a film takes a subfolder subtitle's own name", u"Alpha.mkv", u"Subs/beta.eng.srt", Direction::filmassubs,
         both, u"Alpha.mkv", u"beta.mkv", nullptr, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        RenameRules rules = c.options;
        // The shared option sets leave the direction open, so it is filled in on a copy for each
        // case.
        rules.direction = c.dir;
        const RenamePlan plan = composerename(c.film, c.subtitle, rules);
        EXPECT_EQ(utf8(plan.from), utf8(c.from));
        EXPECT_EQ(utf8(plan.to), utf8(c.to));
        // Checked in both directions: an index that is planned without need fails just as a
        // missing one does.
        EXPECT_EQ(plan.withindex, c.indexfrom != nullptr);
        // The index names are looked at only when the case gives some, since the null pointers of
        // the others cannot be read as text.
        if (c.indexfrom) {
            EXPECT_EQ(utf8(plan.indexfrom), utf8(c.indexfrom));
            EXPECT_EQ(utf8(plan.indexto), utf8(c.indexto));
        }
    }
}
