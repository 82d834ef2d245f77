#include "app/shorten.h"

#include "core/episode.h"

#include <algorithm>
#include <optional>

namespace app {

namespace {

bool high(char16_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool low(char16_t c) { return c >= 0xDC00 && c <= 0xDFFF; }
bool digit(char16_t c) { return c >= u'0' && c <= u'9'; }
bool alnum(char16_t c) {
    return digit(c) || (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= 0x400 && c <= 0x4FF);
}

// The first `n` units of `s`, never half of a character of two.
std::u16string_view head(std::u16string_view s, std::size_t n) {
    n = std::min(n, s.size());
    if (n > 0 && n < s.size() && high(s[n - 1]))
        --n;
    return s.substr(0, n);
}
// The last `n` units of `s`, the same way.
std::u16string_view end(std::u16string_view s, std::size_t n) {
    n = std::min(n, s.size());
    std::size_t from = s.size() - n;
    if (from > 0 && from < s.size() && low(s[from]))
        ++from;
    return s.substr(from);
}

std::u16string join(std::initializer_list<std::u16string_view> parts) {
    std::u16string out;
    for (const std::u16string_view p : parts)
        out += p;
    return out;
}

// The most of `most` for which `fits(shown(n))` holds, counting up from
// `least`, which must fit; widths grow with n.
template <typename Shown, typename Fits>
std::size_t most(std::size_t least, std::size_t most, const Shown& shown, const Fits& fits) {
    std::size_t lo = least, hi = most;
    while (lo < hi) {
        const std::size_t mid = lo + (hi - lo + 1) / 2;
        if (fits(shown(mid)))
            lo = mid;
        else
            hi = mid - 1;
    }
    return lo;
}

// Digits from `at`, `least` to `most` of them, and where they end.
std::optional<std::size_t> digits(std::u16string_view s, std::size_t at, std::size_t least, std::size_t most) {
    std::size_t k = at;
    while (k < s.size() && digit(s[k]))
        ++k;
    if (k - at < least || k - at > most)
        return std::nullopt;
    return k;
}

// An episode's number as anime releases write it, which the pairing never
// reads for a bare number: " - 05" (or "- 05v2"), "[05]", "(05)", "Ep05",
// "E05", "Ep.05", "Ep 05".
std::optional<core::EpisodePlace> animenumber(std::u16string_view s) {
    for (std::size_t i = 0; i < s.size(); ++i) {
        const bool wordstart = i == 0 || !alnum(s[i - 1]);
        if (s[i] == u'-' && i > 0 && s[i - 1] == u' ' && i + 1 < s.size() && s[i + 1] == u' ') {
            auto k = digits(s, i + 2, 1, 4);
            if (k && *k < s.size() && s[*k] == u'v')
                k = digits(s, *k + 1, 1, 2).value_or(*k);
            if (k && (*k == s.size() || !alnum(s[*k])))
                return core::EpisodePlace{i, *k - i};
        }
        if ((s[i] == u'[' || s[i] == u'(') && wordstart) {
            const char16_t close = s[i] == u'[' ? u']' : u')';
            if (auto k = digits(s, i + 1, 1, 3); k && *k < s.size() && s[*k] == close)
                return core::EpisodePlace{i, *k + 1 - i};
        }
        if ((s[i] == u'E' || s[i] == u'e') && wordstart) {
            std::size_t at = i + 1;
            if (at < s.size() && (s[at] == u'p' || s[at] == u'P'))
                ++at;
            if (at < s.size() && (s[at] == u'.' || s[at] == u' ') && at > i + 1)
                ++at;
            if (auto k = digits(s, at, 1, 3); k && (*k == s.size() || !alnum(s[*k])))
                return core::EpisodePlace{i, *k - i};
        }
    }
    return std::nullopt;
}

std::optional<core::EpisodePlace> markerof(std::u16string_view s) {
    if (auto place = core::episodeplace(s))
        return place;
    return animenumber(s);
}

// start, marker and tail kept; first what lies after the marker goes, then
// what lies before it. None when even "S…marker…tail" is too wide.
template <typename Fits>
std::optional<std::u16string> aroundmarker(std::u16string_view line, std::size_t tail, core::EpisodePlace m,
                                           const Fits& fits) {
    const std::u16string_view before = line.substr(0, m.at);
    const std::u16string_view marker = line.substr(m.at, m.size);
    const std::u16string_view after = line.substr(m.at + m.size, line.size() - tail - m.at - m.size);
    const std::u16string_view ending = line.substr(line.size() - tail);
    if (!after.empty()) {
        auto shown = [&](std::size_t n) { return join({before, marker, head(after, n), u"…", ending}); };
        if (fits(shown(0)))
            return shown(most(0, after.size() - 1, shown, fits));
    }
    if (before.empty())
        return std::nullopt;
    const std::u16string_view gap = after.empty() ? u"" : u"…";
    auto shown = [&](std::size_t n) { return join({head(before, n), u"…", marker, gap, ending}); };
    if (!fits(shown(1)))
        return std::nullopt;
    return shown(most(1, before.size() - 1, shown, fits));
}

template <typename Fits>
std::u16string shortenline(std::u16string_view line, const Fits& fits) {
    if (fits(line))
        return std::u16string(line);
    // The extension and what follows it, unless the "extension" is most of
    // the line (a dot near its start).
    const std::size_t dot = line.rfind(u'.');
    const std::size_t kept = dot == std::u16string_view::npos || dot == 0 ? 0 : line.size() - dot;
    const std::size_t keep = kept * 2 > line.size() ? 0 : kept;
    if (const auto m = markerof(line.substr(0, line.size() - keep)); m && m->size > 0)
        if (auto shown = aroundmarker(line, keep, *m, fits))
            return *shown;
    // The start and the end share what is left.
    auto candidate = [&](std::size_t n) {  // n units of the line in all
        const std::size_t tail = std::min(n, std::max(keep, (n + 1) / 2));
        return join({head(line, n - tail), u"…", end(line, tail)});
    };
    if (!fits(candidate(keep)))
        return candidate(keep);
    return candidate(most(keep, line.size() - 1, candidate, fits));
}

template <typename Fits>
std::u16string shortenlines(std::u16string_view text, const Fits& fits) {
    std::u16string out;
    for (std::size_t start = 0;;) {
        const std::size_t stop = text.find(u'\n', start);
        out += shortenline(text.substr(start, stop == std::u16string_view::npos ? stop : stop - start), fits);
        if (stop == std::u16string_view::npos)
            break;
        out.push_back(u'\n');
        start = stop + 1;
    }
    return out;
}

}  // namespace

std::u16string shortenmiddle(std::u16string_view text, const std::function<bool(std::u16string_view)>& fits) {
    return shortenlines(text, fits);
}

FittedLabels fitlabels(const std::vector<std::u16string>& texts, int least, int most, int margin,
                       const std::function<int(std::u16string_view)>& widthof) {
    int widest = 0;
    for (const std::u16string& text : texts) {
        for (std::size_t start = 0;;) {
            const std::size_t stop = text.find(u'\n', start);
            widest = std::max(widest, widthof(std::u16string_view(text).substr(start, stop == std::u16string::npos ? stop : stop - start)));
            if (stop == std::u16string::npos)
                break;
            start = stop + 1;
        }
    }
    FittedLabels fitted;
    fitted.width = std::clamp(widest + 2 * margin, least, std::max(least, most));
    const int room = fitted.width - 2 * margin;
    for (const std::u16string& text : texts)
        fitted.texts.push_back(
            shortenlines(text, [&](std::u16string_view line) { return widthof(line) <= room; }));
    return fitted;
}

}  // namespace app
