// What the system's error numbers mean, on POSIX.
#include "platform/errors.h"
#include "platform/systemerror.h"

#include <cerrno>

namespace platform {

// Sorts errno values into the kinds a message can explain, and supplies the two codes used where
// no system call has failed. Both directions must agree: ENXIO has to stay under notfile and
// EEXIST under exists. A code not listed, 0 included, becomes other.
errorkind kindofsystemerror(errcode code) {
    switch (code) {
    case EEXIST:
    case ENOTEMPTY:
        return errorkind::exists;
    case EACCES:
    case EPERM:
        return errorkind::denied;
    case EROFS:
        return errorkind::readonly;
    case EBUSY:
    case ETXTBSY:
    // On Linux EAGAIN is the same number, so a second case for it would not compile.
    case EWOULDBLOCK:
        return errorkind::inuse;
    case ENOENT:
    case ENOTDIR:
        return errorkind::missing;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
        return errorkind::nospace;
    case EISDIR:
        return errorkind::isfolder;
    case ENXIO:
    case ENODEV:
    case ESPIPE:
        return errorkind::notfile;
    case ENAMETOOLONG:
        return errorkind::toolong;
    case EIO:
        return errorkind::ioerror;
    case EINVAL:
    case EILSEQ:
        return errorkind::badname;
    default:
        return errorkind::other;
    }
}

errcode notfileerror() { return ENXIO; }
errcode existserror() { return EEXIST; }

}  // namespace platform
