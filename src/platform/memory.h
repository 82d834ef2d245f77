// Large blocks of memory.
#pragma once

#include <cstddef>

namespace platform {

// Asks the system to back a large block's whole large pages with large
// pages where it offers them, so that filling the block costs a few page
// faults instead of one for every small page; elsewhere nothing happens.
void uselargepages(void* block, std::size_t bytes);

}  // namespace platform
