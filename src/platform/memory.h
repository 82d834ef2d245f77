// Large blocks of memory.
#pragma once

#include <cstddef>

namespace platform {

// A block for a large array that grows, taken from the system itself: it
// grows and shrinks by remapping its pages, without a copy, is backed by
// large pages where the system offers them (so that filling it costs a few
// page faults instead of one a small page), and goes back to the system
// whole when freed. `block` is null for a new one, else one of these of
// `bytes`; what it held stays, up to the smaller size. Null when there is
// no memory, the block left as it was.
void* growblock(void* block, std::size_t bytes, std::size_t newbytes);
void freeblock(void* block, std::size_t bytes);

// Makes the pages of memory about to be written present at once: one call
// for many small pages, not a page fault each, which is dear on a virtual
// machine. A hint: where the system cannot, each page comes at its first
// touch as before. The memory must be the caller's own.
void prefault(void* from, std::size_t bytes);

}  // namespace platform
