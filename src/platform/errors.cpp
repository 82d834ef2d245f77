// The program's own codes, the same on every system; the rest are the
// system's to tell.
#include "platform/errors.h"

#include "platform/systemerror.h"

namespace platform {

errorkind kindoferror(errcode code) {
    switch (code) {
    case reservednameerror:
        return errorkind::reserved;
    case notthefileerror:
        return errorkind::notthefile;
    case notlistederror:
        return errorkind::notlisted;
    default:
        return kindofsystemerror(code);
    }
}

}  // namespace platform
