/*
 * Finds c's signed difference through two tables and adds it; c = 300 uses upperblocks[2] and
 * offset 44.
 */
#include "text/upper.h"

#include "text/tables.h"

namespace text {

char32_t simpleupper(char32_t c) {
    if (c >= detail::upperend)
        return c;
    const std::uint8_t block = detail::upperblocks[c / detail::upperblock];
    return static_cast<char32_t>(static_cast<std::int32_t>(c) + detail::upperdeltas[block][c % detail::upperblock]);
}

}  // namespace text
