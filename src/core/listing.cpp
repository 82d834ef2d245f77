#include "core/listing.h"

#include "core/arena.h"
#include "core/langtag.h"
#include "core/names.h"
#include "core/pairing.h"
#include "core/radixsort.h"
#include "platform/files.h"
#include "platform/text.h"
#include "core/sortkeys.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <map>
#include <new>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace core {

using detail::Arena;
using detail::Entry;
using detail::Grow;

namespace {

constexpr std::array<std::u16string_view, 14> videoexts = {
    u".AVI", u".MP4", u".MPG", u".MPEG", u".MKV", u".WMV", u".DIVX", u".MOV",
    u".M4V", u".WEBM", u".TS", u".M2TS", u".FLV", u".OGV"};
constexpr std::array<std::u16string_view, 7> subtitleexts = {u".SRT", u".SSA", u".ASS", u".SUB",
                                                             u".TXT", u".VTT", u".SUP"};
// The lengths of the extensions above, dot included.
constexpr std::size_t shortestext = 3, longestext = 5;
static_assert(std::all_of(videoexts.begin(), videoexts.end(),
                          [](auto e) { return e.size() >= shortestext && e.size() <= longestext; }) &&
              std::all_of(subtitleexts.begin(), subtitleexts.end(),
                          [](auto e) { return e.size() >= shortestext && e.size() <= longestext; }));

constexpr std::uint64_t packed(std::u16string_view ext) {
    std::uint64_t code = 0;
    for (const char16_t c : ext)
        code = code << 8 | c;
    return code;
}

// Every listed extension in a slot of its own, found by one multiplication
// instead of a search through both lists for each name; the multiplier was
// picked so that the extensions fall apart, which the build checks.
struct Slot {
    std::uint64_t code = 0;
    Kind kind = Kind::other;
};
constexpr unsigned slotbits = 6;
constexpr std::size_t slotof(std::uint64_t code) { return static_cast<std::size_t>((code * 0x05B6E6E307D4BEDD) >> (64 - slotbits)); }
constexpr auto kindslots() {
    std::array<Slot, std::size_t{1} << slotbits> slots{};
    auto place = [&](std::u16string_view ext, Kind kind) {
        Slot& s = slots[slotof(packed(ext))];
        if (s.kind != Kind::other)
            throw "two extensions in one slot";  // not a constant: the build stops
        s = {packed(ext), kind};
    };
    for (const auto ext : videoexts)
        place(ext, Kind::film);
    for (const auto ext : subtitleexts)
        place(ext, Kind::subtitle);
    return slots;
}
constexpr auto kinds = kindslots();

// The names of a folder as the platform delivers them, judged and keyed from
// their bytes: only a name that is not all ASCII is turned into UTF-16 on the
// way in, and only the names that stay in the lists on the way out, into the
// one block of text the two lists share. What is done with goes as soon as
// it is: the bytes of the paired names before the sort, each list's entries
// once its names are written.
class Collector {
public:
    explicit Collector(const RenameRules& rules) : rules_(rules) {}

