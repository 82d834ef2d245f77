// Operating-system services the logic relies on. Only standard types cross
// this header; platform-posix.cpp and platform-win32.cpp implement it and the
// build picks one.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// 0 is success; anything else is the system's own error code (errno on POSIX,
// GetLastError on Windows). Nothing here throws.
using errcode = int;
inline constexpr errcode success = 0;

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

// The process's current folder. Set leaves it unchanged on failure.
errcode setcurdir(std::u16string_view path);
std::u16string getcurdir();

// Renames without ever replacing an existing entry of the new name; relative
// names count from the current folder.
errcode movefile(std::u16string_view from, std::u16string_view to);

// A file of fixed-size records, opened and closed within one operation.
class RecordFile {
public:
    RecordFile() = default;
    ~RecordFile();
    RecordFile(const RecordFile&) = delete;
    RecordFile& operator=(const RecordFile&) = delete;

    void bind(std::u16string_view path) { path_.assign(path); }
    const std::u16string& path() const { return path_; }

    // An existing file for reading and writing; fails if it is missing,
    // read-only or not a plain file.
    errcode openexisting();
    // The file anew, replacing what was there. The new content only takes the
    // old one's place at close(), so a failed write never leaves half a file.
    errcode create();
    // One whole record; a short read is an error.
    errcode read(void* record, std::size_t size);
    errcode write(const void* record, std::size_t size);
    // End of file: the position has reached the last whole record.
    bool eof(std::size_t size) const { return size == 0 || pos_ / size >= size_ / size; }
    errcode close();

private:
    std::u16string path_;
    std::intptr_t handle_ = -1;
    std::u16string temp_;  // where create() writes until close()
    std::uint64_t pos_ = 0;
    std::uint64_t size_ = 0;
    bool failed_ = false;
};

// Full upper-casing, one code point to one code point, so the length stays.
std::u16string upperfull(std::u16string_view text);
void upperfullinplace(std::u16string& text);

// The system's 8-bit code page (1251, 1252, ...), or 65001 where the system
// works in UTF-8. Asked afresh on every call.
unsigned ansicodepage();
// To the code page, cut to at most maxbytes on a character boundary;
// characters without a form there become what the system's default makes them.
std::string toansi(std::u16string_view text, std::size_t maxbytes);
std::u16string fromansi(std::string_view bytes);

// The full path of the program's executable, and its first argument (empty
// when there is none). initargs hands over main's arguments where the system
// does not keep them itself.
void initargs(int argc, char** argv);
std::u16string exepath();
std::u16string firstarg();

// Every argument after the program's name, and whether standard input is a
// terminal (for the command-line program).
std::vector<std::u16string> arguments();
bool stdinisterminal();

// Text for a terminal or a pipe: UTF-8; on POSIX a name's bytes that were not
// UTF-8 come out as they were.
std::string tooutput(std::u16string_view text);

// The folder separator of the system's paths.
char16_t pathseparator();

// Whether windows can be shown at all (false on a POSIX machine with no display).
bool hasdisplay();

}  // namespace platform
