#include "platform/memory.h"

#include <cstdlib>

namespace platform {

// The C runtime's heap gives large blocks pages of their own already; large
// pages need a privilege an ordinary user lacks.
void* growblock(void* block, std::size_t, std::size_t newbytes) { return std::realloc(block, newbytes); }

void freeblock(void* block, std::size_t) { std::free(block); }

// The heap's pages come as they are touched; nothing to ask for ahead.
void prefault(void*, std::size_t) {}

}  // namespace platform
