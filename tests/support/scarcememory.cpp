/*
 * While a NoMemory lives, one shared flag makes growblock return null and leave the old block as
 * it was; otherwise blocks come from realloc and end in free.
 */
#include "scarcememory.h"

#include "platform/memory.h"

#include <cstdlib>

namespace {
bool refused = false;
}  // namespace

namespace testsupport {
NoMemory::NoMemory() { refused = true; }
NoMemory::~NoMemory() { refused = false; }
}  // namespace testsupport

namespace platform {

void* growblock(void* block, std::size_t, std::size_t newbytes) {
    return refused ? nullptr : std::realloc(block, newbytes);
}

void freeblock(void* block, std::size_t) { std::free(block); }

void prefault(void*, std::size_t) {}

}  // namespace platform
