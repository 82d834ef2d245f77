// The two lists of real folders, and the fast listing against the original
// method on many made-up folders.
#include "core/listing.h"
#include "core/names.h"
#include "listingreference.h"
#include "platform/text.h"
#include "testsupport.h"

#include <gtest/gtest.h>

#include <deque>
#include <map>
#include <random>

using namespace core;
using namespace testsupport;
using Names = std::vector<std::u16string>;

TEST(Listing, RealFolders) {
    struct Case {
        const char* what;
        Names files;
        Names folders;
        Names films, subtitles;
    };
    const Case cases[] = {
        {"a pair whose keys differ only in case", {u"Film.avi", u"film.SRT"}, {}, {}, {}},
        {"sorted without regard to case", {u"b.mkv", u"A.avi", u"c.txt"}, {}, {u"A.avi", u"b.mkv"}, {u"c.txt"}},
        {"a second subtitle of the key stays", {u"Movie.avi", u"Movie.srt", u"Movie.sub"}, {}, {}, {u"Movie.sub"}},
        {"a second film of the key stays", {u"Movie.avi", u"Movie.mkv", u"Movie.srt"}, {}, {u"Movie.mkv"}, {}},
        {"a folder named like a film", {u"x.srt"}, {u"Extras.mov"}, {u"Extras.mov"}, {u"x.srt"}},
        {"non-ASCII letters upper-cased for the key", {u"Amélie.avi", u"AMÉLIE.srt", u"Zoo.avi"}, {}, {u"Zoo.avi"}, {}},
        {"é sorts as É, after every ASCII letter", {u"éa.avi", u"z.avi", u"E.avi"}, {}, {u"E.avi", u"z.avi", u"éa.avi"}, {}},
        {"hidden files are listed", {u".hidden.avi", u"a.srt"}, {u".hidden.mkv"}, {u".hidden.avi", u".hidden.mkv"}, {u"a.srt"}},
        {"other extensions never appear",
         {u"a.idx", u"a.nfo", u"a.mp3", u"a.t", u"a.tsv", u"a.vtt2", u"a.webmx", u"b.AVI", u"b.Srt"}, {}, {}, {}},
        {"every extension of both kinds",
         {u"1.avi", u"2.MP4", u"3.mpg", u"4.mpeg", u"5.mkv", u"6.wmv", u"7.divx", u"8.mov", u"9.m4v", u"9a.WebM",
          u"9b.ts", u"9c.M2TS", u"9d.flv", u"9e.ogv", u"a.srt", u"b.ssa", u"c.ASS", u"d.sub", u"e.txt", u"f.vtt",
          u"g.SUP"},
         {},
         {u"1.avi", u"2.MP4", u"3.mpg", u"4.mpeg", u"5.mkv", u"6.wmv", u"7.divx", u"8.mov", u"9.m4v", u"9a.WebM",
          u"9b.ts", u"9c.M2TS", u"9d.flv", u"9e.ogv"},
         {u"a.srt", u"b.ssa", u"c.ASS", u"d.sub", u"e.txt", u"f.vtt", u"g.SUP"}},
        {"the new extensions pair by base name as the others do",
         {u"Film.webm", u"film.VTT", u"Clip.ts", u"Clip.sup", u"Other.m2ts"}, {}, {u"Other.m2ts"}, {}},
        {"an empty folder", {}, {}, {}, {}},
        {"no films or subtitles", {u"readme", u"cover.jpg"}, {u"Extras"}, {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder dir;
        touch(c.files);
        for (const auto& f : c.folders)
            fs::create_directory(pathof(f));
        for (const auto& f : c.files)
            if (f.front() == u'.')
                makehidden(pathof(f));
        const FolderLists lists = readfolder({});
        EXPECT_EQ(lists.films, c.films);
        EXPECT_EQ(lists.subtitles, c.subtitles);
        EXPECT_EQ(lists.error, platform::success);
        // The same lists as the bytes the listing read.
        const FolderBytes bytes = readfolderbytes({});
        auto textof = [](const ByteNames& list) {
            Names names;
            for (std::size_t k = 0; k < list.size(); ++k)
                names.push_back(platform::namefrombytes(list[k]));
            return names;
        };
        EXPECT_EQ(textof(bytes.films), c.films);
        EXPECT_EQ(textof(bytes.subtitles), c.subtitles);
        EXPECT_EQ(bytes.error, platform::success);
    }
}

// The lists with the user's options: tags, groups and the Subs folders.
TEST(Listing, WithTheOptions) {
    const RenameRules keep{.keeplanguage = true}, folders{.subfolders = true},
        both{.keeplanguage = true, .subfolders = true}, off{};
    using Groups = std::vector<Names>;
    struct Case {
        const char* what;
        RenameRules options;
        Names files;  // "Subs/x.srt" makes its folders
        Names films, subtitles;
        Groups groups;
    };
    const Case cases[] = {
        {"a film with two tagged subtitles: all three leave", keep,
         {u"Film.2009.1080p.mkv", u"Film.2009.1080p.rus.srt", u"Film.2009.1080p.eng.srt"}, {}, {}, {}},
        {"off, the same folder as always", off,
         {u"Film.2009.1080p.mkv", u"Film.2009.1080p.rus.srt", u"Film.2009.1080p.eng.srt"},
         {u"Film.2009.1080p.mkv"}, {u"Film.2009.1080p.eng.srt", u"Film.2009.1080p.rus.srt"}, {}},
        {"the plain subtitle and the tagged ones all go with the film", keep,
         {u"Film.mkv", u"Film.srt", u"film.en.forced.srt", u"Other.avi"}, {u"Other.avi"}, {}, {}},
        {"a film's tail is no tag", keep, {u"Film.rus.mkv", u"Film.srt"}, {u"Film.rus.mkv"}, {u"Film.srt"},
         {{u"Film.srt"}}},
        {"subtitles differing only in tags are one entry", keep,
         {u"Alpha.2009.1080p.mkv", u"Beta.720p.mkv", u"alpha.2009.rus.srt", u"alpha.2009.eng.srt", u"beta.srt",
          u"beta.ru.srt"},
         {u"Alpha.2009.1080p.mkv", u"Beta.720p.mkv"},
         {u"alpha.2009.eng.srt + alpha.2009.rus.srt", u"beta.ru.srt + beta.srt"},
         {{u"alpha.2009.eng.srt", u"alpha.2009.rus.srt"}, {u"beta.ru.srt", u"beta.srt"}}},
        {"a Subs folder's subtitles join, sorted by their own names", folders,
         {u"Alpha.mkv", u"Beta.mkv", u"Subs/zeta.srt", u"Subs/alpha.srt", u"b.srt", u"Subs/notes.nfo"},
         {u"Alpha.mkv", u"Beta.mkv"}, {u"Subs/alpha.srt", u"b.srt", u"Subs/zeta.srt"}, {}},
        {"folders of any case and language with sub in their names, a film's folder below", folders,
         {u"Film.mkv", u"Rus Subs/1.srt", u"SUBTITLES/2.srt", u"Субтитры/3.srt", u"Subs/Film/2_English.srt",
          u"Extras/4.srt", u"Subs/Film/deeper/5.srt", u"Rus Subs/x/y/6.srt"},
         {u"Film.mkv"}, {u"Rus Subs/1.srt", u"SUBTITLES/2.srt", u"Subs/Film/2_English.srt", u"Субтитры/3.srt"}, {}},
        {"off, no folder is read", off, {u"Film.mkv", u"Subs/x.srt"}, {u"Film.mkv"}, {}, {}},
        {"both: a group across the folders", both,
         {u"Alpha.mkv", u"Subs/alpha.rus.srt", u"alpha.eng.srt", u"Subs/Other.rus.sub", u"Subs/Other.rus.idx"},
         {}, {u"Subs/alpha.rus.srt", u"Subs/Other.rus.sub"}, {{u"Subs/alpha.rus.srt"}, {u"Subs/Other.rus.sub"}}},
        {"both: a subtitle in Subs named for its film is not beside it, and stays", both,
         {u"Alpha.mkv", u"Subs/Alpha.rus.srt", u"Beta.mkv", u"Subs/x.srt"}, {u"Alpha.mkv", u"Beta.mkv"},
         {u"Subs/Alpha.rus.srt", u"Subs/x.srt"}, {{u"Subs/Alpha.rus.srt"}, {u"Subs/x.srt"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder dir;
        for (const auto& f : c.files) {
            const fs::path p = pathof(f);
            if (p.has_parent_path())
                fs::create_directories(p.parent_path());
            writefile(p);
        }
        const FolderLists lists = readfolder(c.options);
        EXPECT_EQ(lists.films, c.films);
        EXPECT_EQ(lists.subtitles, c.subtitles);
        if (c.options.keeplanguage && c.groups.empty())
            EXPECT_EQ(lists.groups.size(), lists.subtitles.size());
        else
            EXPECT_EQ(lists.groups, c.groups);
    }
}

TEST(Listing, AFolderThatCannotBeReadGivesTwoEmptyLists) {
    if (!rules.canleavecwdbehind)
        GTEST_SKIP() << "this system keeps the current folder from being removed";
    TempFolder dir;
    fs::create_directory("gone");
    fs::current_path("gone");
    touch({u"a.avi", u"b.srt"});
    fs::remove_all(dir.path() / "gone");
    const FolderLists lists = readfolder({});
    EXPECT_TRUE(lists.films.empty());
    EXPECT_TRUE(lists.subtitles.empty());
    EXPECT_NE(lists.error, platform::success);
}

TEST(Listing, AFolderThatCanBeEnteredButNotReadSaysSo) {
    if (privileged())
        GTEST_SKIP() << "permissions do not bind this user";
    TempFolder dir;
    fs::create_directory("locked");
    touch({u"locked/a.avi", u"locked/b.srt"});
    fs::permissions("locked", fs::perms::owner_write | fs::perms::owner_exec);
    fs::current_path("locked");
    const FolderLists lists = readfolder({});
    fs::current_path(dir.path());
    fs::permissions("locked", fs::perms::owner_all);
    EXPECT_TRUE(lists.films.empty());
    EXPECT_TRUE(lists.subtitles.empty());
    EXPECT_NE(lists.error, platform::success);
}

TEST(Listing, NamesEqualButForCaseComeLaterDeliveredFirst) {
    // The folder's own order decides the tie; given here directly.
    const FolderLists lists = sortandpair({u"a.avi", u"A.avi", u"B.avi"}, {u"x.SRT", u"X.srt"});
    EXPECT_EQ(lists.films, (Names{u"A.avi", u"a.avi", u"B.avi"}));
    EXPECT_EQ(lists.subtitles, (Names{u"X.srt", u"x.SRT"}));
    // Too many for a comparison of a few: the 64 spellings of one name, of
    // ASCII and of letters past the BMP and of Ā's zero byte, among names that
    // begin with them.
    using Letters = std::vector<std::pair<std::u16string_view, std::u16string_view>>;
    for (const Letters& letters : {Letters{{u"a", u"A"}, {u"b", u"B"}, {u"c", u"C"}, {u"d", u"D"}, {u"e", u"E"}, {u"f", u"F"}},
                                   Letters{{u"a", u"A"}, {u"\U00010428", u"\U00010400"}, {u"c", u"C"}, {u"\u0101", u"\u0100"},
                                           {u"\u0451", u"\u0401"}, {u"f", u"F"}}}) {
        Names spellings;
        for (unsigned k = 0; k < 64; ++k) {
            std::u16string n;
            for (unsigned b = 0; b < letters.size(); ++b)
                n += k >> b & 1 ? letters[b].second : letters[b].first;
            spellings.push_back(n + u".srt");
        }
        const std::u16string longer = spellings[5] + u".srt", other = spellings[9].substr(0, spellings[9].size() - 4) + u"\u0100.srt";
        Names delivered(spellings.begin(), spellings.begin() + 32);
        delivered.push_back(other);
        delivered.insert(delivered.end(), spellings.begin() + 32, spellings.end());
        delivered.push_back(longer);
        Names expected(spellings.rbegin(), spellings.rend());
        expected.push_back(longer);
        expected.push_back(other);
        EXPECT_EQ(sortandpair({}, delivered).subtitles, expected) << letters[1].first.size();
    }
}

TEST(Listing, PairsTakeTheFirstSubtitleInSortedOrder) {
    // Two films of one key take the two first subtitles of that key; the
    // third stays.
    const FolderLists lists =
        sortandpair({u"M.avi", u"m.mkv", u"other.avi"}, {u"m.txt", u"M.srt", u"m.SSA"});
    EXPECT_EQ(lists.films, (Names{u"other.avi"}));
    EXPECT_EQ(lists.subtitles, (Names{u"m.txt"}));
}

TEST(Listing, LongListsWhereSomeNamesBeginOthers) {
    // "x.srt" begins "x.srt7.txt": the sort meets names that end while the
    // rest of a long run goes on, and among them names equal but for case.
    Names subtitles = {u"x.srt", u"X.srt", u"x.SRT"};
    for (int k = 0; k < 60; ++k)
        subtitles.push_back(u"x.srt" + std::u16string(1, u'0' + k % 10) + std::u16string(k / 10, u'a') + u".txt");
    for (int order = 0; order < 2; ++order) {
        std::reverse(subtitles.begin(), subtitles.end());
        const FolderLists fast = sortandpair({u"x.srt.avi"}, subtitles);
        const FolderLists literal = sortandpairliteral({u"x.srt.avi"}, subtitles);
        EXPECT_EQ(fast.subtitles, literal.subtitles);
        EXPECT_EQ(fast.films, literal.films);
    }
}

TEST(Listing, NamesThatGrowOneLetterAtATime) {
    // a.srt, aa.srt, aaa.srt, ...: each name parts from the rest one letter
    // further on, the deepest case for a sort that goes letter by letter.
    Names subtitles;
    for (int k = 1; k <= 600; ++k)
        subtitles.push_back(std::u16string(k, k % 2 ? u'a' : u'A') + u".srt");
    std::reverse(subtitles.begin(), subtitles.end());
    const FolderLists fast = sortandpair({}, subtitles);
    ASSERT_EQ(fast.subtitles.size(), 600u);
    for (std::size_t k = 1; k < fast.subtitles.size(); ++k)
        EXPECT_LT(fast.subtitles[k - 1].size(), fast.subtitles[k].size());
}

// Letters that upper-case in every way: ASCII, other BMP letters, dotless ı
// and long ſ that become I and S, letters beyond the BMP (whose surrogates
// sort below ｱ), ā and ѐ, whose capitals Ā and Ѐ are multiples of 64 and
// so put zero bytes into keys, a lone surrogate, and the dot.
const std::vector<std::u16string> letters = {u"a", u"A", u"b", u"B", u"é", u"É", u"ж", u"Ж", u"€", u"ｱ", u"ı",
                                             u"I", u"ſ", u"s", u"S", u"\U00010428", u"\U00010400", u"ā", u"Ѐ",
                                             u"ѐ", u".", u" "};

TEST(Listing, SameResultAsTheOriginalMethod) {
    std::mt19937 rng(2024);
    const std::vector<std::u16string> odd = {std::u16string(1, char16_t{0xDC80})};
    const std::u16string_view filmexts[] = {u".avi", u".MKV", u".Mp4", u".avı"};
    const std::u16string_view subexts[] = {u".srt", u".SUB", u".txt", u".ſrt"};
    // Short names collide often; the long ones share long beginnings, as
    // the episodes of a series do, and make lists long enough to be sorted
    // by more than a few comparisons.
    auto name = [&](std::u16string_view ext, bool longer) {
        std::u16string n = longer ? u"Series.S01E" : u"";
        for (unsigned k = 0, len = 1 + rng() % 3; k < len; ++k)
            n += rng() % 50 ? letters[rng() % letters.size()] : odd[0];
        return n + std::u16string(ext);
    };
    for (int round = 0; round < 600; ++round) {
        const bool longer = round % 3 == 0;
        const unsigned most = longer ? 400 : 12;
        Names films, subtitles;
        for (unsigned k = rng() % most; k > 0; --k)
            films.push_back(name(filmexts[rng() % 4], longer));
        for (unsigned k = rng() % most; k > 0; --k)
            subtitles.push_back(name(subexts[rng() % 4], longer));
        // Names within one folder are distinct.
        std::sort(films.begin(), films.end());
        films.erase(std::unique(films.begin(), films.end()), films.end());
        std::sort(subtitles.begin(), subtitles.end());
        subtitles.erase(std::unique(subtitles.begin(), subtitles.end()), subtitles.end());
        std::shuffle(films.begin(), films.end(), rng);
        std::shuffle(subtitles.begin(), subtitles.end(), rng);

        const FolderLists fast = sortandpair(films, subtitles);
        const FolderLists literal = sortandpairliteral(films, subtitles);
        ASSERT_EQ(fast.films, literal.films) << "round " << round;
        ASSERT_EQ(fast.subtitles, literal.subtitles) << "round " << round;
    }
}

TEST(Listing, RealFoldersGiveWhatTheOriginalMethodGives) {
    // The listing judges and keys the names in the system's own form of
    // them; the original method works on them as the enumeration gives them.
    std::mt19937 rng(5);
    const std::u16string_view exts[] = {u".avi", u".AVI", u".mkv", u".avı", u".srt", u".ſrt", u".SUB",
                                        u".txt", u".nfo", u".idx", u"", u".ts", u".Ts", u".ſup", u".vtt"};
    for (int round = 0; round < 6; ++round) {
        TempFolder dir;
        Names names;
        for (int k = 0; k < 150; ++k) {
            std::u16string n;
            for (unsigned len = 1 + rng() % 4; len > 0; --len)
                n += letters[rng() % (letters.size() - 2)];  // no dot or space at the ends
            names.push_back(n + std::u16string(exts[rng() % std::size(exts)]));
        }
        touch(names);
        Names films, subtitles;
        platform::listfolder(u"", platform::maskall, [&](std::u16string&& n) {
            const Kind kind = kindof(n);
            if (kind != Kind::other)
                (kind == Kind::film ? films : subtitles).push_back(n);
        });
        const FolderLists literal = sortandpairliteral(films, subtitles);
        const FolderLists lists = readfolder({});
        ASSERT_EQ(lists.films, literal.films) << "round " << round;
        ASSERT_EQ(lists.subtitles, literal.subtitles) << "round " << round;
    }
}

TEST(Listing, ManyNamesPairAsFewDo) {
    // Enough names that the pairing walks its buckets a group at a time; the
    // original method would take too long here, so the outcome is checked
    // against a plain sort and a queue of subtitles for each match key.
    std::mt19937 rng(7);
    auto name = [&](std::u16string_view ext) {
        // Mostly one of many numbers; now and then one of a few, so that
        // some keys gather several films and subtitles.
        std::u16string n = rng() % 2 ? u"film." : u"FILM.";
        for (const char c : std::to_string(rng() % 20 == 0 ? rng() % 8 : rng() % 150000))
            n.push_back(static_cast<char16_t>(c));
        return n + (rng() % 10 == 0 ? u"é" : u"") + std::u16string(ext);
    };
    auto distinct = [&](Names names) {
        std::sort(names.begin(), names.end());
        names.erase(std::unique(names.begin(), names.end()), names.end());
        std::shuffle(names.begin(), names.end(), rng);
        return names;
    };
    Names films, subtitles;
    for (int k = 0; k < 70000; ++k) {
        films.push_back(name(k % 2 ? u".avi" : u".MKV"));
        subtitles.push_back(name(k % 3 ? u".srt" : u".Sub"));
    }
    films = distinct(films);
    subtitles = distinct(subtitles);

    // Ascending by the upper-cased names, the later-delivered first.
    auto sorted = [](const Names& names) {
        std::vector<std::pair<std::u16string, std::u16string>> keyed;
        for (auto n = names.rbegin(); n != names.rend(); ++n)
            keyed.emplace_back(platform::upperfull(*n), *n);
        std::stable_sort(keyed.begin(), keyed.end(), [](const auto& x, const auto& y) { return x.first < y.first; });
        Names out;
        for (auto& k : keyed)
            out.push_back(std::move(k.second));
        return out;
    };
    const Names f = sorted(films), s = sorted(subtitles);
    std::map<std::u16string, std::deque<std::size_t>> bykey;
    for (std::size_t j = 0; j < s.size(); ++j)
        bykey[matchkey(s[j], {})].push_back(j);
    std::vector<bool> taken(s.size());
    Names leftfilms, leftsubtitles;
    for (const auto& film : f) {
        auto& queue = bykey[matchkey(film, {})];
        if (queue.empty()) {
            leftfilms.push_back(film);
        } else {
            taken[queue.front()] = true;
            queue.pop_front();
        }
    }
    for (std::size_t j = 0; j < s.size(); ++j)
        if (!taken[j])
            leftsubtitles.push_back(s[j]);
    ASSERT_LT(leftfilms.size(), f.size());  // pairs there were

    const FolderLists fast = sortandpair(films, subtitles);
    EXPECT_TRUE(fast.films == leftfilms) << fast.films.size() << " films, not " << leftfilms.size();
    EXPECT_TRUE(fast.subtitles == leftsubtitles) << fast.subtitles.size() << " subtitles, not " << leftsubtitles.size();
}

TEST(Listing, PairsAcrossTheBatchesTheHashesAreMadeIn) {
    // The listing hashes each list's names a few dozen at a time as they
    // come: a name on either side of a batch's edge still pairs, in both
    // of the listing's forms.
    for (const int pairs : {63, 64, 65, 129}) {
        TempFolder dir;
        Names names;
        for (int k = 0; k < pairs; ++k) {
            const std::u16string base = u"Show." + platform::namefrombytes(std::to_string(k));
            names.push_back(base + (k % 7 == 0 ? u"-é.mkv" : u".avi"));
            names.push_back(platform::upperfull(base) + (k % 7 == 0 ? u"-É.srt" : u".srt"));
        }
        names.push_back(u"alone.avi");
        names.push_back(u"alone too.srt");
        touch(names);
        const FolderLists lists = readfolder({});
        EXPECT_EQ(lists.films, FileNames({u"alone.avi"})) << pairs;
        EXPECT_EQ(lists.subtitles, FileNames({u"alone too.srt"})) << pairs;
        const FolderBytes bytes = readfolderbytes({});
        ASSERT_EQ(bytes.films.size(), 1u) << pairs;
        ASSERT_EQ(bytes.subtitles.size(), 1u) << pairs;
        EXPECT_EQ(bytes.films[0], "alone.avi") << pairs;
        EXPECT_EQ(bytes.subtitles[0], "alone too.srt") << pairs;
    }
}
