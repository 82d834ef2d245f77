// The lists of names that share one block of text: what is taken out, picked
// or copied keeps reading the right names after the lists it came from are
// gone (the sanitizer build catches a read of a freed block).
#include "core/filenames.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>

using namespace core;
using Names = std::vector<std::u16string>;

namespace {

// Two lists written into one block, as the listing writes them.
std::pair<FileNames, FileNames> twolists(const Names& first, const Names& second) {
    FileNames::Writer writer(2, 1);  // too little room on purpose: the block grows
    for (std::size_t k = 0; k < 2; ++k)
        for (const auto& name : k == 0 ? first : second) {
            std::copy(name.begin(), name.end(), writer.room(name.size()));
            writer.keep(k, name.size());
        }
    auto lists = writer.lists();
    return {std::move(lists[0]), std::move(lists[1])};
}

const std::u16string odd = u"é \U00010400 " + std::u16string(1, char16_t{0xDC80});  // beyond the BMP, a lone surrogate

}  // namespace

TEST(FileNames, WhatIsKeptOutlivesTheListsItCameFrom) {
    const Names films = {u"a.avi", u"", u"Амели.mkv", odd + u".avi", std::u16string(300, u'x') + u".avi"};
    const Names subtitles = {u"1.srt", u"2.srt", u"3.srt"};
    auto lists = std::make_unique<std::pair<FileNames, FileNames>>(twolists(films, subtitles));
    ASSERT_EQ(lists->first, films);
    ASSERT_EQ(lists->second, subtitles);

    FileNames copy = lists->first;
    copy.erase(1, 2);
    const FileNames picked = lists->second.picked({2, 0, 2});
    lists.reset();  // the block lives on in the copy and the pick

    EXPECT_EQ(copy, (Names{u"a.avi", odd + u".avi", std::u16string(300, u'x') + u".avi"}));
    EXPECT_EQ(picked, (Names{u"3.srt", u"1.srt", u"3.srt"}));
    for (const FileName name : copy) {
        // Each name ends in a NUL, for the system calls that want one.
        EXPECT_EQ(name.c_str()[name.size()], u'\0');
        EXPECT_EQ(std::u16string(name.c_str()), std::u16string(name));
    }
}

// Lists of a big folder keep their refs in large blocks of their own: a list
// on each side of the edge, copied, picked from and changed after the one it
// came from is gone, reads the names it should (the sanitizer build catches
// a block freed the wrong way).
TEST(FileNames, BigListsKeepTheirNamesThroughCopiesAndChanges) {
    for (const std::size_t n : {std::size_t{131071}, std::size_t{131072}, std::size_t{300000}}) {
        Names names;
        for (std::size_t k = 0; k < n; ++k)
            names.push_back(u"f" + std::u16string(1, static_cast<char16_t>(u'a' + k % 26)) + u".avi");
        auto list = std::make_unique<FileNames>(names);
        ASSERT_EQ(*list, names) << n;
        FileNames copy = *list;
        const FileNames picked = list->picked({n - 1, 0});
        list.reset();
        copy.erase(0, 1);
        copy.move(0, n - 2);
        names.erase(names.begin());
        std::rotate(names.begin(), names.begin() + 1, names.end());
        EXPECT_EQ(copy, names) << n;
        EXPECT_EQ(picked, (Names{u"f" + std::u16string(1, static_cast<char16_t>(u'a' + (n - 1) % 26)) + u".avi", u"fa.avi"}))
            << n;
    }
}

TEST(FileNames, EraseAndPick) {
    const Names names = {u"a", u"b", u"c", u"d"};
    struct Erase {
        std::size_t first, count;
        Names left;
    };
    for (const Erase& c : {Erase{0, 1, {u"b", u"c", u"d"}}, Erase{3, 1, {u"a", u"b", u"c"}},
                           Erase{1, 2, {u"a", u"d"}}, Erase{0, 4, {}}, Erase{2, 0, names}}) {
        FileNames list(names);
        list.erase(c.first, c.count);
        EXPECT_EQ(list, c.left) << c.first << " " << c.count;
        EXPECT_EQ(list.size(), c.left.size());
        EXPECT_EQ(list.empty(), c.left.empty());
    }
    const FileNames list(names);
    EXPECT_EQ(list.picked({}), Names{});
    EXPECT_EQ(list.picked({3, 1}), (Names{u"d", u"b"}));
    EXPECT_THROW(list.picked({4}), std::out_of_range);
    EXPECT_EQ(list.front(), u"a");
    EXPECT_EQ(list.back(), u"d");
    EXPECT_EQ(list[2], u"c");
    EXPECT_EQ(*(list.begin() + 1), u"b");
    EXPECT_EQ(list.end() - list.begin(), 4);
}

TEST(FileNames, ComparedAndCopiedAsStrings) {
    const FileNames list = {u"a.avi", u"b.avi"};
    struct Case {
        Names other;
        bool equal;
    };
    for (const Case& c : {Case{{u"a.avi", u"b.avi"}, true}, Case{{u"a.avi"}, false},
                          Case{{u"a.avi", u"b.avi", u""}, false}, Case{{u"a.avi", u"B.avi"}, false},
                          Case{{}, false}}) {
        EXPECT_EQ(list == c.other, c.equal);
        EXPECT_EQ(list == FileNames(c.other), c.equal);
    }
    EXPECT_EQ(FileNames{}, Names{});
    const Names copied = list;
    EXPECT_EQ(copied, (Names{u"a.avi", u"b.avi"}));
    const std::u16string name = list[1];
    EXPECT_EQ(name, u"b.avi");
}
