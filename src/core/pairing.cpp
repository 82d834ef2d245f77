#include "core/pairing.h"

#include "core/radixsort.h"
#include "core/sortkeys.h"

#include <algorithm>
#include <bit>
#include <memory>
#include <vector>

namespace core::detail {

namespace {

// Groups of up to about 2^13 places: one group's places are held at a time,
// not a whole list's, and they stay in the cache while they are sorted.
constexpr unsigned groupwidth = 13;

// Each list's entries by group, in one pass and not one a group: `order`
// holds them group after group (in list order within one), and group g's
// are those from starts[g] to starts[g + 1]. Each hash is made once, in list
// order while the keys are read in order, and kept: making it again costs
// more than its four bytes.
struct ByGroup {
    const std::uint32_t* hashes;
    // Left unset until written: each is written once, before it is read.
    Grow<std::uint32_t> order;
    std::vector<std::uint32_t> starts;
};

ByGroup bygroup(const Grow<std::uint32_t>& hashes, const Grow<Entry>& list, unsigned groupbits) {
    ByGroup out;
    const std::size_t groups = std::size_t{1} << groupbits;
    out.starts.assign(groups + 1, 0);
    auto groupof = [groupbits](std::uint32_t hash) {
        return groupbits == 0 ? 0 : static_cast<std::size_t>(hash >> (32 - groupbits));
    };
    out.hashes = hashes.data();
    for (std::size_t i = 0; i < list.size(); ++i)
        ++out.starts[groupof(out.hashes[i]) + 1];
    for (std::size_t g = 0; g < groups; ++g)
        out.starts[g + 1] += out.starts[g];
    std::vector<std::uint32_t> next(out.starts.begin(), out.starts.end() - 1);
    std::uint32_t* order = out.order.room(list.size());
    out.order.keep(list.size());
    for (std::size_t i = 0; i < list.size(); ++i)
        order[next[groupof(out.hashes[i])]++] = static_cast<std::uint32_t>(i);
    return out;
}

// The places of group g.
void gather(const ByGroup& groups, std::size_t g, std::vector<Place>& places) {
    places.clear();
    for (std::uint32_t k = groups.starts[g]; k < groups.starts[g + 1]; ++k) {
        const std::uint32_t i = groups.order[k];
        places.push_back({groups.hashes[i], i});
    }
}

}  // namespace

void pairup(const unsigned char* keys, Grow<Entry>& films, Grow<Entry>& subtitles) {
    Grow<std::uint32_t> filmhashes, subhashes;
    matchhashes(keys, films.data(), films.size(), filmhashes.room(films.size()));
    filmhashes.keep(films.size());
    matchhashes(keys, subtitles.data(), subtitles.size(), subhashes.room(subtitles.size()));
    subhashes.keep(subtitles.size());
    pairup(keys, films, subtitles, filmhashes, subhashes);
}

// Films and subtitles of one key meet in one bucket of their hash, and nearly
// always as one film and one subtitle, which need no order. The buckets are
// visited in order, a group of them at a time.
void pairup(const unsigned char* keys, Grow<Entry>& films, Grow<Entry>& subtitles, Grow<std::uint32_t>& filmhashes,
            Grow<std::uint32_t>& subhashes) {
    if (films.empty() || subtitles.empty()) {
        filmhashes.release();
        subhashes.release();
        return;
    }
    const auto width = static_cast<unsigned>(std::bit_width(films.size() + subtitles.size()));
    // Eight buckets or more a name: a pair nearly always has its bucket to
    // itself, and so is checked with its keys fetched ahead.
    const unsigned bits = std::min(32u, width + 3);
    const unsigned groupbits = width > groupwidth ? width - groupwidth : 0;
    const ByGroup filmgroups = bygroup(filmhashes, films, groupbits), subgroups = bygroup(subhashes, subtitles, groupbits);
    std::vector<Place> f, s, scratch;
    // The lone film and subtitle of a bucket whose hashes agree, checked
    // after the group's walk: their entries and keys lie anywhere, so they
    // are fetched ahead of the check instead of one miss after another.
    struct Candidate {
        std::uint32_t film, subtitle;
    };
    std::vector<Candidate> candidates;
    constexpr std::size_t ahead = 16;
    auto check = [&] {
        const std::size_t n = candidates.size();
        for (std::size_t k = 0; k < n; ++k) {
            if (k + 2 * ahead < n) {
                __builtin_prefetch(&films[candidates[k + 2 * ahead].film]);
                __builtin_prefetch(&subtitles[candidates[k + 2 * ahead].subtitle]);
            }
            if (k + ahead < n) {
                __builtin_prefetch(keys + films[candidates[k + ahead].film].at);
                __builtin_prefetch(keys + subtitles[candidates[k + ahead].subtitle].at);
            }
            Entry& film = films[candidates[k].film];
            Entry& subtitle = subtitles[candidates[k].subtitle];
            if (samematch(keys, film, subtitle))
                film.taken = subtitle.taken = 1;
        }
        candidates.clear();
    };
    // Within a crowded bucket, by match key and then in list order: the
    // k-th film of a key takes the k-th subtitle of it.
    std::vector<std::uint32_t> crowdf, crowds;
    auto grouped = [keys](const Grow<Entry>& list) {
        return [keys, &list](std::uint32_t x, std::uint32_t y) {
            const int c = compare(keys, list[x], list[x].matchsize, list[y], list[y].matchsize, 0);
            return c != 0 ? c < 0 : before(keys, list[x], list[y], list[x].matchsize);
        };
    };
    auto bucket = [bits](const Place& p) { return p.hash >> (32 - bits); };
    for (std::uint32_t group = 0; group < std::uint32_t{1} << groupbits; ++group) {
        gather(filmgroups, group, f);
        gather(subgroups, group, s);
        sortbybits(f, 32 - bits, 32 - groupbits, scratch);
        sortbybits(s, 32 - bits, 32 - groupbits, scratch);
        for (std::size_t i = 0, j = 0; i < f.size() && j < s.size();) {
            const std::uint32_t b = bucket(f[i]);
            if (b != bucket(s[j])) {
                (b < bucket(s[j]) ? i : j)++;
                continue;
            }
            std::size_t fend = i + 1, send = j + 1;
            while (fend < f.size() && bucket(f[fend]) == b)
                ++fend;
            while (send < s.size() && bucket(s[send]) == b)
                ++send;
            if (fend - i == 1 && send - j == 1) {
                // A key lies in one bucket only: this one's check can wait.
                if (f[i].hash == s[j].hash)
                    candidates.push_back({f[i].at, s[j].at});
            } else {
                // Only a name whose hash the other side has too may pair:
                // the others stay out, their keys unread.
                auto hashin = [](std::uint32_t hash, const Place* p, const Place* end) {
                    return std::any_of(p, end, [hash](const Place& q) { return q.hash == hash; });
                };
                crowdf.clear();
                crowds.clear();
                for (std::size_t k = i; k < fend; ++k)
                    if (hashin(f[k].hash, &s[j], s.data() + send))
                        crowdf.push_back(f[k].at);
                for (std::size_t k = j; k < send; ++k)
                    if (hashin(s[k].hash, &f[i], f.data() + fend))
                        crowds.push_back(s[k].at);
                std::sort(crowdf.begin(), crowdf.end(), grouped(films));
                std::sort(crowds.begin(), crowds.end(), grouped(subtitles));
                for (std::size_t x = 0, y = 0; x < crowdf.size() && y < crowds.size();) {
                    Entry& film = films[crowdf[x]];
                    Entry& subtitle = subtitles[crowds[y]];
                    const int c = compare(keys, film, film.matchsize, subtitle, subtitle.matchsize, 0);
                    if (c == 0)
                        film.taken = subtitle.taken = 1;
                    x += c <= 0;
                    y += c >= 0;
                }
            }
            i = fend;
            j = send;
        }
        check();
    }
    filmhashes.release();
    subhashes.release();
}

void droptaken(Grow<Entry>& list) {
    std::size_t kept = 0;
    for (const Entry& e : list)
        if (!e.taken)
            list[kept++] = e;
    list.shrink(kept);
    list.fit();
}

}  // namespace core::detail
