// The files the program keeps its own data in: the history's fixed-size
// records under a lock against other copies of the program, the journal's
// appended lines, and a file read whole.
#pragma once

#include "platform/errors.h"
#include "platform/files.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace platform {

// An exclusive hold on a file against other copies of the program, for one
// read-and-rewrite. Acquire waits for another holder up to waitms once more
// for each MiB the file holds (each holder reads and rewrites it whole, so
// several at once on a big file take that much longer), and then gives up;
// on POSIX a missing file is created empty so there is something to hold.
// Released by release() or at the end of the object's life.
class FileLock {
public:
    FileLock() = default;
    ~FileLock() { release(); }
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

    errcode acquire(std::u16string_view path, unsigned waitms);
    void release();

    // The wait for a file of `bytes`.
    static std::uint64_t waitfor(unsigned waitms, std::uint64_t bytes) {
        return static_cast<std::uint64_t>(waitms) * (1 + bytes / (1024 * 1024));
    }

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

// A file that whole lines of text are added to at its end, made when missing
// (the command-line program's journal); only a regular file is taken, and
// anything else (a pipe, a device, a folder) is refused at once without
// waiting on it. Every append goes to the system at once, so what was
// appended outlives a crash of the program. A line is never glued onto a
// torn one: an append that fails part-way is cut back where it can be, and
// a file that does not end in a line end (a crash or a full disk before)
// gets one before the first new line. sync() makes what was appended
// outlive a power loss too; lock() keeps every other writer that asks for it
// out of the file until it is closed.
class AppendFile {
public:
    AppendFile();
    ~AppendFile();
    AppendFile(const AppendFile&) = delete;
    AppendFile& operator=(const AppendFile&) = delete;

    errcode open(std::u16string_view path);
    bool isopen() const { return handle_ != -1; }
    errcode append(std::string_view bytes);
    // What was appended is on the disk when this returns (fdatasync,
    // FlushFileBuffers), not only handed to the system.
    errcode sync();
    // append() and then sync() of `bytes`, begun now and done meanwhile by
    // a thread of its own where the system allows it (POSIX; on Windows
    // at once); settle() waits for them and says how they went, and the
    // bytes must stay until then. Every other call settles first, so that
    // the file is only ever one thread's; should the write or sync ahead
    // have failed unasked, append(), sync() and lock() fail with its error
    // and do nothing more, so that no failure of it goes unheard.
    void appendsync(std::string_view bytes);
    [[nodiscard]] errcode settle();
    // An exclusive hold on the file against any other AppendFile's lock()
    // (another process, or another object in this one), until close():
    // waits up to waitms for a holder to let go, then gives up with
    // lockederror().
    errcode lock(unsigned waitms);
    void close();
    // The open file's identity.
    FileId id() const;

private:
    std::intptr_t handle_ = -1;
    bool newline_ = false;  // the file's last byte was no line end
    // POSIX: the folder of a file that open() made, whose entry for it
    // reaches the disk with the first sync.
    std::string madein_;
    errcode appendnow(std::string_view bytes);
    errcode syncnow();
    struct Pending;  // an appendsync() not settled yet
    std::unique_ptr<Pending> pending_;
};

// The code of lock() given up on a file someone else holds (kind inuse).
errcode lockederror();

// A whole file's bytes; fails on a missing or unreadable file, and on
// anything but a regular file without waiting on it.
errcode readwhole(std::u16string_view path, std::string& bytes);

}  // namespace platform
