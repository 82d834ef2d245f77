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
// mask lets through; an empty folder means the current one. An error part-way
// ends the enumeration quietly; a folder that cannot be opened returns its code.
errcode listfolder(std::u16string_view folder, unsigned mask,
                   const std::function<void(std::u16string&&)>& each);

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
// And back: UTF-8 from a terminal or a pipe; bytes that are not UTF-8 kept
// as on POSIX names.
std::u16string fromoutput(std::string_view bytes);

// The folder separator of the system's paths.
char16_t pathseparator();

// Whether windows can be shown at all (false on a POSIX machine with no display).
bool hasdisplay();

// The command-line program's standard streams. Written to a terminal (a
// console on Windows) every character shows as it is; redirected to a file
// or a pipe, the text goes out as UTF-8 bytes.
enum class stream { in, out, err };
bool isterminal(stream s);
void writetext(stream s, std::u16string_view text);
void flush(stream s);
// One line of standard input without its line end; false at its end.
bool readline(std::u16string& line);

// What a failed rename's code means, for a message that says why.
enum class errorkind { exists, denied, inuse, missing, other };
errorkind kindoferror(errcode code);

// Whether the system can hold `name` as one file name: not too long, and on
// Windows none of the characters a name cannot have. Success, or the code a
// rename to it would fail with.
errcode checkname(std::u16string_view name);

// A file that text is added to at its end, made when missing (the
// command-line program's journal). Every append goes to the system at once,
// so what was appended outlives a crash of the program.
class AppendFile {
public:
    AppendFile() = default;
    ~AppendFile();
    AppendFile(const AppendFile&) = delete;
    AppendFile& operator=(const AppendFile&) = delete;

    errcode open(std::u16string_view path);
    bool isopen() const { return handle_ != -1; }
    errcode append(std::string_view bytes);
    void close();

private:
    std::intptr_t handle_ = -1;
};

// A whole file's bytes; fails on a missing or unreadable file.
errcode readwhole(std::u16string_view path, std::string& bytes);

}  // namespace platform
