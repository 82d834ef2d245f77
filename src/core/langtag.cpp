/*
 * Splits the language and flag parts off the end of a subtitle's base name and builds from the
 * rest the key that groups subtitles. splittag walks the name from its last dot leftwards, asking
 * isflag and islanguage about each part, and groupkey upper-cases the base it leaves. Language
 * parts are lower-cased and looked up in sorted tables, which are measured on first use and only
 * read after that. The views returned point into the caller's text, so that text must outlive
 * them.
 */
#include "core/langtag.h"

#include "core/names.h"
#include "platform/text.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace core {

namespace detail {
// Generated from ICU at build time (tools/languagetable.cpp): sorted, lower
// case, each ended by a null pointer.
extern const char* const languagecodes[];
extern const char* const majorcodes[];
extern const char* const languagenames[];
}  // namespace detail

namespace {

// A sorted list of the generated table, searched by halves.
class Table {
public:
    explicit Table(const char* const* items) : items_(items) {
        while (items_[size_])
            ++size_;
    }
    bool has(const std::string& s) const {
        // The table must be sorted in strcmp's byte order, or the search misses entries that are
        // there.
        return std::binary_search(items_, items_ + size_, s.c_str(),
                                  [](const char* a, const char* b) { return std::strcmp(a, b) < 0; });
    }

private:
    const char* const* items_;
    std::size_t size_ = 0;
};

const Table& codes() {
    static const Table t(detail::languagecodes);
    return t;
}
const Table& majors() {
    static const Table t(detail::majorcodes);
    return t;
}
const Table& names() {
    static const Table t(detail::languagenames);
    return t;
}

bool lowerletter(char16_t c) { return c >= u'a' && c <= u'z'; }
bool upperletter(char16_t c) { return c >= u'A' && c <= u'Z'; }
bool letter(char16_t c) { return lowerletter(c) || upperletter(c); }
bool digit(char16_t c) { return c >= u'0' && c <= u'9'; }

// The ASCII lower case of a part, or empty when it has any other character
// than those `allowed` lets through.
template <class Allowed>
std::string lowered(std::u16string_view part, Allowed allowed) {
    std::string out;
    for (const char16_t c : part) {
        // One refused character empties the whole result, so callers read empty as no match;
        // `allowed` must pass ASCII only, since the cast below keeps just the low byte.
        if (!allowed(c))
            return {};
        out.push_back(static_cast<char>(upperletter(c) ? c + 32 : c));
    }
    return out;
}

bool primarycode(std::u16string_view code) {
    if (code.size() != 2 && code.size() != 3)
        return false;
    const std::string low = lowered(code, letter);
    if (low.empty() || !codes().has(low))
        return false;
    const bool alllower = std::all_of(code.begin(), code.end(), lowerletter);
    const bool allupper = std::all_of(code.begin(), code.end(), upperletter);
    if (alllower || allupper)
        return true;
    // "Rus" is a tag, "Man" and "It" are words.
    const bool titled = upperletter(code[0]) && std::all_of(code.begin() + 1, code.end(), lowerletter);
    return titled && code.size() == 3 && majors().has(low);
}

}  // namespace

bool isflag(std::u16string_view part) {
    static constexpr std::array<const char*, 6> flags = {"forced", "default", "sdh", "hi", "cc", "foreign"};
    // The bounds are the shortest and longest flags, "hi" and "default"; a longer flag added to
    // the list needs the upper one raised.
    if (part.size() < 2 || part.size() > 7)
        return false;
    const std::string low = lowered(part, letter);
    return std::any_of(flags.begin(), flags.end(), [&](const char* f) { return low == f; });
}

bool islanguage(std::u16string_view part) {
    const std::size_t dash = part.find(u'-');
    if (dash == std::u16string_view::npos) {
        if (primarycode(part))
            return true;
        if (part.size() < 4)
            return false;
        const std::string low = lowered(part, [](char16_t c) { return letter(c) || c == u' ' || c == u'-'; });
        return !low.empty() && names().has(low);
    }
    if (!primarycode(part.substr(0, dash)))
        return false;
    // Subtags of two to eight letters or digits: a region (CN, 419), a
    // script (Latn), a variant; none of them empty ("en-", "en-US-").
    std::u16string_view rest = part.substr(dash + 1);
    while (true) {
        const std::size_t next = rest.find(u'-');
        // Without a further dash `next` is npos, and the substr takes all that is left.
        const std::u16string_view sub = rest.substr(0, next);
        if (sub.size() < 2 || sub.size() > 8 ||
            !std::all_of(sub.begin(), sub.end(), [](char16_t c) { return letter(c) || digit(c); }))
            return false;
        if (next == std::u16string_view::npos)
            return true;
        rest = rest.substr(next + 1);
    }
}

TaggedName splittag(std::u16string_view basename) {
    // For "Film.en.forced" cut goes from 14 to 7 to 4, giving "Film" and ".en.forced".
    std::size_t cut = basename.size();  // where the tag found so far begins
    bool language = false;
    while (true) {
        const std::size_t dot = basename.rfind(u'.', cut == 0 ? 0 : cut - 1);
        // A dot at 0 would leave an empty base, so ".en" stays whole.
        if (dot == std::u16string_view::npos || dot == 0 || cut == 0)
            break;
        const std::u16string_view part = basename.substr(dot + 1, cut - dot - 1);
        if (isflag(part)) {
            cut = dot;
        } else if (!language && islanguage(part)) {
            // A second language ends the run: "Film.en.ru" keeps "Film.en" as its base.
            language = true;
            cut = dot;
        } else {
            break;
        }
    }
    return {basename.substr(0, cut), basename.substr(cut)};
}

std::u16string_view leafof(std::u16string_view name) {
    const std::size_t slash = name.rfind(u'/');
    return slash == std::u16string_view::npos ? name : name.substr(slash + 1);
}

std::u16string_view folderof(std::u16string_view name) {
    // The leaf is always the end of the name, so the sizes subtract: "Subs/x.srt" is 10 less 5,
    // leaving "Subs/".
    return name.substr(0, name.size() - leafof(name).size());
}

std::u16string groupkey(std::u16string_view subtitle) {
    // Upper-casing comes after the split, because the case decides what is a tag: "It" made "IT"
    // first would be cut off as a language.
    return platform::upperfull(splittag(basename(leafof(subtitle))).base);
}

}  // namespace core
