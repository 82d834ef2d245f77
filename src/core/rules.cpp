#include "core/rules.h"

#include "platform/text.h"

namespace core {

std::u16string matchkey(std::u16string_view name, const RenameRules& rules) {
    const std::size_t ext = extensionat(name);
    return platform::upperfull(name.substr(0, rules.keylength(name, ext == name.npos ? name.size() : ext)));
}

}  // namespace core
