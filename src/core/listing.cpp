#include "listing.h"

#include "names.h"
#include "platform.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <string>

namespace core {

namespace {

constexpr std::array<std::u16string_view, 8> videoexts = {
    u".AVI", u".MP4", u".MPG", u".MPEG", u".MKV", u".WMV", u".DIVX", u".MOV"};
constexpr std::array<std::u16string_view, 5> subtitleexts = {u".SRT", u".SSA", u".ASS", u".SUB",
                                                             u".TXT"};

// The sort keys of a list: each name upper-cased and written into one
// buffer in a byte form whose byte order is exactly the order of the UTF-16
// code units: a unit below 0x80 is its own byte, any other three bytes from
// 0x80 up. Names are mostly ASCII, so keys stay short and quick to compare.
// The full upper-casing keeps the length, so a match key (the upper-cased
// base name) is a prefix of its name's key.
class Keys {
public:
    explicit Keys(const std::vector<std::u16string>& names) {
        std::size_t total = 0;
        for (const auto& name : names)
            total += name.size();
        bytes_.reserve(total + total / 8);
        offsets_.reserve(names.size() + 1);
        matchlengths_.reserve(names.size());
        for (const auto& name : names) {
            offsets_.push_back(bytes_.size());
            put(name, basename(name).size());
        }
        offsets_.push_back(bytes_.size());
    }

    std::string_view key(std::size_t i) const {
        return std::string_view(bytes_).substr(offsets_[i], offsets_[i + 1] - offsets_[i]);
    }
    std::string_view matchkey(std::size_t i) const {
        return std::string_view(bytes_).substr(offsets_[i], matchlengths_[i]);
    }

private:
    void put(const std::u16string& name, std::size_t baselength) {
        const std::size_t start = bytes_.size();
        bool ascii = true;
        for (const char16_t c : name)
            ascii = ascii && c < 0x80;
        if (ascii) {
            for (const char16_t c : name)
                bytes_.push_back(static_cast<char>(c >= u'a' && c <= u'z' ? c - 32 : c));
            matchlengths_.push_back(static_cast<std::uint32_t>(baselength));
            return;
        }
        const std::u16string upper = upperfull(name);
        std::size_t matchlength = 0;
        for (std::size_t i = 0; i < upper.size(); ++i) {
            if (i == baselength)
                matchlength = bytes_.size() - start;
            const char16_t c = upper[i];
            if (c < 0x80) {
                bytes_.push_back(static_cast<char>(c));
            } else {
                bytes_.push_back(static_cast<char>(0x80 + (c >> 12)));
                bytes_.push_back(static_cast<char>((c >> 6) & 0x3F));
                bytes_.push_back(static_cast<char>(c & 0x3F));
            }
        }
        if (baselength == upper.size())
            matchlength = bytes_.size() - start;
        matchlengths_.push_back(static_cast<std::uint32_t>(matchlength));
    }

