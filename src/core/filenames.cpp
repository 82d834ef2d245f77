/*
 * Keeps lists of names as small offset-and-length refs into one shared block of UTF-16 text.
 * Writer asks the block for room, the caller fills it, and keep seals the name with a NUL and
 * appends its ref to the chosen list. Only lists() gives the lists their hold on the block and
 * their text pointer, so it comes last. After that, erasing, moving and picking touch refs alone
 * and leave the text where other lists may still be reading it.
 */
#include "core/filenames.h"

#include "core/arena.h"
#include "platform/memory.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>
#include <stdexcept>

namespace core {

// The units of every name, each followed by a NUL, in one growing block
// (detail::Grow: a large one grows without a copy and with few page faults),
// fitted to its text once written.
struct FileNames::Block {
    detail::Grow<char16_t> units;

    char16_t* room(std::size_t n) { return units.room(n + 1); }
    std::uint32_t keep(std::size_t n) {
        const std::size_t at = units.size();
        // Refs hold 32-bit offsets, so the block's length, NULs included, must fit in 32 bits; the
        // test runs before the name is committed.
        if (at + n + 1 > UINT32_MAX)
            throw std::length_error("names too long for one list");
        units.data()[at + n] = u'\0';
        units.keep(n + 1);
        return static_cast<std::uint32_t>(at);
    }
    void fit() { units.fit(); }
};

namespace {

// From a megabyte on, whole large pages: the last one is mostly used.
constexpr std::size_t largerefs = std::size_t{1} << 20, largepage = std::size_t{2} << 20;

// Rounds up to a multiple of largepage, which the mask needs to be a power of two: 3,000,000 bytes
// become 4,194,304.
std::size_t blockbytes(std::size_t bytes) { return (bytes + largepage - 1) & ~(largepage - 1); }

}  // namespace

FileNames::Ref* FileNames::RefAllocator::allocate(std::size_t n) {
    // The bound keeps both the multiplication and the later rounding up to a large page from
    // overflowing.
    if (n > (SIZE_MAX - largepage) / sizeof(Ref))
        throw std::bad_alloc();
    const std::size_t bytes = n * sizeof(Ref);
    void* refs = bytes >= largerefs ? platform::growblock(nullptr, 0, blockbytes(bytes)) : std::malloc(bytes);
    if (!refs)
        throw std::bad_alloc();
    return static_cast<Ref*>(refs);
}

void FileNames::RefAllocator::deallocate(Ref* refs, std::size_t n) noexcept {
    const std::size_t bytes = n * sizeof(Ref);
    // Must make the same choice from n as allocate did, or memory would go back to the wrong
    // allocator.
    if (bytes >= largerefs)
        platform::freeblock(refs, blockbytes(bytes));
    else
        std::free(refs);
}

template <class Names>
void FileNames::writeall(const Names& names) {
    std::size_t units = 0;
    for (const auto& name : names)
        units += std::u16string_view(name).size() + 1;
    Writer writer(1, units);
    writer.reserve(0, names.size());
    for (const auto& name : names) {
        const std::u16string_view text(name);
        std::copy(text.begin(), text.end(), writer.room(text.size()));
        writer.keep(0, text.size());
    }
    *this = std::move(writer.lists().front());
}

FileNames::FileNames(std::initializer_list<std::u16string_view> names) { writeall(names); }

FileNames::FileNames(const std::vector<std::u16string>& names) { writeall(names); }

void FileNames::erase(std::size_t first, std::size_t count) {
    refs_.erase(refs_.begin() + static_cast<std::ptrdiff_t>(first),
                refs_.begin() + static_cast<std::ptrdiff_t>(first + count));
}

void FileNames::move(std::size_t from, std::size_t to) {
    const auto at = [&](std::size_t k) { return refs_.begin() + static_cast<std::ptrdiff_t>(k); };
    // With a, b, c, d, moving 1 to 3 gives a, c, d, b; moving 3 to 1 gives a, d, b, c.
    if (from < to)
        std::rotate(at(from), at(from + 1), at(to + 1));
    else if (to < from)
        std::rotate(at(to), at(from), at(from + 1));
}

FileNames FileNames::picked(const std::vector<std::size_t>& places) const {
    FileNames out;
    out.block_ = block_;
    out.units_ = units_;
    out.refs_.reserve(places.size());
    // Places may repeat or come in any order; one beyond the list makes at() throw.
    for (const std::size_t k : places)
        out.refs_.push_back(refs_.at(k));
    return out;
}

FileNames::operator std::vector<std::u16string>() const { return std::vector<std::u16string>(begin(), end()); }

bool operator==(const FileNames& a, const FileNames& b) { return std::equal(a.begin(), a.end(), b.begin(), b.end()); }

bool operator==(const FileNames& a, const std::vector<std::u16string>& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](std::u16string_view x, std::u16string_view y) { return x == y; });
}

FileNames::Writer::Writer(std::size_t lists, std::size_t units) : block_(std::make_shared<Block>()), lists_(lists) {
    // Block::room adds a unit for the NUL itself, hence the minus one, which would wrap round at
    // zero.
    if (units > 0)
        block_->room(units - 1);
}

FileNames::Writer::~Writer() = default;

void FileNames::Writer::reserve(std::size_t list, std::size_t names) { lists_[list].refs_.reserve(names); }

char16_t* FileNames::Writer::room(std::size_t n) { return block_->room(n); }

void FileNames::Writer::keep(std::size_t list, std::size_t n) {
    const std::uint32_t at = block_->keep(n);
    lists_[list].refs_.push_back({at, static_cast<std::uint32_t>(n)});
}

std::vector<FileNames> FileNames::Writer::lists() {
    block_->fit();
    for (FileNames& list : lists_) {
        list.block_ = block_;
        list.units_ = block_->units.data();
    }
    // Leaves the writer without lists, so neither reserve nor keep may follow.
    return std::move(lists_);
}

}  // namespace core
