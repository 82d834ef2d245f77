// The listing of names that only POSIX has: bytes that are not UTF-8, in the
// base name and in the extension.
#include "core/listing.h"
#include "platform/text.h"
#include "listingreference.h"
#include "testsupport.h"

#include <gtest/gtest.h>

#include <random>

using namespace core;
using namespace testsupport;
using Names = std::vector<std::u16string>;

TEST(PosixListing, NamesThatAreNotUtf8GiveWhatTheOriginalMethodGives) {
    // Stray continuation bytes, a lead byte cut short, an overlong form, an
    // encoded surrogate, a valid letter, and letters that differ only in case.
    const std::string pieces[] = {"\x80", "\xC3", "\xC0\xAF", "\xED\xA0\x80", "\xC3\xA9", "\xFF", "a", "A", "z"};
    const std::string exts[] = {".avi", ".AVI", ".srt", ".sRt", ".sr\xFF", ".av\xC3", ".\xC5\xBFrt", ".nfo"};
    std::mt19937 rng(9);
    for (int round = 0; round < 6; ++round) {
        TempFolder dir;
        for (int k = 0; k < 120; ++k) {
            std::string name;
            for (unsigned len = 1 + rng() % 4; len > 0; --len)
                name += pieces[rng() % std::size(pieces)];
            writefile(name + exts[rng() % std::size(exts)]);
        }
        Names films, subtitles;
        platform::listfolder(u"", platform::maskall, [&](std::u16string&& n) {
            const Kind kind = kindof(n);
            if (kind != Kind::other)
                (kind == Kind::film ? films : subtitles).push_back(n);
        });
        ASSERT_FALSE(films.empty() || subtitles.empty());
        const FolderLists literal = sortandpairliteral(films, subtitles);
        const FolderLists lists = readfolder({});
        ASSERT_EQ(lists.films, literal.films) << "round " << round;
        ASSERT_EQ(lists.subtitles, literal.subtitles) << "round " << round;
        // The byte form holds the names' own bytes, each as the folder has it.
        const FolderBytes bytes = readfolderbytes({});
        ASSERT_EQ(bytes.films.size(), lists.films.size());
        ASSERT_EQ(bytes.subtitles.size(), lists.subtitles.size());
        for (std::size_t k = 0; k < bytes.films.size(); ++k)
            ASSERT_EQ(std::string(bytes.films[k]), platform::tooutput(lists.films[k])) << "round " << round;
        for (std::size_t k = 0; k < bytes.subtitles.size(); ++k)
            ASSERT_EQ(std::string(bytes.subtitles[k]), platform::tooutput(lists.subtitles[k])) << "round " << round;
    }
}
