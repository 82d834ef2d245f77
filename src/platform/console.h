// The command-line program's standard streams. Written to a terminal (a
// console on Windows, whatever its code page) every character shows as it
// is; redirected to a file or a pipe, the text goes out as UTF-8 bytes.
// A terminal is a console or a tty, never merely a character device such as
// NUL or /dev/null.
#pragma once

#include <string>
#include <string_view>

namespace platform {

enum class stream { in, out, err };
bool isterminal(stream s);
// Text for a terminal may wait for the end of its line, or for flush() or
// readline(); what goes to two terminals keeps its order.
void writetext(stream s, std::u16string_view text);
// Names as the listing read them (platform::listfolderbytes's byte form),
// with the program's own ASCII between them, to a stream that is no
// terminal: on POSIX the bytes go out as they are, which is what writetext
// would make of the names.
void writebytes(stream s, std::string_view bytes);
void flush(stream s);
// One line of standard input without its line end; false at its end. Typed
// at a console it arrives as the characters typed; redirected, as UTF-8.
bool readline(std::u16string& line);

}  // namespace platform
