#include "core/episode.h"

#include "core/names.h"

#include <map>
#include <string>
#include <vector>

namespace core {

namespace {

// A word of the name: a run of ASCII letters and digits, or a run of Cyrillic
// letters, lower-cased; everything else only separates words.
struct Word {
    std::u16string text;
    std::u16string_view before;  // the separator in front of it
    std::size_t at = 0, end = 0;  // where it stands in the name
};

bool asciialnum(char16_t c) { return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'); }
bool cyrillic(char16_t c) { return c >= 0x400 && c <= 0x4FF; }

char16_t lower(char16_t c) {
    if (c >= u'A' && c <= u'Z')
        return static_cast<char16_t>(c + 32);
    if (c >= 0x410 && c <= 0x42F)
        return static_cast<char16_t>(c + 0x20);
    if (c >= 0x400 && c <= 0x40F)
        return static_cast<char16_t>(c + 0x50);
    return c;
}

std::vector<Word> wordsof(std::u16string_view text) {
    std::vector<Word> words;
    std::size_t i = 0, sepfrom = 0;
    while (i < text.size()) {
        const bool ascii = asciialnum(text[i]);
        if (!ascii && !cyrillic(text[i])) {
            ++i;
            continue;
        }
        Word w;
        w.before = text.substr(sepfrom, i - sepfrom);
        w.at = i;
        while (i < text.size() && (ascii ? asciialnum(text[i]) : cyrillic(text[i])))
            w.text.push_back(lower(text[i++]));
        w.end = i;
        words.push_back(std::move(w));
        sepfrom = i;
    }
    return words;
}

// Reads a number of `least` to `most` digits at `at`, moving past it; a
// longer run of digits is no such number.
bool number(std::u16string_view s, std::size_t& at, std::size_t least, std::size_t most, int& value) {
    std::size_t end = at;
    while (end < s.size() && s[end] >= u'0' && s[end] <= u'9')
        ++end;
    if (end - at < least || end - at > most)
        return false;
    value = 0;
    for (; at < end; ++at)
        value = value * 10 + (s[at] - u'0');
    return true;
}

bool skip(std::u16string_view s, std::size_t& at, std::u16string_view what) {
    if (s.substr(at, what.size()) != what)
        return false;
    at += what.size();
    return true;
}

// A whole word that is a number of `least` to `most` digits.
bool numberword(const Word& w, std::size_t most, int& value) {
    std::size_t at = 0;
    return number(w.text, at, 1, most, value) && at == w.text.size();
}

constexpr std::size_t seasondigits = 2;
constexpr std::size_t episodedigits = 3;

bool seasonword(std::u16string_view w) { return w == u"season" || w == u"сезон"; }
bool episodeword(std::u16string_view w) {
    return w == u"e" || w == u"ep" || w == u"episode" || w == u"серия" || w == u"эпизод";
}

// "e05", "ep05", "episode05": a whole word.
bool episodeprefixed(std::u16string_view w, int& value) {
    std::size_t at = 0;
    if (!skip(w, at, u"episode") && !skip(w, at, u"ep") && !skip(w, at, u"e"))
        return false;
    return number(w, at, 1, episodedigits, value) && at == w.size();
}

class Reader {
public:
    explicit Reader(std::u16string_view text) : words_(wordsof(text)) {}

    struct Reading {
        Episode episode;
        EpisodePlace place;
    };
    // Every reading the name's words give, in their order.
    std::vector<Reading> readings() const {
        std::vector<Reading> found;
        for (std::size_t i = 0; i < words_.size();) {
            Episode e;
            std::size_t next = i;
            if (readat(i, e, next)) {
                found.push_back({e, {words_[i].at, words_[next - 1].end - words_[i].at}});
                i = next;
            } else {
                ++i;
            }
        }
        return found;
    }

private:
    const Word* at(std::size_t i) const { return i < words_.size() ? &words_[i] : nullptr; }

    // One reading starting at word i; `next` is the word after it.
    bool readat(std::size_t i, Episode& e, std::size_t& next) const {
        const std::u16string_view w = words_[i].text;
        if (oneword(w, e)) {
            next = range(i + 1, e);
            return true;
        }
        std::size_t k = i;
        if (!season(k, e.season))
            return false;
        if (!episode(k, e.first))
            return false;
        e.last = e.first;
        next = range(k, e);
        return true;
    }

    // "s01e02", "s1e2", "s6ep5", "s01e01e02" and "1x02".
    static bool oneword(std::u16string_view w, Episode& e) {
        std::size_t at = 0;
        if (skip(w, at, u"s")) {
            if (!number(w, at, 1, seasondigits, e.season))
                return false;
            if (!skip(w, at, u"ep") && !skip(w, at, u"e"))
                return false;
            if (!number(w, at, 1, episodedigits, e.first))
                return false;
            e.last = e.first;
            while (at < w.size()) {
                int more = 0;
                if (!skip(w, at, u"e") || !number(w, at, 1, episodedigits, more) || more <= e.last)
                    return false;
                e.last = more;
            }
            return true;
        }
        // "5.1x264" is sound and a codec: after an x, two digits at most.
        if (!number(w, at, 1, seasondigits, e.season) || !skip(w, at, u"x") || !number(w, at, 1, 2, e.first) ||
            at != w.size())
            return false;
        e.last = e.first;
        return true;
    }

    // "s01" or "season 9" or "сезон 9" or "9 сезон", from word k on.
    bool season(std::size_t& k, int& value) const {
        const std::u16string_view w = words_[k].text;
        std::size_t pos = 0;
        if (skip(w, pos, u"s") && number(w, pos, 1, seasondigits, value) && pos == w.size()) {
            ++k;
            return true;
        }
        const Word* second = at(k + 1);
        if (!second)
            return false;
        if (seasonword(w) && numberword(*second, seasondigits, value)) {
            k += 2;
            return true;
        }
        if (numberword(words_[k], seasondigits, value) && second->text == u"сезон") {
            k += 2;
            return true;
        }
        return false;
    }

    // "e02", "ep5", "episode 15", "серия 2" or "2 серия", right at word k.
    bool episode(std::size_t& k, int& value) const {
        const Word* w = at(k);
        if (!w)
            return false;
        if (episodeprefixed(w->text, value)) {
            ++k;
            return true;
        }
        const Word* second = at(k + 1);
        if (!second)
            return false;
        if (episodeword(w->text) && numberword(*second, episodedigits, value)) {
            k += 2;
            return true;
        }
        if (numberword(*w, episodedigits, value) && (second->text == u"серия" || second->text == u"эпизод")) {
            k += 2;
            return true;
        }
        return false;
    }

    // The further episodes of a file of several: "-E02", "E02", "-02",
    // "-1x02", each after the last; the word after them.
    std::size_t range(std::size_t k, Episode& e) const {
        for (const Word* w; (w = at(k)); ++k) {
            int more = 0;
            if (!furtherepisode(*w, e.season, more) || more <= e.last)
                break;
            e.last = more;
        }
        return k;
    }

    static bool furtherepisode(const Word& w, int season, int& value) {
        if (episodeprefixed(w.text, value))
            return true;
        if (w.before != u"-")
            return false;
        Episode other;
        if (oneword(w.text, other) && other.season == season && other.first == other.last) {
            value = other.first;
            return true;
        }
        return numberword(w, episodedigits, value);
    }

    std::vector<Word> words_;
};

// A run of digits of a name and whether it may be an episode's number.
struct Run {
    std::size_t at = 0, size = 0;
    int value = 0;
    bool number = true;
};

bool hexdigit(char16_t c) {
    return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
}

// The name with its bracketed checksums ("[A1B2C3D4]", "(a1b2c3d4)") blanked,
// so that a release's checksum, different in every file, leaves the kind alone.
std::u16string withoutchecksums(std::u16string_view name) {
    std::u16string out(name);
    for (std::size_t i = 0; i + 10 <= out.size(); ++i) {
        const char16_t open = out[i], close = out[i + 9];
        if (!((open == u'[' && close == u']') || (open == u'(' && close == u')')))
            continue;
        bool hex = true;
        for (std::size_t k = i + 1; k < i + 9 && hex; ++k)
            hex = hexdigit(out[k]);
        if (hex)
            for (std::size_t k = i + 1; k < i + 9; ++k)
                out[k] = u'#';
    }
    return out;
}

bool digitat(std::u16string_view s, std::size_t i) { return i < s.size() && s[i] >= u'0' && s[i] <= u'9'; }
char16_t lowerat(std::u16string_view s, std::size_t i) { return i < s.size() ? lower(s[i]) : u'\0'; }

std::vector<Run> runsof(std::u16string_view s) {
    std::vector<Run> runs;
    for (std::size_t i = 0; i < s.size();) {
        if (!digitat(s, i)) {
            ++i;
            continue;
        }
        Run r;
        r.at = i;
        while (digitat(s, i))
            ++i;
        r.size = i - r.at;
        if (r.size > 6) {
            r.number = false;
        } else {
            for (std::size_t k = r.at; k < i; ++k)
                r.value = r.value * 10 + (s[k] - u'0');
        }
        const char16_t before = r.at > 0 ? lower(s[r.at - 1]) : u'\0';
        const char16_t after = lowerat(s, i);
        // A year, a resolution (1080p, 720i, 4k), a codec (x264, h.265,
        // 10bit), a run that goes on after a decimal point (5.1): no episode.
        const bool year = r.size == 4 && r.value >= 1900 && r.value <= 2099;
        const bool resolution = (after == u'p' || after == u'i' || after == u'k') &&
                                !(lowerat(s, i + 1) >= u'a' && lowerat(s, i + 1) <= u'z');
        const bool codec = before == u'x' || before == u'h' || (before == u'.' && r.at >= 2 && lower(s[r.at - 2]) == u'h') ||
                           (after == u'b' && lowerat(s, i + 1) == u'i' && lowerat(s, i + 2) == u't');
        const bool decimal = (before == u'.' && digitat(s, r.at - 2)) || (after == u'.' && digitat(s, i + 1));
        if (year || resolution || codec || decimal)
            r.number = false;
        runs.push_back(r);
    }
    return runs;
}

}  // namespace

std::vector<std::optional<Episode>> numberedepisodes(const std::vector<std::u16string_view>& names) {
    struct Name {
        std::u16string text;
        std::vector<Run> runs;
    };
    std::vector<Name> all(names.size());
    // Each name once for each of its runs, the run blanked: names that differ
    // only in that run share the key.
    std::map<std::u16string, std::vector<std::size_t>> kinds;
    std::vector<std::vector<std::u16string>> keys(names.size());
    for (std::size_t k = 0; k < names.size(); ++k) {
        if (episodeof(names[k]))
            continue;
        Name& n = all[k];
        n.text = withoutchecksums(basename(names[k]));
        for (char16_t& c : n.text)
            c = lower(c);
        n.runs = runsof(n.text);
        for (const Run& r : n.runs) {
            std::u16string key = n.text.substr(0, r.at) + u'\uFFFF' + n.text.substr(r.at + r.size);
            kinds[key].push_back(k);
            keys[k].push_back(std::move(key));
        }
    }
    std::vector<std::optional<Episode>> out(names.size());
    for (std::size_t k = 0; k < names.size(); ++k) {
        int found = 0;
        Episode e{noseason, 0, 0};
        for (std::size_t r = 0; r < keys[k].size(); ++r) {
            const std::vector<std::size_t>& kind = kinds[keys[k][r]];
            if (kind.size() < 2)
                continue;
            // Names alike but for a run that is the same number in each are
            // no season; a run that differs must be a number in all of them.
            bool differs = false, numbers = true;
            for (const std::size_t other : kind) {
                const Run* run = nullptr;
                for (std::size_t q = 0; q < keys[other].size(); ++q)
                    if (keys[other][q] == keys[k][r])
                        run = &all[other].runs[q];
                numbers = numbers && run && run->number;
                differs = differs || (run && run->value != all[k].runs[r].value);
            }
            if (!differs)
                continue;
            ++found;
            if (numbers)
                e.first = e.last = all[k].runs[r].value;
            else
                found = 2;
        }
        if (found == 1)
            out[k] = e;
    }
    return out;
}

std::optional<Episode> episodeof(std::u16string_view name) {
    const auto found = Reader(basename(name)).readings();
    if (found.empty())
        return std::nullopt;
    for (const auto& r : found)
        if (r.episode != found.front().episode)
            return std::nullopt;  // two readings that disagree: no telling which is meant
    return found.front().episode;
}

std::optional<EpisodePlace> episodeplace(std::u16string_view text) {
    const auto found = Reader(text).readings();
    if (found.empty())
        return std::nullopt;
    return found.front().place;
}

}  // namespace core
