// What the system's error codes mean, on Windows.
#include "platform/errors.h"
#include "platform/systemerror.h"

#include "platform/win32.h"

namespace platform {

// Codes the cross-compiler's headers do not name.
constexpr errcode errordirectorynotsupported = 336;
// Used as a case label below, so it must stay a compile-time constant and differ from every other
// label there.
constexpr errcode errordiskquotaexceeded = 1295;

// kindoferror sends a code here only after ruling out the program's own negative ones. Several
// codes may share a kind; one not listed, 0 included, gives other.
errorkind kindofsystemerror(errcode code) {
    switch (code) {
    case ERROR_ALREADY_EXISTS:
    case ERROR_FILE_EXISTS:
        return errorkind::exists;
    case ERROR_ACCESS_DENIED:
    case ERROR_PRIVILEGE_NOT_HELD:
        return errorkind::denied;
    case ERROR_WRITE_PROTECT:
        return errorkind::readonly;
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
    case ERROR_BUSY:
    case ERROR_USER_MAPPED_FILE:
        return errorkind::inuse;
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_DRIVE:
    case ERROR_BAD_NETPATH:
        return errorkind::missing;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
    case ERROR_NOT_ENOUGH_QUOTA:
    case errordiskquotaexceeded:
        return errorkind::nospace;
    case ERROR_BAD_FILE_TYPE:
        return errorkind::notfile;
    case ERROR_FILENAME_EXCED_RANGE:
    // The system's own text for this code says that the file name is too long, so it belongs with
    // the name errors.
    case ERROR_BUFFER_OVERFLOW:
        return errorkind::toolong;
    case ERROR_CRC:
    case ERROR_IO_DEVICE:
    case ERROR_UNEXP_NET_ERR:
    case ERROR_NETNAME_DELETED:
        return errorkind::ioerror;
    case errordirectorynotsupported:
        return errorkind::isfolder;
    case ERROR_INVALID_NAME:
    case ERROR_BAD_PATHNAME:
    case ERROR_DIRECTORY:
        return errorkind::badname;
    default:
        return errorkind::other;
    }
}

// Must remain a code that the switch above maps to notfile.
errcode notfileerror() { return ERROR_BAD_FILE_TYPE; }
// ERROR_FILE_EXISTS means the same kind, so compare kinds rather than this code.
errcode existserror() { return ERROR_ALREADY_EXISTS; }

}  // namespace platform
