// The ways movefile has, for the platform layer's tests; internal to the
// platform layer, not a part of files.h.
#pragma once

#include <functional>

namespace platform {

// On POSIX, each taken when the one before is not supported: an atomic
// no-replace rename, a hard link and unlink, and a claim of the new name by
// exclusive creation followed by a rename onto that placeholder. The tests,
// which cannot choose the file system, force one way (automatic goes back
// to trying them in order); false where this system has no such way.
enum class moveway { automatic, noreplace, hardlink, claim };
bool forcemoveway(moveway way);

// The moments between a move's steps at which another program may act:
// before the step that decides who has the new name, and, for the claim,
// once the placeholder stands and before the file goes onto it.
enum class movestep { deciding, claimed };
// Called at each of those moments with the step, so that a
// race test can make a race happen there instead of hoping for it; an empty
// function is none. Not for use while another thread moves files.
void setmovehook(std::function<void(movestep)> hook);

}  // namespace platform
