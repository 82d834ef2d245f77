// The listing's storage: every name's sort key in one arena, and the entries
// that point into it. Internal to the listing and its tests.
#pragma once

#include "platform/memory.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <stdexcept>
#include <type_traits>
#include <utility>

namespace core::detail {

// From this size on, a block is of the system's own pages
// (platform::growblock): it grows without a copy, with large pages where the
// system has them, and goes back whole when freed.
inline constexpr std::size_t largeblock = std::size_t{4} << 20;

// A growing array of plain values, in one block: a big folder costs few page
// faults and no copies as it grows, and a lower peak of memory.
template <class T>
class Grow {
    static_assert(std::is_trivially_copyable_v<T>);

public:
    Grow() = default;
    Grow(const Grow&) = delete;
    Grow& operator=(const Grow&) = delete;
    Grow(Grow&& other) noexcept
        : data_(std::exchange(other.data_, nullptr)),
          size_(std::exchange(other.size_, 0)),
          capacity_(std::exchange(other.capacity_, 0)),
          ready_(std::exchange(other.ready_, 0)),
          large_(std::exchange(other.large_, false)) {}
    ~Grow() { release(); }

    // Room for n more values at the end, valid until the next call.
    T* room(std::size_t n) {
        if (n > capacity_ - size_)
            grow(n);
        if (size_ + n > ready_)
            prepare(size_ + n);
        return data_ + size_;
    }
    // Keeps n values written into the room; returns where they begin.
    std::size_t keep(std::size_t n) {
        const std::size_t at = size_;
        size_ += n;
        return at;
    }
    void push_back(const T& value) {
        *room(1) = value;
        ++size_;
    }
    void shrink(std::size_t n) { size_ = n; }
    // Gives back the room past the values kept: a large block shrinks in
    // place, its pages past the end returned to the system.
    void fit() {
        if (capacity_ > size_ && size_ > 0)
            resize(size_);
    }
    // Hands over the values' block, fitted, to go when the last owner does;
    // the array is left empty.
    std::shared_ptr<const T> share() {
        fit();
        T* data = std::exchange(data_, nullptr);
        const std::size_t bytes = std::exchange(capacity_, 0) * sizeof(T);
        size_ = ready_ = 0;
        if (std::exchange(large_, false))
            return {data, [bytes](const T* p) { platform::freeblock(const_cast<T*>(p), bytes); }};
        return {data, [](const T* p) { std::free(const_cast<T*>(p)); }};
    }
    // Frees every value, as soon as they are done with.
    void release() {
        if (large_)
            platform::freeblock(data_, capacity_ * sizeof(T));
        else
            std::free(data_);
        data_ = nullptr;
        size_ = capacity_ = ready_ = 0;
        large_ = false;
    }

    T* data() { return data_; }
    const T* data() const { return data_; }
    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    T& operator[](std::size_t i) { return data_[i]; }
    const T& operator[](std::size_t i) const { return data_[i]; }
    T* begin() { return data_; }
    T* end() { return data_ + size_; }
    const T* begin() const { return data_; }
    const T* end() const { return data_ + size_; }

private:
    // A small block's pages from the end of what is kept up to `need` and
    // a little further, present at once; a large block's come a large page
    // a fault, which costs little.
    static constexpr std::size_t readyahead = std::size_t{32} << 10;
    void prepare(std::size_t need) {
        const std::size_t from = std::max(ready_, size_);
        ready_ = std::min(capacity_, std::max(need, from + readyahead / sizeof(T)));
        if (!large_)
            platform::prefault(data_ + from, (ready_ - from) * sizeof(T));
    }

    // A small block four times over: the C library may move it with a copy
    // into new pages, so it moves half as often, and the room it does not
    // use is never touched. A large one grows in place.
    void grow(std::size_t n) {
        if (!resize(std::max({(large_ ? 2 : 4) * capacity_, size_ + n, 65536 / sizeof(T)})))
            throw std::bad_alloc();
    }
    // A block once large stays one of the system's, even when fitted smaller.
    bool resize(std::size_t capacity) {
        const std::size_t bytes = capacity * sizeof(T);
        void* block;
        if (large_) {
            block = platform::growblock(data_, capacity_ * sizeof(T), bytes);
        } else if (bytes >= largeblock) {
            block = platform::growblock(nullptr, 0, bytes);
            if (block) {
                if (size_ > 0)
                    std::memcpy(block, data_, size_ * sizeof(T));
                std::free(data_);
                large_ = true;
            }
        } else {
            block = std::realloc(data_, bytes);
        }
        if (!block)
            return false;
        data_ = static_cast<T*>(block);
        capacity_ = capacity;
        ready_ = std::min(ready_, size_);  // a block moved may be new pages past what it held
        return true;
    }

    T* data_ = nullptr;
    std::size_t size_ = 0;
    std::size_t capacity_ = 0;
    std::size_t ready_ = 0;  // values whose pages are present
    bool large_ = false;
};

// One name as the pairing and the sort see it, in eight bytes: a folder of
// a million names holds a million of them. Keys are delivered in the order
// of the arena, so `at` also tells which of two names came later.
struct Entry {
    static constexpr std::size_t longest = 0x3FFF;  // key bytes; a name has at most 255 units

    std::uint32_t at;              // its key in the arena
    std::uint16_t size;            // of the key
    std::uint16_t matchsize : 14;  // of the match key, the key's beginning
    std::uint16_t own : 1;         // the name is its key's own bytes (all ASCII)
    std::uint16_t taken : 1;       // paired: it leaves the lists

    void setsizes(std::size_t key, std::size_t match) {
        if (key > longest)
            throw std::length_error("a name too long for the listing");
        size = static_cast<std::uint16_t>(key);
        matchsize = static_cast<std::uint16_t>(match) & longest;
    }
};
static_assert(sizeof(Entry) == 8);

// Every key, and the bytes of the names that are not their own keys, one
// after the other. Eight zero bytes follow the last, so that eight bytes can
// be read at once from anywhere in a key.
class Arena {
public:
    unsigned char* room(std::size_t n) { return bytes_.room(n + 8); }
    std::uint32_t keep(std::size_t n) {
        std::memset(bytes_.data() + bytes_.size() + n, 0, 8);
        const std::size_t at = bytes_.keep(n);
        if (at + n > UINT32_MAX)
            throw std::length_error("names too long for one listing");
        return static_cast<std::uint32_t>(at);
    }
    std::uint32_t put(const void* bytes, std::size_t n) {
        std::memcpy(room(n), bytes, n);
        return keep(n);
    }
    const unsigned char* data() const { return bytes_.data(); }
    unsigned char* data() { return bytes_.data(); }
    std::size_t size() const { return bytes_.size(); }

    // Gives back the room past the bytes kept.
    void fit() { cut(bytes_.size()); }
    // Keeps only the first n bytes, with the zeros after them, and gives
    // back the room past them.
    void cut(std::size_t n) {
        if (n > bytes_.size())
            return;
        bytes_.shrink(n);
        std::memset(room(0), 0, 8);
        bytes_.shrink(n + 8);
        bytes_.fit();
        bytes_.shrink(n);
    }

private:
    Grow<unsigned char> bytes_;
};

}  // namespace core::detail
