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

// An exclusive hold on a file against other copies of the program, for one
// read-and-rewrite. Acquire waits up to waitms for another holder and then
// gives up; on POSIX a missing file is created empty so there is something
// to hold. Released by release() or at the end of the object's life.
class FileLock {
public:
    FileLock() = default;
    ~FileLock() { release(); }
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

    errcode acquire(std::u16string_view path, unsigned waitms);
    void release();

private:
    std::intptr_t handle_ = -1;
};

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
    // old one's place at close(), so a failed write never leaves half a file:
    // it goes to a temporary beside the file (beside a link's target: the
    // link stays) that replaces it then, or, where the folder takes no new
    // file but the file itself may be written, is written over it at close.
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
    std::u16string temp_;    // where create() writes until close()
    std::u16string target_;  // what the temporary replaces: the path, links followed
    bool inplace_ = false;   // create() without a temporary: the records wait in pending_
    std::string pending_;
    std::string readahead_;  // read from the file, not yet handed out
    std::size_t readat_ = 0;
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

// Every argument after the program's name, for the command-line program. On
// Windows they follow the C run time's rule (\" is a quote inside an
// argument), as console programs do; firstarg() follows splitcommandline().
std::vector<std::u16string> arguments();

// The window's rule for a Windows command line: a double quote opens or
// closes a quoted stretch and is dropped, a space or tab outside quotes ends
// an argument, and a backslash is an ordinary character, so "C:\Films\" is
// C:\Films\. The program's name is the first word. Defined on Windows only.
std::vector<std::u16string> splitcommandline(std::u16string_view line);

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
// console on Windows, whatever its code page) every character shows as it
// is; redirected to a file or a pipe, the text goes out as UTF-8 bytes.
// A terminal is a console or a tty, never merely a character device such as
// NUL or /dev/null.
enum class stream { in, out, err };
bool isterminal(stream s);
// Text for a terminal may wait for the end of its line, or for flush() or
// readline(); what goes to two terminals keeps its order.
void writetext(stream s, std::u16string_view text);
void flush(stream s);
// One line of standard input without its line end; false at its end. Typed
// at a console it arrives as the characters typed; redirected, as UTF-8.
bool readline(std::u16string& line);

// What a failed file operation's code means, for a message that says why.
enum class errorkind {
    exists,    // the name is taken
    denied,    // no permission
    readonly,  // a file system mounted read-only, a write-protected disk
    inuse,     // the file is open elsewhere
    missing,   // the file, or a folder of its path, is gone
    toolong,   // a name or a path longer than the system takes
    nospace,   // the disk or the user's quota is full
    isfolder,  // a folder where a file was meant
    notfile,   // neither file nor folder: a pipe, a device, a socket
    badname,   // a name the system takes no file by
    ioerror,   // the disk or the network failed
    other,
};
errorkind kindoferror(errcode code);
// The code of notfile, for a file that must be a regular file and is not.
errcode notfileerror();

// Whether the system can hold `name` as one file name: not too long, and on
// Windows none of the characters a name cannot have. Success, or the code a
// rename to it would fail with.
errcode checkname(std::u16string_view name);

// Whether this process may make files in the folder (false for a folder that
// is missing or is no folder). The system is asked; nothing is written to
// find out.
bool folderwritable(std::u16string_view folder);

// The folder in which the user's programs keep their own files, without a
// trailing separator: $XDG_CONFIG_HOME if it is absolute, else ~/.config; on
// Windows %APPDATA%. Empty when the system names none.
std::u16string configfolder();

// Makes the folder and any missing folders above it, each for this user
// alone where the system knows such rights; success when it is there already.
errcode makefolders(std::u16string_view folder);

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

private:
    std::intptr_t handle_ = -1;
    std::u16string path_;  // Windows: the folder's \\?\ form
};

// A file that whole lines of text are added to at its end, made when missing
// (the command-line program's journal); only a regular file is taken, and
// anything else (a pipe, a device, a folder) is refused at once without
// waiting on it. Every append goes to the system at once, so what was
// appended outlives a crash of the program. A line is never glued onto a
// torn one: an append that fails part-way is cut back where it can be, and
// a file that does not end in a line end (a crash or a full disk before)
// gets one before the first new line.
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
    // The open file's identity.
    FileId id() const;

private:
    std::intptr_t handle_ = -1;
    bool newline_ = false;  // the file's last byte was no line end
};

// A whole file's bytes; fails on a missing or unreadable file, and on
// anything but a regular file without waiting on it.
errcode readwhole(std::u16string_view path, std::string& bytes);

// SIGINT, SIGTERM and SIGHUP (on Windows Ctrl+C, Ctrl+Break and the closing
// of the console) are caught from now on rather than ending the program, so
// that it can finish the rename in hand and stop after it. stopsignal() is
// the first such signal caught (its POSIX number: 2, 15, 1), 0 while none.
void catchstops();
int stopsignal();

}  // namespace platform
