// The command-line program's streams on Windows: UTF-8 bytes wherever they
// go for now.
#include "platform.h"

#include <windows.h>

#include <cstdio>
#include <string>

namespace platform {

namespace {

std::FILE* fileof(stream s) { return s == stream::err ? stderr : stdout; }

DWORD handleid(stream s) {
    return s == stream::in ? STD_INPUT_HANDLE : s == stream::out ? STD_OUTPUT_HANDLE : STD_ERROR_HANDLE;
}

}  // namespace

bool isterminal(stream s) { return GetFileType(GetStdHandle(handleid(s))) == FILE_TYPE_CHAR; }

void writetext(stream s, std::u16string_view text) {
    const std::string bytes = tooutput(text);
    std::fwrite(bytes.data(), 1, bytes.size(), fileof(s));
}

void flush(stream s) { std::fflush(fileof(s)); }

bool readline(std::u16string& line) {
    std::string bytes;
    int c;
    while ((c = std::fgetc(stdin)) != EOF && c != '\n')
        bytes.push_back(static_cast<char>(c));
    if (c == EOF && bytes.empty())
        return false;
    if (!bytes.empty() && bytes.back() == '\r')
        bytes.pop_back();
    line = fromoutput(bytes);
    return true;
}

}  // namespace platform
