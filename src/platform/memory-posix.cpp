#include "platform/memory.h"

#include <cstdint>

#include <sys/mman.h>
#include <unistd.h>

namespace platform {

namespace {

// Blocks begin at a large page's boundary, so that each of their whole large
// pages can be one; the part past the last is of small pages, so that
// fitting a block gives back all that lies past its end.
constexpr std::size_t large = std::size_t{2} << 20;

std::size_t pages(std::size_t bytes) {
    static const std::size_t small = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
    return (bytes + small - 1) & ~(small - 1);
}

// A new mapping of `bytes` (whole small pages) at a large page's boundary:
// a large page more is mapped, and what lies outside given back.
void* mapaligned(std::size_t bytes) {
    void* mapped = ::mmap(nullptr, bytes + large, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED)
        return nullptr;
    const auto start = reinterpret_cast<std::uintptr_t>(mapped);
    const std::uintptr_t begin = (start + large - 1) & ~(large - 1);
    if (begin > start)
        ::munmap(mapped, begin - start);
    ::munmap(reinterpret_cast<void*>(begin + bytes), start + large - begin);
    void* block = reinterpret_cast<void*>(begin);
    ::madvise(block, bytes, MADV_HUGEPAGE);  // a hint: refused is as before
    return block;
}

}  // namespace

void* growblock(void* block, std::size_t bytes, std::size_t newbytes) {
    const std::size_t had = pages(bytes), want = pages(newbytes);
    if (!block)
        return mapaligned(want);
    if (had == want)
        return block;
    // In place when the addresses after it are free, and always to shrink.
    if (::mremap(block, had, want, 0) != MAP_FAILED)
        return block;
    // Else its pages move, without a copy, to the start of a new block,
    // moved at the new size so that the block stays one mapping: kernels
    // before 6.17 remap no range that spans two.
    void* grown = mapaligned(want);
    if (!grown)
        return nullptr;
    if (::mremap(block, had, want, MREMAP_MAYMOVE | MREMAP_FIXED, grown) == MAP_FAILED) {
        ::munmap(grown, want);
        return nullptr;
    }
    ::madvise(grown, want, MADV_HUGEPAGE);
    return grown;
}

void prefault(void* from, std::size_t bytes) {
    // From the page `from` lies in, which is at least partly the caller's
    // and so mapped, up to the last page wholly inside: the page past the
    // end may be no one's. Present pages keep what they hold.
    static const std::size_t small = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
    const auto begin = reinterpret_cast<std::uintptr_t>(from) & ~(small - 1);
    const auto end = (reinterpret_cast<std::uintptr_t>(from) + bytes) & ~(small - 1);
    if (end > begin)
        ::madvise(reinterpret_cast<void*>(begin), end - begin, MADV_POPULATE_WRITE);  // refused is as before
}

void freeblock(void* block, std::size_t bytes) {
    if (block)
        ::munmap(block, pages(bytes));
}

}  // namespace platform
