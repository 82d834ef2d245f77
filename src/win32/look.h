// What both windows share: the design's pixel units at the monitor's DPI,
// the fonts, the centring, the control names and the keyboard rules.
#pragma once

#include "app/forms.h"

#include <windows.h>

#include <string>
#include <string_view>

namespace win32 {

// Design pixels are at 96 dots per inch.
inline int scale(int design, UINT dpi) { return MulDiv(design, static_cast<int>(dpi), 96); }
// The window's DPI where the system has one for each monitor (Windows 10),
// else the system's.
UINT dpiof(HWND window);

// The forms' font roles: name and namebold carry the Cyrillic character
// set; the folder box's font is the default one.
using Font = app::forms::Font;

// The windows' fonts at one DPI, made anew when the DPI changes.
class Fonts {
public:
    Fonts() = default;
    ~Fonts();
    Fonts(const Fonts&) = delete;
    Fonts& operator=(const Fonts&) = delete;

    void make(UINT dpi);
    HFONT get(Font which) const;

private:
    void release();
    HFONT window_ = nullptr;
    HFONT name_ = nullptr;
    HFONT namebold_ = nullptr;
    HFONT folder_ = nullptr;
};

// A control as the program names it ("Button1"), found by that name.
void setname(HWND control, const wchar_t* name);
std::wstring nameof(HWND control);
HWND findcontrol(HWND window, std::wstring_view name);

// The window's frame around a client area of the design size at its DPI.
SIZE framesize(HWND window, int clientwidth, int clientheight);
// Moves the window to the middle of its monitor's work area.
void centre(HWND window);

// The extent of `text` in the control's own font, over all of its lines.
SIZE textextent(HWND control, std::wstring_view text);

// A key message the keyboard's auto-repeat made: the key was down already.
bool repeated(const MSG& msg);

// The keyboard of a window of controls, before the message is dispatched:
// Tab moves between the tab stops, Enter presses only a focused button, and
// only when it went down (a held key's repeats press nothing), and Escape
// does nothing. True when the message was handled here.
bool dialogkeys(HWND window, MSG& msg);
bool ispushbutton(HWND control);

// Shows the focus frame, which Windows keeps hidden until a key is used.
void showfocusframe(HWND window);

std::wstring textof(HWND control);
inline const wchar_t* wide(const std::u16string& text) { return reinterpret_cast<const wchar_t*>(text.c_str()); }
inline const wchar_t* wide(const char16_t* text) { return reinterpret_cast<const wchar_t*>(text); }
inline std::u16string u16(std::wstring_view text) { return {text.begin(), text.end()}; }
inline std::wstring wstr(std::u16string_view text) { return {text.begin(), text.end()}; }

}  // namespace win32
