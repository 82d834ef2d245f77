// What a code of the system's own means: each system's errors source says,
// and errors.cpp asks it for every code that is not one of the program's.
#pragma once

#include "platform/errors.h"

namespace platform {

errorkind kindofsystemerror(errcode code);

}  // namespace platform
