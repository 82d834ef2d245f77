// The running program: its arguments, where it lies, the environment it was
// started in, and the signals that ask it to stop.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace platform {

// The full path of the program's executable, and its first argument (empty
// when there is none). initargs hands over main's arguments where the system
// does not keep them itself.
void initargs(int argc, char** argv);
std::u16string exepath();
std::u16string firstarg();

// Every argument after the program's name, for the command-line program. On
// Windows they follow the C run time's rule (\" is a quote inside an
// argument), as console programs do; firstarg() follows splitcommandline().
std::vector<std::u16string> arguments();
// The window program's arguments after its name, by the rule firstarg()
// follows: on Windows splitcommandline(), elsewhere arguments().
std::vector<std::u16string> windowarguments();

// The window's rule for a Windows command line: a double quote opens or
// closes a quoted stretch and is dropped, a space or tab outside quotes ends
// an argument, and a backslash is an ordinary character, so "C:\Films\" is
// C:\Films\. The program's name is the first word. Defined on Windows only.
std::vector<std::u16string> splitcommandline(std::u16string_view line);

// Whether windows can be shown at all (false on a POSIX machine with no display).
bool hasdisplay();

// The folder in which the user's programs keep their own files, without a
// trailing separator: $XDG_CONFIG_HOME if it is absolute, else ~/.config; on
// Windows %APPDATA%. Empty when the system names none.
std::u16string configfolder();

// SIGINT, SIGTERM and SIGHUP (on Windows Ctrl+C, Ctrl+Break and the closing
// of the console) are caught from now on rather than ending the program, so
// that it can finish the rename in hand and stop after it. stopsignal() is
// the first such signal caught (its POSIX number: 2, 15, 1), 0 while none.
void catchstops();
int stopsignal();

}  // namespace platform
