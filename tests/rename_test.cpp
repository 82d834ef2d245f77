/*
 * Checks renaming a film or its subtitle after the other, first as names alone and then on real
 * files. composerename turns two names and a direction into a plan, and the disk tests hand that
 * plan to renamefile for the main file and to renameindex for the .idx beside it. These are
 * separate calls, so each can be tried without the other. Disk tests open a TempFolder before
 * writing anything, because their file names are relative.
 */
#include "rename.h"
#include "testsupport.h"

#include <gtest/gtest.h>

using namespace core;
using namespace testsupport;

TEST(ComposeRename, BothDirections) {
    struct Case {
        std::u16string film, subtitle;
        Direction dir;
        std::u16string from, to;
        bool withindex;
        std::u16string indexfrom, indexto;
    };
    // The renamed file takes the other's name up to the last dot and keeps its own extension as
    // spelled: Film.2009.avi and film_rus.SRT give Film.2009.SRT. An index goes along only when a
    // .sub, in whatever case, is the file renamed; its extension is then lower case even for
    // B.Sub.
    const Case cases[] = {
        {u"Film.2009.avi", u"film_rus.SRT", Direction::subsasfilm, u"film_rus.SRT", u"Film.2009.SRT", false, u"", u""},
        {u"Film.2009.avi", u"film_rus.SRT", Direction::filmassubs, u"Film.2009.avi", u"film_rus.avi", false, u"", u""},
        {u"A.avi", u"B.sub", Direction::subsasfilm, u"B.sub", u"A.sub", true, u"B.idx", u"A.idx"},
        {u"A.avi", u"B.Sub", Direction::subsasfilm, u"B.Sub", u"A.Sub", true, u"B.idx", u"A.idx"},
        {u"A.avi", u"B.sub", Direction::filmassubs, u"A.avi", u"B.avi", false, u"", u""},
        {u"A.avi", u"B.sup", Direction::subsasfilm, u"B.sup", u"A.sup", false, u"", u""},
        {u"Movie.part1.avi", u"x.srt", Direction::subsasfilm, u"x.srt", u"Movie.part1.srt", false, u"", u""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(utf8(c.film + u" / " + c.subtitle));
        const RenamePlan plan = composerename(c.film, c.subtitle, c.dir);
        EXPECT_EQ(plan.from, c.from);
        EXPECT_EQ(plan.to, c.to);
        EXPECT_EQ(plan.withindex, c.withindex);
        EXPECT_EQ(plan.indexfrom, c.indexfrom);
        EXPECT_EQ(plan.indexto, c.indexto);
    }
}

TEST(ComposeRename, QuestionAndMessage) {
    const RenamePlan plan = composerename(u"Film.avi", u"rus.srt", Direction::subsasfilm);
    EXPECT_EQ(question(plan), u"Film.srt ?");
    EXPECT_EQ(errortext(u"rus.srt"), u"Не удалось переименовать rus.srt. Наверное, файл чем-то открыт.");
}

TEST(RenameOnDisk, TheFileAndItsIndex) {
    TempFolder dir;
    writefile("B.sub", "sub");
    writefile("B.idx", "idx");
    // The index is asked for in lower case; where case tells names apart,
    // an upper-case one is another file and stays.
    if (rules.casesensitive)
        writefile("B.IDX", "other");
    // The plan is made from names alone, so it is the same whether or not B.idx is on the disk.
    const RenamePlan plan = composerename(u"A.avi", u"B.sub", Direction::subsasfilm);
    EXPECT_EQ(renamefile(plan), platform::success);
    renameindex(plan);
    EXPECT_EQ(readfile("A.sub"), "sub");
    EXPECT_EQ(readfile("A.idx"), "idx");
    if (rules.casesensitive) {
        EXPECT_EQ(readfile("B.IDX"), "other");
    }
}

TEST(RenameOnDisk, AnExistingTargetStaysAndSoDoesTheFile) {
    TempFolder dir;
    writefile("B.srt", "new subtitle");
    writefile("A.srt", "old subtitle");
    const RenamePlan plan = composerename(u"A.avi", u"B.srt", Direction::subsasfilm);
    // The two files differ in content, so the reads below would reveal an overwritten target as
    // well as a lost source.
    EXPECT_NE(renamefile(plan), platform::success);
    EXPECT_EQ(readfile("B.srt"), "new subtitle");
    EXPECT_EQ(readfile("A.srt"), "old subtitle");
}

TEST(RenameOnDisk, AMissingIndexIsNoError) {
    TempFolder dir;
    writefile("B.sub", "sub");
    const RenamePlan plan = composerename(u"A.avi", u"B.sub", Direction::subsasfilm);
    // renamefile is left out on purpose here: B.sub must still be there afterwards, and no A.idx
    // may appear.
    renameindex(plan);
    EXPECT_FALSE(fs::exists("A.idx"));
    EXPECT_TRUE(fs::exists("B.sub"));
}
