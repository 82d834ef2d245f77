/*
 * Turns a name into its pairing key, and a listed subtitle into its own file name.
 */
#include "core/rules.h"

#include "core/langtag.h"
#include "core/names.h"
#include "platform/text.h"

namespace core {

std::u16string matchkey(std::u16string_view name, const RenameRules& rules) {
    const std::size_t ext = extensionat(name);
    // Without an extension the whole name is the key: "film" and "Film.avi" both give "FILM".
    return platform::upperfull(name.substr(0, rules.keylength(name, ext == name.npos ? name.size() : ext)));
}

std::u16string RenameRules::ownname(std::u16string_view listed) const {
    const std::u16string_view leaf = leafof(listed);
    const std::u16string_view base = basename(leaf);
    return std::u16string(keeplanguage ? splittag(base).base : base) + std::u16string(fileext(leaf));
}

}  // namespace core
