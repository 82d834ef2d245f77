// Accented Latin letters, which the Cyrillic code page cannot hold, as plain
// ASCII letters; on any other code page a path passes unchanged.
#pragma once

#include <string>
#include <string_view>

namespace core {

std::u16string translit(std::u16string_view path);

}  // namespace core
