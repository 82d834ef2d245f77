#include "platform/memory.h"

namespace platform {

// Large pages on Windows need a privilege an ordinary user lacks, and are
// taken whole when the block is allocated, not asked for afterwards.
void uselargepages(void*, std::size_t) {}

}  // namespace platform
