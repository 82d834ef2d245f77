// The listing's sort and pairing over names given as UTF-16, for the tests
// and the benchmarks (the program itself only lists folders), and the
// original method as the reference they are checked and measured against.
#pragma once

#include "core/listing.h"

#include <string>
#include <vector>

namespace core {

// Both lists from names in the order the folder delivered them: ascending by
// their full upper-casing, the later-delivered first among names equal that
// way; then each film leaves with the first subtitle of its match key.
FolderLists sortandpair(std::vector<std::u16string> films, std::vector<std::u16string> subtitles,
                        const RenameRules& rules = {});

// The same result by the original method (name lists, repeated search for the
// smallest, pairing by scanning), quadratic, with the original rules spelled
// out here again: the reference shares no code with what it checks.
FolderLists sortandpairliteral(std::vector<std::u16string> films,
                              std::vector<std::u16string> subtitles);

}  // namespace core
