// Built only by the test win32_newer_call, which passes when this does not
// compile: with the project's Windows 7 headers, a function that came with
// Windows 10 is not declared, so calling it directly cannot slip in.
#include <windows.h>

UINT newercall(HWND window) { return GetDpiForWindow(window); }
