// What a failed system call's code is and what it means. Every header of the
// platform layer builds on it. Only standard types cross these headers; each
// has a -posix and a -win32 source, and the build picks one.
#pragma once

namespace platform {

// 0 is success; anything else is the system's own error code (errno on POSIX,
// GetLastError on Windows). Nothing here throws.
using errcode = int;
inline constexpr errcode success = 0;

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
    reserved,  // a name Windows keeps for a device (CON, NUL, COM1, ...) or that ends in a dot or a space
    notthefile,  // another file than the one recorded holds the name
    notlisted,   // another file than the one listed and asked about holds the name
    ioerror,   // the disk or the network failed
    other,
};
errorkind kindoferror(errcode code);
// The code of notfile, for a file that must be a regular file and is not.
errcode notfileerror();
// The code of exists, for a name found taken before anything is tried.
errcode existserror();

// Codes of the program's own, which no system call gives (they are negative):
// a name Windows does not allow, a name that holds another file than the
// one recorded for it, and one that holds another file than the one listed.
inline constexpr errcode reservednameerror = -2;
inline constexpr errcode notthefileerror = -3;
inline constexpr errcode notlistederror = -4;

}  // namespace platform
