#include "app/shorten.h"

#include <algorithm>

namespace app {

namespace {

bool high(char16_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool low(char16_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

// The first `head` and last `tail` units of `line` around an ellipsis, never
// splitting a surrogate pair.
std::u16string around(std::u16string_view line, std::size_t head, std::size_t tail) {
    if (head > 0 && high(line[head - 1]))
        --head;
    std::size_t from = line.size() - tail;
    if (tail > 0 && from < line.size() && low(line[from]))
        ++from;
    return std::u16string(line.substr(0, head)) + u"…" + std::u16string(line.substr(from));
}

std::u16string shortenline(std::u16string_view line, const std::function<bool(std::u16string_view)>& fits) {
    if (fits(line))
        return std::u16string(line);
    // The extension and what follows it, unless the "extension" is most of
    // the line (a dot near its start).
    const std::size_t dot = line.rfind(u'.');
    const std::size_t kept = dot == std::u16string_view::npos || dot == 0 ? 0 : line.size() - dot;
    const std::size_t keep = kept * 2 > line.size() ? 0 : kept;
    auto candidate = [&](std::size_t n) {  // n units of the line in all
        const std::size_t tail = std::min(n, std::max(keep, (n + 1) / 2));
        return around(line, n - tail, tail);
    };
    // The most units that still fit: a binary search, as widths grow with n.
    std::size_t lo = keep, hi = line.size() - 1;
    if (!fits(candidate(lo)))
        return candidate(lo);
    while (lo < hi) {
        const std::size_t mid = lo + (hi - lo + 1) / 2;
        if (fits(candidate(mid)))
            lo = mid;
        else
            hi = mid - 1;
    }
    return candidate(lo);
}

}  // namespace

std::u16string shortenmiddle(std::u16string_view text, const std::function<bool(std::u16string_view)>& fits) {
    std::u16string out;
    for (std::size_t start = 0;;) {
        const std::size_t end = text.find(u'\n', start);
        out += shortenline(text.substr(start, end == std::u16string_view::npos ? end : end - start), fits);
        if (end == std::u16string_view::npos)
            break;
        out.push_back(u'\n');
        start = end + 1;
    }
    return out;
}

}  // namespace app
