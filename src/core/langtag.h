// The language tag at the end of a subtitle's name (Film.rus.srt,
// Film.en.forced.srt, Film.zh-CN.default.ass): what players read as the
// subtitle's language and flags, kept through a rename with --keep-language.
#pragma once

#include <string>
#include <string_view>

namespace core {

// A base name split before its tag: `tag` is empty or begins with its dot.
struct TaggedName {
    std::u16string_view base;
    std::u16string_view tag;
};

// The tag is the longest run of dot-separated parts at the end that are
// flags (forced, default, sdh, hi, cc, foreign, in any case) around at most
// one language: an ISO 639-1 or 639-2 code, optionally with subtags (zh-CN,
// sr-Latn), or a language's English name (Russian). A two-letter code counts
// in lower or upper case only ("It" is a word, "IT" Italian), a three-letter
// one in title case ("Rus") only where its language has a two-letter code
// too. The first part is never a tag, so a name is never all tag.
TaggedName splittag(std::u16string_view basename);

bool islanguage(std::u16string_view part);
bool isflag(std::u16string_view part);

// The file's own name, after the last "/" of a name in a subfolder ("Subs/x.srt").
std::u16string_view leafof(std::u16string_view name);
// The folder part of such a name, its "/" included; empty for a name of the folder itself.
std::u16string_view folderof(std::u16string_view name);

// The key subtitles share when their names differ only in their tags and
// folders: the upper-cased base name without the tag.
std::u16string groupkey(std::u16string_view subtitle);

}  // namespace core
