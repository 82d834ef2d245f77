/*
 * Checks a linked list of names that grows at its head, and the functions that split a file name
 * into extension, base name and match key. walk() copies the list into a vector so that its order
 * can be compared. The match keys are made with default rules.
 */
#include "core/names.h"
#include "core/rules.h"
#include "platform/text.h"
#include "testsupport.h"

#include <gtest/gtest.h>

using namespace core;

namespace {

std::vector<std::u16string> walk(listptr list) {
    std::vector<std::u16string> out;
    for (listptr p = list; p; p = p->Next)
        out.push_back(p->item);
    return out;
}

}  // namespace

TEST(NameList, NewNamesGoInFront) {
    listptr list = nullptr;
    // Both calls must accept a null list and leave it empty.
    dropitem(list);
    clearlist(list);
    EXPECT_TRUE(walk(list).empty());
    additem(list, u"a");
    additem(list, u"b");
    additem(list, u"c");
    EXPECT_EQ(walk(list), (std::vector<std::u16string>{u"c", u"b", u"a"}));
    EXPECT_FALSE(list->del);
    dropitem(list);
    EXPECT_EQ(walk(list), (std::vector<std::u16string>{u"b", u"a"}));
    clearlist(list);
    EXPECT_EQ(list, nullptr);
}

TEST(FileNames, ExtensionBaseNameAndMatchKey) {
    struct Case {
        std::u16string name, ext, base, key;
    };
    // The last dot begins the extension, so ".." gives base "." and extension ".". A backslash or
    // colon after that dot leaves no extension.
    const Case cases[] = {
        {u"Film.part1.avi", u".avi", u"Film.part1", u"FILM.PART1"},
        {u"Film", u"", u"Film", u"FILM"},
        {u"Movie.", u".", u"Movie", u"MOVIE"},
        {u".srt", u".srt", u"", u""},
        {u"dir.x\\file", u"", u"dir.x\\file", u"DIR.X\\FILE"},
        {u"c.d:stream", u"", u"c.d:stream", u"C.D:STREAM"},
        {u"Amélie.avi", u".avi", u"Amélie", u"AMÉLIE"},
        {u"AMÉLIE.srt", u".srt", u"AMÉLIE", u"AMÉLIE"},
        {u"..", u".", u".", u"."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testsupport::utf8(c.name));
        EXPECT_EQ(fileext(c.name), c.ext);
        EXPECT_EQ(basename(c.name), c.base);
        EXPECT_EQ(matchkey(c.name, {}), c.key);
    }
}

TEST(FileNames, TheTwoUpperCasings) {
    EXPECT_EQ(upperascii(u".Sub"), u".SUB");
    // é stays as it is here, whereas upperfull() makes it É.
    EXPECT_EQ(upperascii(u"é.sub"), u"é.SUB");
    EXPECT_EQ(platform::upperfull(u"é.sub"), u"É.SUB");
}
