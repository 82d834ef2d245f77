#include "cli/output.h"

#include "app/shown.h"

namespace cli {

// The windows' rule, so that a name looks the same everywhere.
std::u16string Output::visible(std::u16string_view text, bool layout) { return app::shown(text, layout); }

}  // namespace cli
