/*
 * Sorts film and subtitle names and removes the pairs in two independent ways that give the same
 * kind of result. sortandpair feeds names held in memory through the arena, pairing and sorting
 * steps of core, then uses each entry's stored place to fetch the original spelling.
 * sortandpairliteral does it plainly with linked lists, repeated searches for the smallest name
 * and direct comparison of upper-cased keys. In the first, pairing comes before sorting; in the
 * second, sorting comes first and decides which subtitle a film takes.
 */
#include "listingreference.h"

#include "core/arena.h"
#include "core/names.h"
#include "core/pairing.h"
#include "core/radixsort.h"
#include "core/sortkeys.h"
#include "platform/text.h"

#include <algorithm>
#include <cstring>

namespace core {

namespace {

using detail::Arena;
using detail::Entry;
using detail::Grow;

// The entries of names given as UTF-16; before each key, the four bytes of
// its name's place in `names`.
void entriesof(const std::vector<std::u16string>& names, const RenameRules& rules, Arena& arena,
               Grow<Entry>& entries) {
    std::u16string upper;
    for (std::size_t i = 0; i < names.size(); ++i) {
        const auto place = static_cast<std::uint32_t>(i);
        // The place must go in directly before the key, since placeof reads the four bytes that
        // end where e.at begins.
        arena.put(&place, sizeof place);
        const std::u16string_view name = names[i];
        const std::size_t dot = extensionat(name);
        // A name without an extension offers its whole length to keylength; Film.srt offers 4
        // units.
        const std::size_t keyunits = rules.keylength(name, dot == name.npos ? name.size() : dot);
        Entry e{};
        // Units below 0x80 fit in one byte each, so such a name is copied as it stands, with no
        // upper-casing here. Other names go through writekey.
        if (std::all_of(name.begin(), name.end(), [](char16_t c) { return c < 0x80; })) {
            std::copy(name.begin(), name.end(), arena.room(name.size()));
            e.setsizes(name.size(), keyunits);
            e.own = 1;
            e.at = arena.keep(name.size());
        } else {
            detail::writekey(name, keyunits, arena, e, upper);
        }
        entries.push_back(e);
    }
}

std::uint32_t placeof(const Arena& arena, const Entry& e) {
    std::uint32_t place;
    // Copied bytewise because names of varying length come before it, so the four bytes may lie at
    // an unaligned address.
    std::memcpy(&place, arena.data() + e.at - sizeof place, sizeof place);
    return place;
}

// The original match key: the name up to its last dot, unless a "\" or ":"
// comes after that dot, fully upper-cased.
std::u16string literalkey(const std::u16string& name) {
    // Searching from the end finds the last dot first: Film.2009.srt gives FILM.2009. In a.b\c the
    // backslash is met before the dot, so the whole name is the key.
    std::size_t end = name.size();
    for (std::size_t i = name.size(); i-- > 0;) {
        if (name[i] == u'\\' || name[i] == u':')
            break;
        if (name[i] == u'.') {
            end = i;
            break;
        }
    }
    return platform::upperfull(name.substr(0, end));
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
        // Starts from the first name not taken and replaces it only by a strictly smaller one, so
        // of names equal in upper case the earlier wins.
        std::u16string name = candidate->item;
        for (listptr p = list; p; p = p->Next)
            if (!p->del && platform::upperfull(p->item) < platform::upperfull(name))
                name = p->item;
        for (listptr p = list; p; p = p->Next)
            if (p->item == name) {
                // Marking instead of unlinking keeps the list whole for the caller to clear.
                p->del = true;
                break;
            }
        out.push_back(std::move(name));
    }
}

}  // namespace

FolderLists sortandpair(std::vector<std::u16string> films, std::vector<std::u16string> subtitles,
                        const RenameRules& rules) {
    Arena arena;
    Grow<Entry> filmentries, subentries;
    entriesof(films, rules, arena, filmentries);
    entriesof(subtitles, rules, arena, subentries);
    // Pairing marks entries in both lists, and droptaken then removes them, so only names without
    // a partner are sorted. Both lists keep their keys in the one arena, which is why a single
    // base pointer serves them.
    detail::pairup(arena.data(), filmentries, subentries);
    detail::droptaken(filmentries);
    detail::droptaken(subentries);
    detail::sortlists(arena.data(), filmentries, subentries);
    // Both lists into one block, as the listing writes them.
    std::size_t units = 0;
    // Counts every name plus one unit, paired ones included, so this is an upper limit on what
    // gets written.
    for (const auto* names : {&films, &subtitles})
        for (const auto& name : *names)
            units += name.size() + 1;
    FileNames::Writer writer(2, units);
    auto write = [&](const Grow<Entry>& entries, const std::vector<std::u16string>& names, std::size_t k) {
        writer.reserve(k, entries.size());
        for (const Entry& e : entries) {
            // Places count from 0 in each list, so entries must be matched with the vector they
            // were made from, still in its original order.
            const std::u16string& name = names[placeof(arena, e)];
            std::copy(name.begin(), name.end(), writer.room(name.size()));
            writer.keep(k, name.size());
        }
    };
    write(filmentries, films, 0);
    write(subentries, subtitles, 1);
    std::vector<FileNames> lists = writer.lists();
    FolderLists out;
    out.films = std::move(lists[0]);
    out.subtitles = std::move(lists[1]);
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
    // The extracted names are copies, so the lists can be cleared before pairing starts.
    std::vector<std::u16string> f = nextsmallest(filmlist), s = nextsmallest(sublist);
    clearlist(filmlist);
    clearlist(sublist);

    std::size_t i = 0;
    while (i < f.size() && !s.empty()) {
        bool found = false;
        for (std::size_t j = 0; j < s.size(); ++j) {
            // The first subtitle in sorted order wins: A.avi takes A.srt and leaves A.sub in the
            // list.
            if (literalkey(f[i]) == literalkey(s[j])) {
                // Erasing moves the next film into position i, so i advances only when nothing
                // matched.
                f.erase(f.begin() + static_cast<std::ptrdiff_t>(i));
                s.erase(s.begin() + static_cast<std::ptrdiff_t>(j));
                found = true;
                break;
            }
        }
        if (!found)
            ++i;
    }
    FolderLists out;
    out.films = FileNames(f);
    out.subtitles = FileNames(s);
    return out;
}

}  // namespace core
