#include "listingreference.h"

#include "core/arena.h"
#include "core/names.h"
#include "core/pairing.h"
#include "core/sortkeys.h"
#include "platform/text.h"

#include <algorithm>

namespace core {

namespace {

using detail::Arena;
using detail::Entry;
using detail::Grow;

// The entries of names given as UTF-16.
void entriesof(const std::vector<std::u16string>& names, Arena& arena, Grow<Entry>& entries) {
    std::u16string upper;
    for (std::size_t i = 0; i < names.size(); ++i) {
        const std::u16string& name = names[i];
        Entry e;
        e.index = static_cast<std::uint32_t>(i);
        if (std::all_of(name.begin(), name.end(), [](char16_t c) { return c < 0x80; })) {
            std::copy(name.begin(), name.end(), arena.room(name.size()));
            e.size = static_cast<std::uint32_t>(name.size());
            e.matchsize = static_cast<std::uint32_t>(basename(name).size());
            e.at = arena.keep(name.size());
        } else {
            detail::writekey(name, arena, e, upper);
        }
        entries.push_back(e);
    }
}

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
            if (!p->del && platform::upperfull(p->item) < platform::upperfull(name))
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

FolderLists sortandpair(std::vector<std::u16string> films, std::vector<std::u16string> subtitles) {
    Arena arena;
    Grow<Entry> filmentries, subentries;
    entriesof(films, arena, filmentries);
    entriesof(subtitles, arena, subentries);
    detail::pairandsort(arena.data(), filmentries, subentries);
    FolderLists out;
    out.films.reserve(filmentries.size());
    for (const Entry& e : filmentries)
        out.films.push_back(std::move(films[e.index]));
    out.subtitles.reserve(subentries.size());
    for (const Entry& e : subentries)
        out.subtitles.push_back(std::move(subtitles[e.index]));
    return out;
}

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

}  // namespace core
