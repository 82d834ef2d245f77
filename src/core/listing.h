// The two lists of a folder: its films and its subtitle files, each sorted by
// name without regard to case, less the pairs that already match.
#pragma once

#include "core/filenames.h"
#include "core/rules.h"
#include "platform/files.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace core {

// Both lists refer into one block of the names' text.
struct FolderLists {
    FileNames films;
    FileNames subtitles;
    // Set when the folder could not be read, or its reading broke off
    // part-way; the lists then hold what was read before.
    platform::errcode error = platform::success;
    // With keeplanguage, the files of each subtitle entry, one list per
    // entry, in the entry's order; empty otherwise.
    std::vector<std::vector<std::u16string>> groups;
};

// A list of names in the bytes the listing read them in (the platform's
// byte form), which refer into the listing's own block: for what only
// writes them out, with no text made of them.
class ByteNames {
public:
    struct Ref {
        std::uint32_t at;
        std::uint32_t size;
    };
    ByteNames() = default;
    ByteNames(std::shared_ptr<const void> block, const char* bytes, std::shared_ptr<const Ref> refs, std::size_t n)
        : block_(std::move(block)), bytes_(bytes), refs_(std::move(refs)), size_(n) {}
    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    std::string_view operator[](std::size_t i) const {
        const Ref& r = refs_.get()[i];
        return {bytes_ + r.at, r.size};
    }

private:
    std::shared_ptr<const void> block_;
    const char* bytes_ = nullptr;
    std::shared_ptr<const Ref> refs_;
    std::size_t size_ = 0;
};

struct FolderBytes {
    ByteNames films;
    ByteNames subtitles;
    platform::errcode error = platform::success;
};

enum class Kind { other, film, subtitle };

// Judged by the extension alone, so a folder named like a film is a film.
Kind kindof(std::u16string_view name);

// The listing of the current folder: each list ascending by the names' full
// upper-casing, the later-delivered first among names equal that way, and
// each film left out with the first subtitle of its match key under `rules`.
// A folder that cannot be read gives two empty lists and its error. With
// `leaveout`, the entry of that name (case aside) is left out when it is the
// file `file`.
FolderLists readfolder(const RenameRules& rules, const std::u16string* leaveout = nullptr,
                       platform::FileId file = {});

// readfolder's lists as their bytes, for rules without the options
// (keeplanguage, subfolders), which need the lists' text.
FolderBytes readfolderbytes(const RenameRules& rules, const std::u16string* leaveout = nullptr,
                            platform::FileId file = {});

// With the options of `rules` on, the lists differ: subfolders: the subtitles in the folders below whose name holds "sub" or
// "суб" in any case, and in the folders right below those, join the list as
// "Subs/x.srt", "Subs/Film/x.srt", sorted by their own names, and pair with
// no film by name, since they are not beside it; nothing deeper, and a
// folder that cannot be read is left out. keeplanguage: a film leaves
// with every subtitle whose name is the film's and a tag, and the subtitles
// left whose names differ only in their tags are one entry, shown as their
// names joined by " + " and listed in `groups`.
// How a group of subtitles shows as one entry.
std::u16string groupentry(const std::vector<std::u16string>& members);

}  // namespace core
