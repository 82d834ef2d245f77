/*
 * Turns the build's packaged flag into the history's place.
 */
#include "app/historyplace.h"

#include "build.h"

namespace app {

core::HistoryPlace historyplace() {
    return build::packaged ? core::HistoryPlace::userconfig : core::HistoryPlace::besideprogram;
}

}  // namespace app
