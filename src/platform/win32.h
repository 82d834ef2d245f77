// What the Windows sources of the platform layer share; internal to them.
#pragma once

#include "platform/files.h"

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <cstdint>
#include <string>
#include <string_view>

namespace platform::win32 {

static_assert(sizeof(wchar_t) == sizeof(char16_t));

// A NUL-terminated copy for the system's calls.
inline std::wstring wide(std::u16string_view text) { return std::wstring(text.begin(), text.end()); }

inline std::u16string u16(const wchar_t* text, std::size_t length) {
    return std::u16string(reinterpret_cast<const char16_t*>(text), length);
}

// The code of the call that failed just now; never success.
inline errcode lasterror() {
    const DWORD err = GetLastError();
    return err == 0 ? ERROR_GEN_FAILURE : static_cast<errcode>(err);
}

inline HANDLE handleof(std::intptr_t h) { return reinterpret_cast<HANDLE>(h); }

// The identity of an open file, and of the entry at a path (with `follow`,
// of what a link leads to).
FileId idofhandle(HANDLE h);
FileId idofpath(const std::wstring& path, bool follow);

}  // namespace platform::win32
