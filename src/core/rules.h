// The rules of a name: everything that decides which names pair up and what
// a renamed file is called, as one value that the listing, the rename and the
// plan all take. Its defaults are the program's original behaviour; a new
// option is a new member here, with a default that leaves that behaviour be.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace core {

// Which file of a pair is renamed: the subtitle takes the film's base name, or
// the film takes the subtitle's.
enum class Direction { subsasfilm, filmassubs };

// Where a name's extension begins: its last dot, unless a "\" or ":" comes
// after that dot; npos when there is none. The same for a name's UTF-16 and
// for its bytes as the platform lists them, whose bytes below 0x80 are the
// characters themselves.
template <class Char>
constexpr std::size_t extensionat(std::basic_string_view<Char> name) {
    for (std::size_t i = name.size(); i-- > 0;) {
        const Char c = name[i];
        if (c == Char('.'))
            return i;
        if (c == Char('\\') || c == Char(':'))
            return std::basic_string_view<Char>::npos;
    }
    return std::basic_string_view<Char>::npos;
}

struct RenameRules {
    Direction direction = Direction::subsasfilm;
    // A subtitle keeps its language tag (Film.rus.srt), and subtitles whose
    // names differ only in their tags go together (--keep-language).
    bool keeplanguage = false;
    // Subtitles in the Subs folders below join the list ("Subs/x.srt") and
    // move beside the films when renamed (--subfolders).
    bool subfolders = false;

    // How many code units (or bytes) from its start make the part of `name`
    // that pairs, its match key before letter case is folded; `extension`
    // is where its extension begins (extensionat). Letter case counts
    // nowhere: keys are compared fully upper-cased. The listing asks this of
    // a name's bytes, matchkey of its UTF-16: one rule for both.
    template <class Char>
    constexpr std::size_t keylength(std::basic_string_view<Char> name, std::size_t extension) const {
        (void)name;
        return extension;
    }

    // The name a subtitle is read by apart from the list (its episode number):
    // its own file name, without the folder it was listed from and without its
    // language tag.
    std::u16string ownname(std::u16string_view listed) const;
    // Whether that is always the name as listed, so nothing need be read apart.
    bool plainnames() const { return !keeplanguage && !subfolders; }

    // No option is on: names pair and are renamed as the program always did,
    // in either direction.
    bool original() const { return *this == RenameRules{.direction = direction}; }

    bool operator==(const RenameRules&) const = default;
};

// Two names pair up exactly when their keys are equal.
std::u16string matchkey(std::u16string_view name, const RenameRules& rules);

}  // namespace core
