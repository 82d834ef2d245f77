// A name as a window or a terminal shows it: every character that could
// change how the text around it reads is a visible mark instead.
#pragma once

#include <string>
#include <string_view>

namespace app {

// Every C0 and C1 control, DEL, the line and paragraph separators, a code
// unit that is no character (a byte of a name that was not UTF-8, a lone
// surrogate), and the bidirectional marks, embeddings, overrides and
// isolates, as velmora-cli's escapes: "\n", "\t", "\r", "\e", "\x07",
// "\u202e". With `layout` the program's own line ends and tabs stay (for a
// message whose names are shown already). Applying it again changes nothing.
std::u16string shown(std::u16string_view text, bool layout = false);

// Whether shown() would change the text.
bool needsmarks(std::u16string_view text, bool layout = false);

}  // namespace app