    std::string bytes_;
    std::vector<std::size_t> offsets_;
    std::vector<std::uint32_t> matchlengths_;
};

struct Entry {
    std::string_view key;
    std::size_t index;
};

// Ascending by key, the later-delivered first among equal keys; every key of
// the range shares its first `depth` bytes.
bool before(const Entry& a, const Entry& b, std::size_t depth) {
    const int c = a.key.substr(depth).compare(b.key.substr(depth));
    return c != 0 ? c < 0 : a.index > b.index;
}

// A most-significant-byte-first radix sort: names in one folder tend to share
// long beginnings, which it compares only once.
void radixsort(Entry* a, std::size_t n, std::size_t depth, std::vector<Entry>& scratch) {
    for (;;) {
        if (n < 48) {
            std::sort(a, a + n, [depth](const Entry& x, const Entry& y) { return before(x, y, depth); });
            return;
        }
        // Bucket 0 for the keys that end here, 1 + byte for the others; each
        // count is kept one place up so that the sums give the starts.
        std::array<std::size_t, 258> start{};
        for (std::size_t i = 0; i < n; ++i)
            ++start[a[i].key.size() > depth ? 2 + static_cast<unsigned char>(a[i].key[depth]) : 1];
        std::size_t busiest = 0;
        for (std::size_t s = 1; s < start.size(); ++s) {
            busiest = std::max(busiest, start[s]);
            start[s] += start[s - 1];
        }
        if (busiest == n && start[1] == 0) {
            // A byte common to all: skip the whole common beginning at once.
            std::size_t common = a[0].key.size();
            for (std::size_t i = 1; i < n && common > depth; ++i) {
                const std::string_view k = a[i].key;
                std::size_t m = depth;
                while (m < common && m < k.size() && k[m] == a[0].key[m])
                    ++m;
                common = m;
            }
            depth = std::max(common, depth + 1);
            continue;
        }
        scratch.resize(n);
        std::array<std::size_t, 258> at = start;
        for (std::size_t i = 0; i < n; ++i)
            scratch[at[a[i].key.size() > depth ? 1 + static_cast<unsigned char>(a[i].key[depth]) : 0]++] = a[i];
        std::copy(scratch.begin(), scratch.begin() + static_cast<std::ptrdiff_t>(n), a);
        // The keys that ended are all equal: the later-delivered first.
        std::sort(a, a + start[1], [](const Entry& x, const Entry& y) { return x.index > y.index; });
        // The largest bucket is sorted by this loop, the others by calls of
        // at most half the size: the stack stays shallow whatever the names.
        std::size_t largest = 1;
        for (std::size_t s = 2; s < 257; ++s)
            if (start[s + 1] - start[s] > start[largest + 1] - start[largest])
                largest = s;
        for (std::size_t s = 1; s < 257; ++s)
            if (s != largest && start[s + 1] - start[s] > 1)
                radixsort(a + start[s], start[s + 1] - start[s], depth + 1, scratch);
        a += start[largest];
        n = start[largest + 1] - start[largest];
        ++depth;
    }
}

// The order of the names: ascending by key, the later-delivered first among
// equal keys.
std::vector<std::size_t> sortedorder(const Keys& keys, std::size_t n) {
    std::vector<Entry> entries;
    entries.reserve(n);
    for (std::size_t i = 0; i < n; ++i)
        entries.push_back({keys.key(i), i});
    std::vector<Entry> scratch;
    radixsort(entries.data(), n, 0, scratch);
    std::vector<std::size_t> order;
    order.reserve(n);
    for (const Entry& e : entries)
        order.push_back(e.index);
    return order;
}

// The subtitles of every match key, in sorted order, as chains through a
// small open-addressed table: a film takes the first subtitle still in its
// chain. Slots hold indices only, so the table stays small in the cache.
class SubtitlesByKey {
public:
    static constexpr std::uint32_t none = static_cast<std::uint32_t>(-1);

    SubtitlesByKey(const Keys& keys, const std::vector<std::size_t>& order)
        : keys_(keys), next_(order.size(), none) {
        std::size_t capacity = 16;
        while (capacity < 2 * order.size())
            capacity *= 2;
        slots_.assign(capacity, Slot{});
        for (const std::size_t j : order) {
            const auto index = static_cast<std::uint32_t>(j);
            Slot& slot = find(keys.matchkey(j));
            if (slot.key == none)
                slot.key = slot.head = slot.tail = index;
            else
                slot.tail = next_[slot.tail] = index;
        }
    }

    // The first subtitle of this key still there, or none; it is taken.
    std::uint32_t take(std::string_view key) {
        Slot& slot = find(key);
        const std::uint32_t j = slot.head;
        if (j != none)
            slot.head = next_[j];
        return j;
    }

private:
    struct Slot {
        std::uint32_t hash = 0;
        std::uint32_t key = none;  // a subtitle of this key, to compare with
        std::uint32_t head = none;
        std::uint32_t tail = none;
    };

    // The slot of this key: its own, or the empty one where it would go.
    Slot& find(std::string_view key) {
        const auto hash = static_cast<std::uint32_t>(std::hash<std::string_view>{}(key));
        const std::size_t mask = slots_.size() - 1;
        for (std::size_t at = hash & mask;; at = (at + 1) & mask) {
            Slot& slot = slots_[at];
            if (slot.key == none) {
                slot.hash = hash;
                return slot;
            }
            if (slot.hash == hash && keys_.matchkey(slot.key) == key)
                return slot;
        }
    }

