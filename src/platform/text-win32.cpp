// Text as Windows sees it: the system's upper-casing, its ANSI code page, and
// UTF-8 for a terminal or a pipe, all by the system's own conversions.
#include "platform/text.h"

#include "platform/win32.h"

#include <string>

namespace platform {

namespace {

// The system's conversions between UTF-16 and a code page (CP_ACP, CP_UTF8),
// with its default for what has no form there.
std::string narrow(UINT cp, std::u16string_view text) {
    if (text.empty())
        return {};
    const auto* in = reinterpret_cast<const wchar_t*>(text.data());
    const int length = static_cast<int>(text.size());
    const int needed = WideCharToMultiByte(cp, 0, in, length, nullptr, 0, nullptr, nullptr);
    if (needed <= 0)
        return {};
    std::string out(static_cast<std::size_t>(needed), '\0');
    WideCharToMultiByte(cp, 0, in, length, out.data(), needed, nullptr, nullptr);
    return out;
}

std::u16string widen(UINT cp, std::string_view bytes) {
    if (bytes.empty())
        return {};
    const int length = static_cast<int>(bytes.size());
    const int needed = MultiByteToWideChar(cp, 0, bytes.data(), length, nullptr, 0);
    if (needed <= 0)
        return {};
    std::u16string out(static_cast<std::size_t>(needed), u'\0');
    MultiByteToWideChar(cp, 0, bytes.data(), length, reinterpret_cast<wchar_t*>(out.data()), needed);
    return out;
}

}  // namespace

std::u16string upperfull(std::u16string_view text) {
    std::u16string out(text);
    upperfullinplace(out);
    return out;
}

void upperfullinplace(std::u16string& text) {
    if (!text.empty())
        CharUpperBuffW(reinterpret_cast<wchar_t*>(text.data()), static_cast<DWORD>(text.size()));
}

unsigned ansicodepage() { return GetACP(); }

std::string toansi(std::u16string_view text, std::size_t maxbytes) {
    std::string out = narrow(CP_ACP, text);
    if (out.size() <= maxbytes)
        return out;
    const auto* in = reinterpret_cast<const wchar_t*>(text.data());
    const int length = static_cast<int>(text.size());
    // Too long: the longest run of whole characters that fits.
    std::size_t bytes = 0;
    int units = 0;
    while (units < length) {
        const int step = IS_HIGH_SURROGATE(in[units]) && units + 1 < length ? 2 : 1;
        const int size = WideCharToMultiByte(CP_ACP, 0, in + units, step, nullptr, 0, nullptr, nullptr);
        if (bytes + static_cast<std::size_t>(size) > maxbytes)
            break;
        bytes += static_cast<std::size_t>(size);
        units += step;
    }
    out.assign(bytes, '\0');
    if (bytes > 0)
        WideCharToMultiByte(CP_ACP, 0, in, units, out.data(), static_cast<int>(bytes), nullptr, nullptr);
    return out;
}

std::u16string fromansi(std::string_view bytes) { return widen(CP_ACP, bytes); }

std::string tooutput(std::u16string_view text) { return narrow(CP_UTF8, text); }

void tooutput(std::u16string_view text, std::string& out) { out = narrow(CP_UTF8, text); }

std::u16string fromoutput(std::string_view bytes) { return widen(CP_UTF8, bytes); }

}  // namespace platform
