// The ways movefile has, for the platform layer's tests; internal to the
// platform layer, not a part of files.h.
#pragma once

namespace platform {

// On POSIX, each taken when the one before is not supported: an atomic
// no-replace rename, a hard link and unlink, and a claim of the new name by
// exclusive creation followed by a rename onto that placeholder. The tests,
// which cannot choose the file system, force one way (automatic goes back
// to trying them in order); false where this system has no such way.
enum class moveway { automatic, noreplace, hardlink, claim };
bool forcemoveway(moveway way);

}  // namespace platform
