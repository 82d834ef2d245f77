#include "core/pairing.h"

#include "core/radixsort.h"
#include "core/sortkeys.h"

#include <algorithm>
#include <bit>
#include <vector>

namespace core::detail {

// Films and subtitles of one key meet in one bucket of their hash, and nearly
// always as one film and one subtitle, which need no order.
void pairandsort(const unsigned char* keys, Grow<Entry>& films, Grow<Entry>& subtitles) {
    if (!films.empty() && !subtitles.empty()) {
        const unsigned bits = static_cast<unsigned>(std::bit_width(films.size() + subtitles.size()));
        std::vector<Place> scratch;
        const std::vector<Place> f = byhash(keys, films, bits, scratch);
        const std::vector<Place> s = byhash(keys, subtitles, bits, scratch);
        scratch = {};
        std::vector<char> filmtaken(films.size(), 0), subtaken(subtitles.size(), 0);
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
                filmtaken[f[i].at] = subtaken[s[j].at] =
                    f[i].hash == s[j].hash && samematch(keys, films[f[i].at], subtitles[s[j].at]);
            } else {
                crowdf.clear();
                crowds.clear();
                for (std::size_t k = i; k < fend; ++k)
                    crowdf.push_back(f[k].at);
                for (std::size_t k = j; k < send; ++k)
                    crowds.push_back(s[k].at);
                std::sort(crowdf.begin(), crowdf.end(), grouped(films));
                std::sort(crowds.begin(), crowds.end(), grouped(subtitles));
                for (std::size_t x = 0, y = 0; x < crowdf.size() && y < crowds.size();) {
                    const Entry& film = films[crowdf[x]];
                    const Entry& subtitle = subtitles[crowds[y]];
                    const int c = compare(keys, film, film.matchsize, subtitle, subtitle.matchsize, 0);
                    if (c == 0)
                        filmtaken[crowdf[x]] = subtaken[crowds[y]] = 1;
                    x += c <= 0;
                    y += c >= 0;
                }
            }
            i = fend;
            j = send;
        }
        // What is left stays in the order of delivery, the order of its keys
        // in the arena, which the sort then reads through in order.
        auto drop = [](Grow<Entry>& list, const std::vector<char>& taken) {
            std::size_t kept = 0;
            for (std::size_t i = 0; i < list.size(); ++i)
                if (!taken[i])
                    list[kept++] = list[i];
            list.shrink(kept);
        };
        drop(films, filmtaken);
        drop(subtitles, subtaken);
    }
    sortlists(keys, films, subtitles);
}

}  // namespace core::detail
