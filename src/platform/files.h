// Folders and the entries in them: listing, looking up, renaming, which file
// an entry is, a folder held while its files are renamed.
#pragma once

#include "platform/errors.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace platform {

// Attribute masks of the folder enumeration.
inline constexpr unsigned maskall = 511;    // every entry, "." and ".." too
inline constexpr unsigned masknormal = 16;  // folders and plain files, nothing hidden or system

// Calls `each` with the name (no path) of every entry of `folder` that the
// mask lets through; an empty folder means the current one. Returns the code
// of a folder that cannot be opened, or of an error that ended the
// enumeration part-way (the names before it have been delivered).
errcode listfolder(std::u16string_view folder, unsigned mask,
                   const std::function<void(std::u16string&&)>& each);

// The same names in a byte form, straight from the system's buffers, for a
// caller that judges many names and keeps few: on POSIX a name's own bytes, on
// Windows its UTF-8 with a lone surrogate in the three-byte form of any other
// unit. A byte below 0x80 is always that ASCII character and never part of
// another one. The view lasts for the call only.
errcode listfolderbytes(std::u16string_view folder, unsigned mask,
                        const std::function<void(std::string_view)>& each);

// A name in that byte form as listfolder gives it; the second form writes
// over `out`, reusing its memory.
std::u16string namefrombytes(std::string_view bytes);
void namefrombytes(std::string_view bytes, std::u16string& out);

// Whether exactly this path names an entry that the mask lets through.
bool findpath(std::u16string_view path, unsigned mask);

// The name of an entry of the current folder as the folder holds it, which
// where case does not count may differ in case from the name asked for (on
// POSIX it is that name), with the folder `name` gives; empty when there is
// none.
std::u16string storedname(std::u16string_view name);

// The process's current folder. Set leaves it unchanged on failure.
errcode setcurdir(std::u16string_view path);
std::u16string getcurdir();

// The folder separator of the system's paths.
char16_t pathseparator();

// Whether the system can hold `name` as one file name: not too long, and on
// Windows none of the characters a name cannot have. Success, or the code a
// rename to it would fail with.
errcode checkname(std::u16string_view name);

// Whether this process may make files in the folder (false for a folder that
// is missing or is no folder). The system is asked; nothing is written to
// find out.
bool folderwritable(std::u16string_view folder);

// Makes the folder and any missing folders above it, each for this user
// alone where the system knows such rights; success when it is there already.
errcode makefolders(std::u16string_view folder);

// Renames without ever replacing an existing entry of the new name; relative
// names count from the current folder.
errcode movefile(std::u16string_view from, std::u16string_view to);

// Which file an entry is, whatever its name: device and inode on POSIX,
// volume serial and file index on Windows. An inode number freed by a
// deleted file may be given to a new one: where the file system keeps a
// file's birth time, it tells the two apart (0 where it keeps none).
// Unknown when it could not be asked.
struct FileId {
    std::uint64_t volume = 0;
    std::uint64_t file = 0;
    std::uint64_t birth = 0;  // POSIX: nanoseconds since 1970; Windows: the creation FILETIME
    bool known = false;
    bool operator==(const FileId&) const = default;
};
// Of the entry itself (a symbolic link is the link), or with `follow` of
// what it leads to.
FileId fileid(std::u16string_view path, bool follow = false);

// A folder held by a handle while its files are renamed, so that a path too
// long for one system call still works (on POSIX opened a step at a time, on
// Windows by its \\?\ form). Names are plain names in that folder.
class FolderHandle {
public:
    FolderHandle() = default;
    ~FolderHandle();
    FolderHandle(const FolderHandle&) = delete;
    FolderHandle& operator=(const FolderHandle&) = delete;

    // A full path.
    errcode open(std::u16string_view folder);
    // movefile's rule: never replaces an existing entry of the new name.
    errcode move(std::u16string_view from, std::u16string_view to);
    FileId id(std::u16string_view name);
    // Whether the name holds an entry; false too where that cannot be asked.
    bool has(std::u16string_view name);
    // The name as the folder holds it, which where case does not count may
    // differ in case from the name asked for (on POSIX it is that name);
    // empty when there is none.
    std::u16string storedname(std::u16string_view name);

private:
    std::intptr_t handle_ = -1;
    std::u16string path_;  // Windows: the folder's \\?\ form
};

}  // namespace platform