    void add(std::string_view name) {
        // The extension, found from the end; its bytes below 0x80 are the
        // characters themselves, whatever the rest of the name is.
        const std::size_t dot = extensionat(name);
        if (dot == name.npos)
            return;
        const std::string_view ext = name.substr(dot);
        const bool asciiext = std::all_of(ext.begin(), ext.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
        Kind kind = Kind::other;
        bool decoded = false;
        if (asciiext) {
            kind = kindofascii(ext);
        } else {
            // Its letters may upper-case into those of a listed extension.
            platform::namefrombytes(name, text_);
            decoded = true;
            kind = kindof(text_);
        }
        if (kind == Kind::other)
            return;
        Entry e{};
        if (allascii(name)) {
            e.setsizes(name.size(), rules_.keylength(name, dot));
            e.own = 1;
            e.at = arena_.put(name.data(), name.size());
        } else {
            // The name's bytes and their count, right before its key.
            if (name.size() > Entry::longest)
                throw std::length_error("a name too long for the listing");
            const auto size = static_cast<std::uint16_t>(name.size());
            arena_.put(name.data(), name.size());
            arena_.put(&size, sizeof size);
            if (!decoded)
                platform::namefrombytes(name, text_);
            const std::u16string_view units = text_;
            const std::size_t unitdot = extensionat(units);
            detail::writekey(units, rules_.keylength(units, unitdot == units.npos ? units.size() : unitdot), arena_, e,
                             upper_);
        }
        if (kind == Kind::film) {
            films_.push_back(e);
            if (films_.size() - filmhashes_.size() == hashbatch)
                hashrest(films_, filmhashes_);
        } else {
            subtitles_.push_back(e);
            if (subtitles_.size() - subhashes_.size() == hashbatch)
                hashrest(subtitles_, subhashes_);
        }
    }

    // The lists left in the arena's own bytes: the arena becomes their block.
    FolderBytes bytelists() {
        done();
        detail::pairup(arena_.data(), films_, subtitles_, filmhashes_, subhashes_);
        compact();
        detail::sortlists(arena_.data(), films_, subtitles_);
        // Each entry becomes its name's place, in the entry's own eight bytes.
        static_assert(sizeof(ByteNames::Ref) == sizeof(Entry));
        auto refsof = [this](Grow<Entry>& list) {
            for (Entry& e : list) {
                const ByteNames::Ref r{static_cast<std::uint32_t>(first(e)),
                                       static_cast<std::uint32_t>(e.own ? e.size : namesize(e))};
                ::new (static_cast<void*>(&e)) ByteNames::Ref(r);
            }
            const std::size_t n = list.size();
            std::shared_ptr<const Entry> entries = list.share();
            return std::pair{std::shared_ptr<const ByteNames::Ref>(
                                 entries, reinterpret_cast<const ByteNames::Ref*>(entries.get())),
                             n};
        };
        auto [films, nfilms] = refsof(films_);
        auto [subtitles, nsubtitles] = refsof(subtitles_);
        auto block = std::make_shared<Arena>(std::move(arena_));
        const char* bytes = reinterpret_cast<const char*>(block->data());
        FolderBytes out;
        out.films = ByteNames(block, bytes, std::move(films), nfilms);
        out.subtitles = ByteNames(block, bytes, std::move(subtitles), nsubtitles);
        return out;
    }

    FolderLists lists() {
        done();
        detail::pairup(arena_.data(), films_, subtitles_, filmhashes_, subhashes_);
        compact();
        detail::sortlists(arena_.data(), films_, subtitles_);
        std::size_t units = 0;
        for (const Grow<Entry>* list : {&films_, &subtitles_})
            for (const Entry& e : *list)
                units += (e.own ? e.size : namesize(e)) + 1;  // a byte gives at most one unit
        FileNames::Writer writer(2, units);
        write(films_, 0, writer);
        write(subtitles_, 1, writer);
        std::vector<FileNames> lists = writer.lists();
        FolderLists out;
        out.films = std::move(lists[0]);
        out.subtitles = std::move(lists[1]);
        return out;
    }

private:
    // Once every name is in: the last hashes made, and the room past what
    // each array holds given back before the pairing adds its own.
    void done() {
        hashrest(films_, filmhashes_);
        hashrest(subtitles_, subhashes_);
        arena_.fit();
        for (Grow<Entry>* list : {&films_, &subtitles_})
            list->fit();
        for (Grow<std::uint32_t>* hashes : {&filmhashes_, &subhashes_})
            hashes->fit();
    }

    // The match keys' hashes are made a few names at a time, while their
    // bytes are still in the cache, not in a pass of their own over the arena.
    static constexpr std::size_t hashbatch = 64;
    void hashrest(const Grow<Entry>& list, Grow<std::uint32_t>& hashes) {
        const std::size_t from = hashes.size(), n = list.size() - from;
        detail::matchhashes(arena_.data(), list.data() + from, n, hashes.room(n));
        hashes.keep(n);
    }

    // Eight bytes at a time, the last eight overlapping the others.
    static bool allascii(std::string_view name) {
        const std::size_t n = name.size();
        std::uint64_t high = 0, w;
        if (n < 8) {
            for (const char c : name)
                high |= static_cast<unsigned char>(c);
            return high < 0x80;
        }
        for (std::size_t i = 0; i + 8 < n; i += 8) {
            std::memcpy(&w, name.data() + i, 8);
            high |= w;
        }
        std::memcpy(&w, name.data() + n - 8, 8);
        return ((high | w) & 0x8080808080808080) == 0;
    }

    static Kind kindofascii(std::string_view ext) {
        if (ext.size() < shortestext || ext.size() > longestext)
            return Kind::other;
        std::uint64_t code = 0;
        for (const char c : ext)
            code = code << 8 | detail::fold[static_cast<unsigned char>(c)];
        const Slot& slot = kinds[slotof(code)];
        return slot.code == code ? slot.kind : Kind::other;
    }

    // The byte count of a name that is not its own key, kept before the key.
    std::size_t namesize(const Entry& e) const {
        std::uint16_t size;
        std::memcpy(&size, arena_.data() + e.at - sizeof size, sizeof size);
        return size;
    }
    // Where an entry's bytes begin: its name's, or its key's when that is the name.
    std::size_t first(const Entry& e) const { return e.own ? e.at : e.at - sizeof(std::uint16_t) - namesize(e); }

    // The paired names leave both lists, and their bytes the arena: the rest
    // move down in the order they lie there, which is each list's order.
    void compact() {
        std::size_t f = 0, s = 0, keptf = 0, kepts = 0, to = 0;
        unsigned char* bytes = arena_.data();
        while (f < films_.size() || s < subtitles_.size()) {
            const bool film = s == subtitles_.size() || (f < films_.size() && films_[f].at < subtitles_[s].at);
            Entry e = film ? films_[f++] : subtitles_[s++];
            if (e.taken)
                continue;
            const std::size_t from = first(e);
            const std::size_t length = e.at + e.size - from;
            std::memmove(bytes + to, bytes + from, length);
            e.at = static_cast<std::uint32_t>(to + (e.at - from));
            to += length;
            (film ? films_[keptf++] : subtitles_[kepts++]) = e;
        }
        films_.shrink(keptf);
        subtitles_.shrink(kepts);
        films_.fit();
        subtitles_.fit();
        arena_.cut(to);
    }

    void write(Grow<Entry>& list, std::size_t k, FileNames::Writer& writer) {
        writer.reserve(k, list.size());
        const unsigned char* bytes = arena_.data();
        // The list is sorted, its names anywhere in the arena: each is
        // fetched a few names ahead, not waited for. A name that is not its
        // own key lies before its key, with its size.
        constexpr std::size_t ahead = 8, line = 64;
        auto fetch = [bytes](const Entry& e) {
            if (e.own) {
                __builtin_prefetch(bytes + e.at);
            } else {
                const std::size_t end = e.at - sizeof(std::uint16_t);  // the name's end, where its size lies
                __builtin_prefetch(bytes + end);
                __builtin_prefetch(bytes + (end >= line ? end - line : 0));
            }
        };
        for (std::size_t i = 0; i < std::min(ahead, list.size()); ++i)
            fetch(list[i]);
        for (std::size_t i = 0; i < list.size(); ++i) {
            if (i + ahead < list.size())
                fetch(list[i + ahead]);
            const Entry& e = list[i];
            const unsigned char* key = bytes + e.at;
            if (e.own) {
                std::copy(key, key + e.size, writer.room(e.size));  // ASCII: each byte is a unit
                writer.keep(k, e.size);
            } else {
                const std::size_t size = namesize(e);
                platform::namefrombytes(
                    std::string_view(reinterpret_cast<const char*>(key) - sizeof(std::uint16_t) - size, size), text_);
                std::copy(text_.begin(), text_.end(), writer.room(text_.size()));
                writer.keep(k, text_.size());
            }
        }
        list.release();
    }

    const RenameRules& rules_;
    Arena arena_;
    Grow<Entry> films_;
    Grow<Entry> subtitles_;
    Grow<std::uint32_t> filmhashes_, subhashes_;
    std::u16string text_, upper_;  // working room for the names that are not all ASCII
};

}  // namespace

Kind kindof(std::u16string_view name) {
    const auto ext = fileext(name);
    if (ext.size() < shortestext || ext.size() > longestext)
        return Kind::other;
    char16_t buf[longestext];
    bool ascii = true;
    for (std::size_t i = 0; i < ext.size(); ++i) {
        const char16_t c = ext[i];
        ascii = ascii && c < 0x80;
        buf[i] = c >= u'a' && c <= u'z' ? static_cast<char16_t>(c - 32) : c;
    }
    const std::u16string full = ascii ? std::u16string() : platform::upperfull(ext);
    const std::u16string_view upper = ascii ? std::u16string_view(buf, ext.size()) : full;
    if (std::find(videoexts.begin(), videoexts.end(), upper) != videoexts.end())
        return Kind::film;
    if (std::find(subtitleexts.begin(), subtitleexts.end(), upper) != subtitleexts.end())
        return Kind::subtitle;
    return Kind::other;
}

namespace {
FolderLists readwithoptions(const RenameRules& rules, const std::u16string* leaveout, platform::FileId file);
}  // namespace

namespace {

// The folder's names into the collector, the entry left out aside.
platform::errcode collect(Collector& collector, const std::u16string* leaveout, platform::FileId file) {
    // Only a name as long as the one left out is looked at more closely, and
    // only one that is that name is asked which file it is.
    const std::u16string upper = leaveout ? platform::upperfull(*leaveout) : std::u16string();
    const std::size_t bytes = leaveout ? platform::tooutput(*leaveout).size() : 0;
    std::u16string name16;
    return platform::listfolderbytes(u"", platform::maskall, [&](std::string_view name) {
        if (leaveout && name.size() == bytes) {
            platform::namefrombytes(name, name16);
            if (platform::upperfull(name16) == upper && platform::fileid(name16, true) == file)
                return;
        }
        collector.add(name);
    });
}

}  // namespace

FolderLists readfolder(const RenameRules& rules, const std::u16string* leaveout, platform::FileId file) {
    if (rules.keeplanguage || rules.subfolders)
        return readwithoptions(rules, leaveout, file);
    Collector collector(rules);
    const platform::errcode error = collect(collector, leaveout, file);
    FolderLists lists = collector.lists();
    lists.error = error;
    return lists;
}

FolderBytes readfolderbytes(const RenameRules& rules, const std::u16string* leaveout, platform::FileId file) {
    RenameRules plain = rules;
    plain.keeplanguage = plain.subfolders = false;
    Collector collector(plain);
    const platform::errcode error = collect(collector, leaveout, file);
    FolderBytes lists = collector.bytelists();
    lists.error = error;
    return lists;
}

namespace {

bool subsfolder(std::u16string_view name) {
    const std::u16string upper = platform::upperfull(name);
    return upper.find(u"SUB") != std::u16string::npos || upper.find(u"СУБ") != std::u16string::npos;
}

bool dots(std::u16string_view name) { return name == u"." || name == u".."; }

// The subtitles of one folder below, by their paths from here; with `deeper`
// those of its own folders too, one level and no more.
void subtitlesbelow(const std::u16string& folder, bool deeper, std::vector<std::u16string>& out) {
    std::vector<std::u16string> inner;
    platform::listfolder(folder, platform::maskall, [&](std::u16string&& name) {
        if (dots(name))
            return;
        if (kindof(name) == Kind::subtitle)
            out.push_back(folder + u"/" + name);
        else if (deeper)
            inner.push_back(std::move(name));
    });
    // What cannot be listed is a file, or a folder left out without a word.
    for (const std::u16string& name : inner)
        subtitlesbelow(folder + u"/" + name, false, out);
}

struct Sorted {
    std::u16string key;  // the upper-cased own name, then the path
    std::u16string name;
};


FolderLists readwithoptions(const RenameRules& options, const std::u16string* leaveout, platform::FileId file) {
    // The options are for folders a person keeps, not for the million
    // names the plain listing is made for: names as strings, keys by map.
    const std::u16string leaveupper = leaveout ? platform::upperfull(*leaveout) : std::u16string();
    std::vector<std::u16string> films, subs, folders;
    FolderLists out;
    out.error = platform::listfolder(u"", platform::maskall, [&](std::u16string&& name) {
        if (dots(name))
            return;
        if (leaveout && platform::upperfull(name) == leaveupper && platform::fileid(name, true) == file)
            return;
        const Kind kind = kindof(name);
        if (options.subfolders && kind != Kind::film && subsfolder(name))
            folders.push_back(name);
        if (kind == Kind::film)
            films.push_back(std::move(name));
        else if (kind == Kind::subtitle)
            subs.push_back(std::move(name));
    });
    for (const std::u16string& folder : folders)
        subtitlesbelow(folder, true, subs);

    // Each film leaves with its subtitles beside it: the first of its own
    // name, and with keeplanguage every one that is its name and a tag too.
    std::map<std::u16string, std::vector<std::size_t>> filmsof;
    for (std::size_t k = 0; k < films.size(); ++k)
        filmsof[matchkey(films[k], options)].push_back(k);
    std::vector<bool> filmgone(films.size()), subgone(subs.size());
    std::map<std::u16string, std::size_t> used;  // films of a key already paired by name
    // A subtitle in a folder below is not beside its film, whatever its name.
    for (std::size_t k = 0; k < subs.size(); ++k) {
        if (!folderof(subs[k]).empty())
            continue;
        const std::u16string own = matchkey(subs[k], options);
        const auto at = filmsof.find(own);
        if (at == filmsof.end())
            continue;
        std::size_t& n = used[own];
        if (n < at->second.size()) {
            filmgone[at->second[n++]] = true;
            subgone[k] = true;
        }
    }
    if (options.keeplanguage)
        for (std::size_t k = 0; k < subs.size(); ++k) {
            if (subgone[k] || !folderof(subs[k]).empty())
                continue;
            const auto at = filmsof.find(groupkey(subs[k]));
            if (at == filmsof.end())
                continue;
            filmgone[at->second.front()] = true;
            subgone[k] = true;
        }

    auto sorted = [](std::vector<Sorted>& items) {
        std::stable_sort(items.begin(), items.end(), [](const Sorted& a, const Sorted& b) { return a.key < b.key; });
    };
    std::vector<Sorted> filmlist;
    for (std::size_t k = 0; k < films.size(); ++k)
        if (!filmgone[k])
            filmlist.push_back({platform::upperfull(films[k]), std::move(films[k])});
    sorted(filmlist);
    std::vector<Sorted> sublist;
    for (std::size_t k = 0; k < subs.size(); ++k)
        if (!subgone[k])
            sublist.push_back({platform::upperfull(leafof(subs[k])) + u'\0' + platform::upperfull(subs[k]),
                               std::move(subs[k])});
    sorted(sublist);

    std::vector<std::u16string> filmnames, subnames;
    for (Sorted& f : filmlist)
        filmnames.push_back(std::move(f.name));
    if (options.keeplanguage) {
        // One entry a group, where its first member is.
        std::map<std::u16string, std::size_t> groupof;
        for (Sorted& s : sublist) {
            const std::u16string key = groupkey(s.name);
            const auto [at, isnew] = groupof.emplace(key, out.groups.size());
            if (isnew)
                out.groups.emplace_back();
            out.groups[at->second].push_back(std::move(s.name));
        }
        for (const auto& g : out.groups)
            subnames.push_back(groupentry(g));
    } else {
        for (Sorted& s : sublist)
            subnames.push_back(std::move(s.name));
    }
    out.films = FileNames(filmnames);
    out.subtitles = FileNames(subnames);
    return out;
}

}  // namespace

std::u16string groupentry(const std::vector<std::u16string>& members) {
    std::u16string text;
    for (const std::u16string& m : members)
        text += (text.empty() ? u"" : u" + ") + m;
    return text;
}

}  // namespace core
