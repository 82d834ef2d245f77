/*
 * Plans a rename from a film, a subtitle and a direction, then carries it out on disk.
 * composerename() makes the plan, and its first tests compare only names. The later tests put
 * files into a TempFolder, reach them by relative names, and check what the folder holds
 * afterwards. renamefile() moves the main file and renameindex() the index that belongs to a .sub,
 * both working from the same plan.
 */
#include "core/rename.h"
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
    // The renamed file keeps its own extension, case included, and takes the other's base name:
    // film_rus.SRT becomes Film.2009.SRT. An index is planned only when a .sub, in any case, takes
    // the film's name; B.Sub still plans a lower-case B.idx.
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
        const RenamePlan plan = composerename(c.film, c.subtitle, {c.dir});
        EXPECT_EQ(plan.from, c.from);
        EXPECT_EQ(plan.to, c.to);
        EXPECT_EQ(plan.withindex, c.withindex);
        EXPECT_EQ(plan.indexfrom, c.indexfrom);
        EXPECT_EQ(plan.indexto, c.indexto);
    }
}

TEST(ComposeRename, Question) {
    const RenamePlan plan = composerename(u"Film.avi", u"rus.srt", {Direction::subsasfilm});
    // The question shows the new name alone.
    EXPECT_EQ(question(plan), u"Film.srt ?");
}

// A.avi with B.sub, the subtitle taking the film's name: which index file on
// disk follows it. The new name's suffix is always lower case.
TEST(RenameOnDisk, TheFileAndItsIndexInAnyCase) {
    struct Case {
        const char* name;
        std::vector<std::u16string> files;  // besides B.sub, each holding its own name
        // Such rows hold names that differ only in case, or rely on b.idx not being B.idx, so they
        // are skipped where case does not count.
        bool onlycasesensitive;
        std::u16string found;                // what indexfile() names; empty: none
        // Differs from found when A.idx already exists: B.IDX is found, yet A.idx must keep its
        // own content.
        std::u16string moved;                // whose content A.idx then holds
        std::vector<std::u16string> stays;
    };
    const bool cs = rules.casesensitive;
    const Case cases[] = {
        {"lower case", {u"B.idx"}, false, u"B.idx", u"B.idx", {}},
        // Where case does not count, the lower-case name already reaches it;
        // it is named as the folder holds it all the same.
        {"upper case", {u"B.IDX"}, false, u"B.IDX", u"B.IDX", {}},
        {"mixed case", {u"B.iDx"}, false, u"B.iDx", u"B.iDx", {}},
        {"lower case first", {u"B.IDX", u"B.idx", u"B.Idx"}, true, u"B.idx", u"B.idx", {u"B.IDX", u"B.Idx"}},
        {"then upper case", {u"B.Idx", u"B.IDX"}, true, u"B.IDX", u"B.IDX", {u"B.Idx"}},
        {"base name exactly", {u"b.idx", u"b.IDX"}, true, u"", u"", {u"b.idx", u"b.IDX"}},
        {"none", {u"B.idx.bak", u"B.id"}, false, u"", u"", {u"B.idx.bak", u"B.id"}},
        {"never replaces", {u"B.IDX", u"A.idx"}, false, u"B.IDX", u"A.idx", {u"B.IDX"}},
    };
    for (const auto& c : cases) {
        if (c.onlycasesensitive && !cs)
            continue;
        SCOPED_TRACE(c.name);
        TempFolder dir;
        writefile("B.sub", "sub");
        touch(c.files);
        const RenamePlan plan = composerename(u"A.avi", u"B.sub", {Direction::subsasfilm});
        EXPECT_EQ(plan.indexto, u"A.idx");
        // Asked before renameindex(), since the answer depends on the index still lying in the
        // folder under its old name.
        EXPECT_EQ(indexfile(plan), c.found);
        EXPECT_EQ(renamefile(plan), platform::success);
        renameindex(plan);
        EXPECT_EQ(readfile("A.sub"), "sub");
        if (c.moved.empty())
            EXPECT_FALSE(fs::exists("A.idx"));
        else
            EXPECT_EQ(readfile("A.idx"), utf8(c.moved));
        for (const auto& name : c.stays)
            EXPECT_EQ(readfile(pathof(name)), utf8(name)) << utf8(name);
        // Only B.sub and the moved index changed their names.
        std::size_t entries = 0;
        for (const auto& e : fs::directory_iterator(".")) {
            (void)e;
            ++entries;
        }
        // The one added is B.sub, now A.sub. A rename leaves the count as it was, while a copied,
        // replaced or lost file would change it: "never replaces" starts and ends with three.
        EXPECT_EQ(entries, c.files.size() + 1);
    }
}

TEST(RenameOnDisk, TheFilmTakingTheSubtitlesNameLeavesTheIndex) {
    TempFolder dir;
    touch({u"A.avi", u"B.sub", u"B.idx"});
    const RenamePlan plan = composerename(u"A.avi", u"B.sub", {Direction::filmassubs});
    // B.sub keeps its name in this direction, so B.idx must stay beside it. The plan names no
    // index, and renameindex() has to leave the folder alone although a B.idx is there.
    EXPECT_TRUE(indexfile(plan).empty());
    EXPECT_EQ(renamefile(plan), platform::success);
    renameindex(plan);
    EXPECT_TRUE(fs::exists("B.avi") && fs::exists("B.idx") && !fs::exists("A.idx"));
}

TEST(RenameOnDisk, AnExistingTargetStaysAndSoDoesTheFile) {
    TempFolder dir;
    writefile("B.srt", "new subtitle");
    writefile("A.srt", "old subtitle");
    const RenamePlan plan = composerename(u"A.avi", u"B.srt", {Direction::subsasfilm});
    // The target exists, so the rename must fail instead of replacing it. Reading both contents
    // shows that neither file was overwritten or moved.
    EXPECT_NE(renamefile(plan), platform::success);
    EXPECT_EQ(readfile("B.srt"), "new subtitle");
    EXPECT_EQ(readfile("A.srt"), "old subtitle");
}

TEST(RenameOnDisk, AMissingIndexIsNoError) {
    TempFolder dir;
    writefile("B.sub", "sub");
    // The plan expects an index because of the .sub extension, without looking on disk.
    // renamefile() is left out on purpose: B.sub still being there shows that renameindex() does
    // not touch the subtitle.
    const RenamePlan plan = composerename(u"A.avi", u"B.sub", {Direction::subsasfilm});
    renameindex(plan);
    EXPECT_FALSE(fs::exists("A.idx"));
    EXPECT_TRUE(fs::exists("B.sub"));
}
