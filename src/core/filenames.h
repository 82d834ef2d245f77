// A list of file names that refer into one block of UTF-16 text, which the
// lists made from it share: the listing writes both its lists into one
// block, and a list that loses entries or is picked from keeps pointing into
// it. The block goes with the last list that refers to it.
#pragma once

#include <compare>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace core {

// One name of such a list: a view of its text, valid while a list that refers
// to the block lives, and ended by a NUL for the system calls that want one.
class FileName : public std::u16string_view {
public:
    FileName() : std::u16string_view(u"", 0) {}
    const char16_t* c_str() const { return data(); }
    // A copy of its own, for whatever keeps the name beyond the lists.
    operator std::u16string() const { return std::u16string(data(), size()); }

private:
    friend class FileNames;
    FileName(const char16_t* text, std::size_t size) : std::u16string_view(text, size) {}
};

class FileNames {
    struct Ref {
        std::uint32_t at;  // the name's first unit in the block
        std::uint32_t size;
    };
    // A big list's refs are of the system's large pages where it has them:
    // a million names' refs then cost a few page faults, not one each small
    // page. Small lists' come from the heap as before.
    struct RefAllocator {
        using value_type = Ref;
        template <class U>
        struct rebind {
            static_assert(std::is_same_v<U, Ref>, "refs only");
            using other = RefAllocator;
        };
        Ref* allocate(std::size_t n);
        void deallocate(Ref* refs, std::size_t n) noexcept;
        friend bool operator==(RefAllocator, RefAllocator) { return true; }
    };

public:
    class Writer;

    class iterator {
    public:
        using iterator_category = std::random_access_iterator_tag;
        using value_type = FileName;
        using difference_type = std::ptrdiff_t;
        using reference = FileName;
        using pointer = void;

        iterator() = default;
        FileName operator*() const { return {units_ + ref_->at, ref_->size}; }
        FileName operator[](difference_type n) const { return *(*this + n); }
        iterator& operator++() { return ++ref_, *this; }
        iterator operator++(int) { return {units_, ref_++}; }
        iterator& operator--() { return --ref_, *this; }
        iterator operator--(int) { return {units_, ref_--}; }
        iterator& operator+=(difference_type n) { return ref_ += n, *this; }
        iterator& operator-=(difference_type n) { return ref_ -= n, *this; }
        friend iterator operator+(iterator i, difference_type n) { return i += n; }
        friend iterator operator+(difference_type n, iterator i) { return i += n; }
        friend iterator operator-(iterator i, difference_type n) { return i -= n; }
        friend difference_type operator-(iterator a, iterator b) { return a.ref_ - b.ref_; }
        friend bool operator==(iterator a, iterator b) { return a.ref_ == b.ref_; }
        friend auto operator<=>(iterator a, iterator b) { return a.ref_ <=> b.ref_; }

    private:
        friend class FileNames;
        iterator(const char16_t* units, const Ref* ref) : units_(units), ref_(ref) {}
        const char16_t* units_ = nullptr;
        const Ref* ref_ = nullptr;
    };
    using const_iterator = iterator;
    using value_type = FileName;
    using size_type = std::size_t;

    FileNames() = default;
    // Lists of their own block, from names held otherwise.
    FileNames(std::initializer_list<std::u16string_view> names);
    explicit FileNames(const std::vector<std::u16string>& names);

    std::size_t size() const { return refs_.size(); }
    bool empty() const { return refs_.empty(); }
    FileName operator[](std::size_t i) const { return {units_ + refs_[i].at, refs_[i].size}; }
    FileName front() const { return (*this)[0]; }
    FileName back() const { return (*this)[size() - 1]; }
    iterator begin() const { return {units_, refs_.data()}; }
    iterator end() const { return {units_, refs_.data() + refs_.size()}; }

    // The `count` names from `first` on leave the list; the rest keep their order.
    void erase(std::size_t first, std::size_t count);
    // The name at `from` moves to `to`; those between close up.
    void move(std::size_t from, std::size_t to);
    // The names at `places`, in that order, in a list over the same block.
    FileNames picked(const std::vector<std::size_t>& places) const;

    // The names as strings of their own.
    operator std::vector<std::u16string>() const;

    friend bool operator==(const FileNames& a, const FileNames& b);
    friend bool operator==(const FileNames& a, const std::vector<std::u16string>& b);

private:
    struct Block;
    template <class Names>
    void writeall(const Names& names);

    std::shared_ptr<const Block> block_;
    const char16_t* units_ = nullptr;  // the block's text, which no longer changes
    std::vector<Ref, RefAllocator> refs_;
};

// Writes the names of several lists into the one block they share, a name at
// a time; no list reads the block before `lists` hands them out.
class FileNames::Writer {
public:
    // `lists` lists, their names about `units` units in all, NULs included.
    Writer(std::size_t lists, std::size_t units);
    ~Writer();
    Writer(const Writer&) = delete;
    Writer& operator=(const Writer&) = delete;

    void reserve(std::size_t list, std::size_t names);
    // Room for a name of at most n units, valid until the next call.
    char16_t* room(std::size_t n);
    // The n units written into the room are the next name of `list`.
    void keep(std::size_t list, std::size_t n);
    // The lists, the block they share fitted to its text.
    std::vector<FileNames> lists();

private:
    std::shared_ptr<Block> block_;
    std::vector<FileNames> lists_;
};

}  // namespace core
