// What the POSIX sources share about file identities.
#pragma once

#include "platform/platform.h"

namespace platform {

// The identity of `name` in the folder open as `dir` (AT_FDCWD: the current
// folder), or with an empty name of the file open as `dir`.
FileId fileidat(int dir, const char* name, bool follow);

}  // namespace platform
