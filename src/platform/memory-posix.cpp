#include "platform/memory.h"

#include <cstdint>

#include <sys/mman.h>

namespace platform {

void uselargepages(void* block, std::size_t bytes) {
    // The whole small pages the block lies in, so that a block of its own
    // mapping stays one mapping (advice on part of it would split it, and a
    // split mapping can no longer grow by remapping); the system backs with
    // a large page only the large pages that lie wholly inside.
    constexpr std::uintptr_t page = 4096;
    const auto start = reinterpret_cast<std::uintptr_t>(block);
    const std::uintptr_t begin = start & ~(page - 1);
    const std::uintptr_t end = (start + bytes + page - 1) & ~(page - 1);
    ::madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);  // a hint: refused is as before
}

}  // namespace platform
