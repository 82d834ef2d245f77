// Where this build keeps the history: only the packaging decides it.
#pragma once

#include "core/startfolder.h"

namespace app {

// A packaged build (the .deb, the MSI) in the user's config folder, a build
// from the tree or the portable zip beside the program.
core::HistoryPlace historyplace();

}  // namespace app
