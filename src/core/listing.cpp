#include "listing.h"

#include "names.h"
#include "platform.h"

#include <algorithm>
#include <array>
#include <numeric>
#include <unordered_map>

namespace core {

namespace {

constexpr std::array<std::u16string_view, 8> videoexts = {
    u".AVI", u".MP4", u".MPG", u".MPEG", u".MKV", u".WMV", u".DIVX", u".MOV"};
constexpr std::array<std::u16string_view, 5> subtitleexts = {u".SRT", u".SSA", u".ASS", u".SUB",
                                                             u".TXT"};

// Sorted names with their upper-cased forms, which the pairing reuses: the
// full upper-casing keeps the length, so a match key is a prefix of its name's.
struct Sorted {
    std::vector<std::u16string> names;
    std::vector<std::u16string> keys;
};

Sorted sortnames(std::vector<std::u16string> names) {
    std::vector<std::u16string> keys;
    keys.reserve(names.size());
    for (const auto& name : names)
        keys.push_back(upperfull(name));
    std::vector<std::size_t> order(names.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        const int c = keys[a].compare(keys[b]);
        return c != 0 ? c < 0 : a > b;
    });
    Sorted out;
    out.names.reserve(names.size());
    out.keys.reserve(names.size());
    for (const std::size_t i : order) {
        out.names.push_back(std::move(names[i]));
        out.keys.push_back(std::move(keys[i]));
    }
    return out;
}

std::u16string_view keyof(const std::u16string& name, const std::u16string& upper) {
    return std::u16string_view(upper).substr(0, basename(name).size());
}

}  // namespace

Kind kindof(std::u16string_view name) {
    const auto ext = fileext(name);
    if (ext.size() < 4 || ext.size() > 5)
        return Kind::other;
    const auto upper = upperfull(ext);
    if (std::find(videoexts.begin(), videoexts.end(), upper) != videoexts.end())
        return Kind::film;
    if (std::find(subtitleexts.begin(), subtitleexts.end(), upper) != subtitleexts.end())
        return Kind::subtitle;
    return Kind::other;
}

FolderLists sortandpair(std::vector<std::u16string> films, std::vector<std::u16string> subtitles) {
    Sorted f = sortnames(std::move(films));
    Sorted s = sortnames(std::move(subtitles));

    // For every match key, its subtitles in sorted order; a film takes the
    // first one still there.
    struct Queue {
        std::vector<std::size_t> at;
        std::size_t next = 0;
    };
    std::unordered_map<std::u16string_view, Queue> bykey;
    bykey.reserve(s.names.size());
    for (std::size_t j = 0; j < s.names.size(); ++j)
        bykey[keyof(s.names[j], s.keys[j])].at.push_back(j);

    std::vector<char> subtaken(s.names.size(), 0);
    FolderLists out;
    out.films.reserve(f.names.size());
    for (std::size_t i = 0; i < f.names.size(); ++i) {
        const auto it = bykey.find(keyof(f.names[i], f.keys[i]));
        if (it != bykey.end() && it->second.next < it->second.at.size()) {
            subtaken[it->second.at[it->second.next++]] = 1;
            continue;
        }
        out.films.push_back(std::move(f.names[i]));
    }
    out.subtitles.reserve(s.names.size());
    for (std::size_t j = 0; j < s.names.size(); ++j)
        if (!subtaken[j])
            out.subtitles.push_back(std::move(s.names[j]));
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
    platform::listfolder(u"", platform::maskall, [&](std::u16string&& name) {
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
    return sortandpair(std::move(films), std::move(subtitles));
}

}  // namespace core
