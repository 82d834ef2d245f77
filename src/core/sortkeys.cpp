#include "core/sortkeys.h"

#include "platform/text.h"

#include <random>

namespace core::detail {

namespace {

// The hash of a match key, upper-cased as it is read, under secrets chosen
// afresh by each process, so that names made without knowing them cannot be
// made to fall together. Each eight bytes of the key, as two halves each
// plus its own secret, are multiplied and summed up (NH, as in UMAC: two
// keys of one length sum alike with a chance of 2^-32); longer keys start
// again every 256 bytes, with the sum so far mixed in. The length is added
// and the sum's bits are mixed so that its top bits can choose a bucket.
class KeyHash {
public:
    KeyHash() {
        std::random_device random;
        for (auto& k : secret_)
            k = random();
    }

    std::uint64_t operator()(const unsigned char* p, std::size_t n) const {
        std::uint64_t sum = n;
        std::size_t i = 0;
        do {
            sum = mix(sum);
            const std::size_t end = std::min(n, i + 4 * secret_.size());
            const std::uint32_t* k = secret_.data();
            // Whole words, then the last one cut to the key's end.
            for (; i + 8 <= end; i += 8, k += 2)
                sum += term(foldedword(p + i, 8), k);
            if (i < end) {
                sum += term(foldedword(p + i, end - i), k);
                i = end;
            }
        } while (i < n);
        return mix(sum);
    }

private:
    static std::uint64_t term(std::uint64_t w, const std::uint32_t* k) {
        return std::uint64_t{static_cast<std::uint32_t>(w) + k[0]} * static_cast<std::uint32_t>((w >> 32) + k[1]);
    }

    // Every bit of the result depends on every bit of v.
    static std::uint64_t mix(std::uint64_t v) {
        v ^= v >> 33;
        v *= 0xff51afd7ed558ccd;
        v ^= v >> 33;
        v *= 0xc4ceb9fe1a85ec53;
        return v ^ (v >> 33);
    }

    std::array<std::uint32_t, 64> secret_;
};

const KeyHash& keyhash() {
    static const KeyHash hash;
    return hash;
}

}  // namespace

std::uint32_t matchhash(const unsigned char* keys, const Entry& e) {
    return static_cast<std::uint32_t>(keyhash()(keys + e.at, e.matchsize) >> 32);
}

void matchhashes(const unsigned char* keys, const Entry* entries, std::size_t n, std::uint32_t* out) {
    const KeyHash& hash = keyhash();
    for (std::size_t i = 0; i < n; ++i)
        out[i] = static_cast<std::uint32_t>(hash(keys + entries[i].at, entries[i].matchsize) >> 32);
}

namespace {

// The capitals of the units below 0x800 (ASCII, Latin, Greek, Cyrillic,
// Hebrew, Arabic ...), which the system upper-cases one unit at a time:
// asked once, not for every name.
constexpr char16_t tableend = 0x800;

const std::u16string& capitals() {
    static const std::u16string table = [] {
        std::u16string units(tableend, u'\0');
        for (char16_t c = 0; c < tableend; ++c)
            units[c] = c;
        platform::upperfullinplace(units);
        return units;
    }();
    return table;
}

// The name upper-cased into `upper`: through the table when every unit is in it.
void uppercased(std::u16string_view name, std::u16string& upper) {
    upper.resize(name.size());
    const std::u16string& table = capitals();
    for (std::size_t i = 0; i < name.size(); ++i) {
        const char16_t c = name[i];
        if (c < tableend) {
            upper[i] = table[c];
        } else {
            upper.assign(name);
            platform::upperfullinplace(upper);
            return;
        }
    }
}

}  // namespace

void writekey(std::u16string_view name, std::size_t keyunits, Arena& arena, Entry& e, std::u16string& upper) {
    uppercased(name, upper);
    const char16_t* units = upper.data();
    const std::size_t length = upper.size();
    unsigned char* out = arena.room(3 * length);
    std::size_t n = 0, match = 0;
    for (std::size_t i = 0; i < length; ++i) {
        if (i == keyunits)
            match = n;
        const char16_t c = units[i];
        if (c < 0x80) {
            out[n++] = static_cast<unsigned char>(c);
        } else {
            out[n++] = static_cast<unsigned char>(0x80 + (c >> 12));
            out[n++] = static_cast<unsigned char>((c >> 6) & 0x3F);
            out[n++] = static_cast<unsigned char>(c & 0x3F);
        }
    }
    if (keyunits >= length)
        match = n;
    e.setsizes(n, match);
    e.own = 0;
    e.taken = 0;
    e.at = arena.keep(n);
}

}  // namespace core::detail