    const Keys& keys_;
    std::vector<std::uint32_t> next_;
    std::vector<Slot> slots_;
};

}  // namespace

Kind kindof(std::u16string_view name) {
    const auto ext = fileext(name);
    if (ext.size() < 4 || ext.size() > 5)
        return Kind::other;
    char16_t buf[5];
    bool ascii = true;
    for (std::size_t i = 0; i < ext.size(); ++i) {
        const char16_t c = ext[i];
        ascii = ascii && c < 0x80;
        buf[i] = c >= u'a' && c <= u'z' ? static_cast<char16_t>(c - 32) : c;
    }
    const std::u16string full = ascii ? std::u16string() : upperfull(ext);
    const std::u16string_view upper = ascii ? std::u16string_view(buf, ext.size()) : full;
    if (std::find(videoexts.begin(), videoexts.end(), upper) != videoexts.end())
        return Kind::film;
    if (std::find(subtitleexts.begin(), subtitleexts.end(), upper) != subtitleexts.end())
        return Kind::subtitle;
    return Kind::other;
}

FolderLists sortandpair(std::vector<std::u16string> films, std::vector<std::u16string> subtitles) {
    const Keys filmkeys(films);
    const Keys subkeys(subtitles);
    const auto filmorder = sortedorder(filmkeys, films.size());
    const auto suborder = sortedorder(subkeys, subtitles.size());

    SubtitlesByKey bykey(subkeys, suborder);
    std::vector<char> subtaken(subtitles.size(), 0);
    FolderLists out;
    out.films.reserve(films.size());
    for (const std::size_t i : filmorder) {
        const std::uint32_t j = bykey.take(filmkeys.matchkey(i));
        if (j != SubtitlesByKey::none)
            subtaken[j] = 1;
        else
            out.films.push_back(std::move(films[i]));
    }
    out.subtitles.reserve(subtitles.size());
    for (const std::size_t j : suborder)
        if (!subtaken[j])
            out.subtitles.push_back(std::move(subtitles[j]));
    return out;
}

namespace {

// The ordered extraction: again and again the smallest name not yet taken.
std::vector<std::u16string> nextsmallest(listptr list) {
    std::vector<std::u16string> out;
    for (;;) {
        listptr candidate = list;
        while (candidate && candidate->del)
            candidate = candidate->Next;
        if (!candidate)
            return out;
        std::u16string name = candidate->item;
        for (listptr p = list; p; p = p->Next)
            if (!p->del && upperfull(p->item) < upperfull(name))
                name = p->item;
        for (listptr p = list; p; p = p->Next)
            if (p->item == name) {
                p->del = true;
                break;
            }
        out.push_back(std::move(name));
    }
}

}  // namespace

FolderLists sortandpairliteral(std::vector<std::u16string> films,
                              std::vector<std::u16string> subtitles) {
    listptr filmlist = nullptr;
    listptr sublist = nullptr;
    for (auto& name : films)
        additem(filmlist, std::move(name));
    for (auto& name : subtitles)
        additem(sublist, std::move(name));
    FolderLists out{nextsmallest(filmlist), nextsmallest(sublist)};
    clearlist(filmlist);
    clearlist(sublist);

    auto& f = out.films;
    auto& s = out.subtitles;
    std::size_t i = 0;
    while (i < f.size() && !s.empty()) {
        bool found = false;
        for (std::size_t j = 0; j < s.size(); ++j) {
            if (matchkey(f[i]) == matchkey(s[j])) {
                f.erase(f.begin() + static_cast<std::ptrdiff_t>(i));
                s.erase(s.begin() + static_cast<std::ptrdiff_t>(j));
                found = true;
                break;
            }
        }
        if (!found)
            ++i;
    }
    return out;
}

FolderLists readfolder() {
    std::vector<std::u16string> films;
    std::vector<std::u16string> subtitles;
    const platform::errcode error = platform::listfolder(u"", platform::maskall, [&](std::u16string&& name) {
        switch (kindof(name)) {
        case Kind::film:
            films.push_back(std::move(name));
            break;
        case Kind::subtitle:
            subtitles.push_back(std::move(name));
            break;
        case Kind::other:
            break;
        }
    });
    FolderLists lists = sortandpair(std::move(films), std::move(subtitles));
    lists.error = error;
    return lists;
}

}  // namespace core
