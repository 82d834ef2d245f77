#include "app/journal.h"

#include "text/utf.h"

#include <chrono>
#include <cstdio>
#include <random>
#include <set>
#include <unordered_map>

namespace app {

namespace {

std::u16string ascii(std::string_view text) { return std::u16string(text.begin(), text.end()); }

// One line's flat object of string values.
class LineParser {
public:
    explicit LineParser(std::u16string_view text) : s_(text) {}

    // Whether the last parse failed for want of text: a line cut short.
    bool ranout() const { return i_ >= s_.size(); }

    bool parse(std::vector<std::pair<std::u16string, std::u16string>>& fields, std::u16string& why) {
        space();
        if (!take(u'{'))
            return fail(why, u"строка не начинается с «{»");
        space();
        if (!take(u'}')) {
            for (;;) {
                std::u16string key, value;
                space();
                if (!string(key))
                    return fail(why, u"ожидалось имя поля в кавычках");
                space();
                if (!take(u':'))
                    return fail(why, u"после имени поля нет «:»");
                space();
                if (!string(value))
                    return fail(why, u"значение поля «" + key + u"» не строка");
                fields.emplace_back(std::move(key), std::move(value));
                space();
                if (take(u','))
                    continue;
                if (take(u'}'))
                    break;
                return fail(why, u"ожидалась «,» или «}»");
            }
        }
        space();
        if (i_ != s_.size())
            return fail(why, u"лишнее после «}»");
        return true;
    }

private:
    static bool fail(std::u16string& why, std::u16string text) {
        why = std::move(text);
        return false;
    }
    void space() {
        while (i_ < s_.size() && (s_[i_] == u' ' || s_[i_] == u'\t' || s_[i_] == u'\r'))
            ++i_;
    }
    bool take(char16_t c) {
        if (i_ < s_.size() && s_[i_] == c) {
            ++i_;
            return true;
        }
        return false;
    }
    static int hex(char16_t c) {
        if (c >= u'0' && c <= u'9')
            return c - u'0';
        if (c >= u'a' && c <= u'f')
            return c - u'a' + 10;
        if (c >= u'A' && c <= u'F')
            return c - u'A' + 10;
        return -1;
    }
    bool string(std::u16string& out) {
        if (!take(u'"'))
            return false;
        while (i_ < s_.size()) {
            const char16_t c = s_[i_++];
            if (c == u'"')
                return true;
            if (c < 0x20)
                return false;
            if (c != u'\\') {
                out.push_back(c);
                continue;
            }
            if (i_ >= s_.size())
                return false;
            switch (const char16_t e = s_[i_++]) {
            case u'"': case u'\\': case u'/': out.push_back(e); break;
            case u'b': out.push_back(u'\b'); break;
            case u'f': out.push_back(u'\f'); break;
            case u'n': out.push_back(u'\n'); break;
            case u'r': out.push_back(u'\r'); break;
            case u't': out.push_back(u'\t'); break;
            case u'u': {
                if (i_ + 4 > s_.size())
                    return false;
                unsigned v = 0;
                for (int k = 0; k < 4; ++k) {
                    const int h = hex(s_[i_++]);
                    if (h < 0)
                        return false;
                    v = v * 16 + static_cast<unsigned>(h);
                }
                out.push_back(static_cast<char16_t>(v));  // a lone surrogate stays as it is
                break;
            }
            default: return false;
            }
        }
        return false;
    }

    std::u16string_view s_;
    std::size_t i_ = 0;
};

// A name the journal may hold: one file's name in its folder, nothing that
// reaches out of it, and none longer than a file system holds.
bool plainname(std::u16string_view name) {
    if (name.empty() || name == u"." || name == u"..")
        return false;
    return name.find(u'/') == std::u16string_view::npos &&
           name.find(platform::pathseparator()) == std::u16string_view::npos &&
           name.find(u'\0') == std::u16string_view::npos &&
           platform::kindoferror(platform::checkname(name)) != platform::errorkind::toolong;
}

// How many bytes at the end of `raw` begin a UTF-8 sequence they do not finish.
std::size_t unfinishedtail(std::string_view raw) {
    for (std::size_t back = 1; back <= 3 && back <= raw.size(); ++back) {
        const auto b = static_cast<unsigned char>(raw[raw.size() - back]);
        if ((b & 0xC0) == 0x80)
            continue;
        const std::size_t need = (b & 0xE0) == 0xC0 ? 2 : (b & 0xF0) == 0xE0 ? 3 : (b & 0xF8) == 0xF0 ? 4 : 1;
        return need > back ? back : 0;
    }
    return 0;
}

std::u16string hex(std::uint64_t v) {
    char buf[20];
    std::snprintf(buf, sizeof buf, "%llx", static_cast<unsigned long long>(v));
    return ascii(buf);
}

std::u16string idtext(const platform::FileId& id) {
    return hex(id.volume) + u":" + hex(id.file) + (id.birth ? u":" + hex(id.birth) : u"");
}

bool parsehex(std::u16string_view text, std::uint64_t& v) {
    if (text.empty() || text.size() > 16)
        return false;
    v = 0;
    for (const char16_t c : text) {
        const int d = c >= u'0' && c <= u'9' ? c - u'0' : c >= u'a' && c <= u'f' ? c - u'a' + 10 : -1;
        if (d < 0)
            return false;
        v = v * 16 + static_cast<unsigned>(d);
    }
    return true;
}

// "volume:file", or "volume:file:birth".
bool parseid(std::u16string_view text, platform::FileId& id) {
    const auto colon = text.find(u':');
    if (colon == std::u16string_view::npos || !parsehex(text.substr(0, colon), id.volume))
        return false;
    text.remove_prefix(colon + 1);
    const auto second = text.find(u':');
    id.known = parsehex(text.substr(0, second), id.file) &&
               (second == std::u16string_view::npos || parsehex(text.substr(second + 1), id.birth));
    return id.known;
}

std::string line(std::initializer_list<std::pair<const char*, std::u16string_view>> fields) {
    std::u16string out = u"{";
    bool first = true;
    for (const auto& [key, value] : fields) {
        out += (first ? u"\"" : u", \"") + ascii(key) + u"\": " + jsonstring(value);
        first = false;
    }
    return toutf8(out + u"}\n");
}

}  // namespace

std::u16string jsonstring(std::u16string_view text) {
    std::u16string out = u"\"";
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t c = text[i];
        const bool pair = text::ishigh(c) && i + 1 < text.size() && text::islow(text[i + 1]);
        if (c == u'"') {
            out += u"\\\"";
        } else if (c == u'\\') {
            out += u"\\\\";
        } else if (c == u'\t') {
            out += u"\\t";
        } else if (c == u'\n') {
            out += u"\\n";
        } else if (c < 0x20 || c == 0x7F || (c >= 0x80 && c <= 0x9F) || (text::issurrogate(c) && !pair)) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\u%04x", static_cast<unsigned>(c));
            out += ascii(buf);
        } else {
            out.append(text.substr(i, pair ? 2 : 1));
            i += pair ? 1 : 0;
        }
    }
    return out + u"\"";
}

std::string toutf8(std::u16string_view text) {
    std::string out;
    text::toutf8(text, out, text::utf8mode::lenient);
    return out;
}

std::u16string utcnow() {
    using namespace std::chrono;
    const auto now = floor<seconds>(system_clock::now());
    const auto day = floor<days>(now);
    const year_month_day ymd{day};
    const hh_mm_ss time{now - day};
    char buf[32];
    std::snprintf(buf, sizeof buf, "%04d-%02u-%02uT%02d:%02d:%02dZ", static_cast<int>(ymd.year()),
                  static_cast<unsigned>(ymd.month()), static_cast<unsigned>(ymd.day()),
                  static_cast<int>(time.hours().count()), static_cast<int>(time.minutes().count()),
                  static_cast<int>(time.seconds().count()));
    return ascii(buf);
}

std::u16string newrunid() {
    std::random_device device;
    std::mt19937_64 rng((static_cast<std::uint64_t>(device()) << 32) ^ device() ^
                        static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
    char buf[24];
    std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(rng()));
    std::u16string id = utcnow();
    std::erase(id, u'-');
    std::erase(id, u':');
    return id + u"-" + ascii(buf);
}

namespace {

using Fields = std::vector<std::pair<std::u16string, std::u16string>>;

enum class LineRead { ok, torn, damaged };

// One line's fields; a line cut short is torn, not damaged.
LineRead parseline(std::string_view raw, Fields& fields, std::u16string& why) {
    fields.clear();
    std::u16string text;
    const std::size_t tail = unfinishedtail(raw);
    if (!text::fromutf8(raw.substr(0, raw.size() - tail), text, text::utf8mode::strict)) {
        why = u"не UTF-8";
        return LineRead::damaged;
    }
    LineParser parser(text);
    if (parser.parse(fields, why))
        return tail ? (why = u"не UTF-8", LineRead::damaged) : LineRead::ok;
    return parser.ranout() ? LineRead::torn : LineRead::damaged;
}

}  // namespace

std::optional<JournalDamage> readjournal(std::string_view bytes, Journal& journal) {
    journal.runs.clear();
    journal.torn.clear();
    // A byte-order mark that an editor may have put in front.
    if (bytes.starts_with("\xEF\xBB\xBF"))
        bytes.remove_prefix(3);
    // Runs by identifier: a journal of many runs is read in one pass.
    std::unordered_map<std::u16string, std::size_t> byid;
    auto find = [&](const std::u16string& id) -> JournalRun* {
        const auto it = byid.find(id);
        return it == byid.end() ? nullptr : &journal.runs[it->second];
    };
    std::size_t number = 0;
    Fields fields;
    std::u16string why;
    while (!bytes.empty()) {
        ++number;
        const std::size_t end = bytes.find('\n');
        const bool last = end == std::string_view::npos;
        std::string_view raw = bytes.substr(0, end);
        bytes.remove_prefix(last ? bytes.size() : end + 1);
        auto damaged = [&](std::u16string text) { return JournalDamage{number, std::move(text)}; };
        if (raw.size() > maxjournalline)
            return damaged(u"строка длиннее " + ascii(std::to_string(maxjournalline / 1024)) + u" КиБ");
        if (raw.find_first_not_of(" \t\r") == std::string_view::npos)
            continue;

        LineRead read = parseline(raw, fields, why);
        if (read == LineRead::damaged) {
            // A torn line with the next one glued on (as a journal written
            // before lines began anew after a tear may hold): the whole line
            // at its end counts, the torn piece before it does not.
            for (std::size_t at = raw.find('{', 1); at != std::string_view::npos; at = raw.find('{', at + 1)) {
                std::u16string ignored;
                if (parseline(raw.substr(at), fields, ignored) == LineRead::ok) {
                    journal.torn.push_back(number);
                    read = LineRead::ok;
                    break;
                }
            }
        }
        if (read == LineRead::torn || (read == LineRead::damaged && last)) {
            journal.torn.push_back(number);
            continue;
        }
        if (read == LineRead::damaged)
            return damaged(why);
        auto field = [&](std::u16string_view key) -> const std::u16string* {
            for (const auto& [k, v] : fields)
                if (k == key)
                    return &v;
            return nullptr;
        };
        const std::u16string* run = field(u"run");
        const std::u16string* undone = field(u"undone");
        const std::u16string* setaside = field(u"setaside");
        const std::u16string* folder = field(u"folder");
        const std::u16string* from = field(u"old");
        const std::u16string* to = field(u"new");
        const std::u16string* file = field(u"file");
        if ((run != nullptr) + (undone != nullptr) + (setaside != nullptr) != 1)
            return damaged(u"нужно ровно одно из полей «run», «undone» и «setaside»");
        if (run && run->empty())
            return damaged(u"пустой «run»");
        const bool named = folder || from || to;
        if ((run || named) && !(folder && from && to))
            return damaged(u"нужны поля «folder», «old» и «new»");
        if (named && (folder->empty() || folder->find(u'\0') != std::u16string::npos || !plainname(*from) ||
                      !plainname(*to)))
            return damaged(u"«old» и «new» должны быть именами файлов, «folder» — каталогом");
        platform::FileId id;
        if (file && !parseid(*file, id))
            return damaged(u"«file» не вида «том:файл»");

        if (run) {
            JournalRun* r = find(*run);
            if (!r) {
                byid.emplace(*run, journal.runs.size());
                journal.runs.push_back({*run, {}, 0});
                r = &journal.runs.back();
            } else if (r->undone > 0 || r->setaside) {
                return damaged(u"переименование прогона, который уже отменялся");
            }
            r->renames.push_back({*folder, *from, *to, id});
            continue;
        }
        JournalRun* r = find(setaside ? *setaside : *undone);
        if (!r)
            return damaged(u"отмена прогона, которого в журнале нет");
        if (setaside) {
            if (named)
                return damaged(u"у «setaside» нет имён");
            r->setaside = true;
            continue;
        }
        if (!named) {
            r->undone = r->renames.size();
            continue;
        }
        // Undos go from the last rename back.
        if (r->undone >= r->renames.size() || r->renames[r->left() - 1] != DoneRename{*folder, *from, *to})
            return damaged(u"отмена не того переименования, что ждёт отмены");
        ++r->undone;
    }
    return std::nullopt;
}

std::vector<JournalRun*> runstoundo(Journal& journal, bool all) {
    std::vector<JournalRun*> runs;
    for (auto it = journal.runs.rbegin(); it != journal.runs.rend(); ++it) {
        if (it->left() == 0 || it->setaside)
            continue;
        runs.push_back(&*it);
        if (!all)
            break;
    }
    return runs;
}

JournalRun* findrun(Journal& journal, std::u16string_view id) {
    for (auto& run : journal.runs)
        if (run.id == id)
            return &run;
    return nullptr;
}

platform::errcode JournalWriter::renamed(const DoneRename& r) {
    if (!r.file.known)
        return file_.append(line({{"run", run_}, {"time", utcnow()}, {"folder", r.folder}, {"old", r.from},
                                  {"new", r.to}}));
    return file_.append(line({{"run", run_}, {"time", utcnow()}, {"folder", r.folder}, {"old", r.from},
                              {"new", r.to}, {"file", idtext(r.file)}}));
}

platform::errcode JournalWriter::undone(std::u16string_view run, const DoneRename& r) {
    return file_.append(line({{"undone", run}, {"time", utcnow()}, {"folder", r.folder}, {"old", r.from},
                              {"new", r.to}}));
}

platform::errcode JournalWriter::runundone(std::u16string_view run) {
    return file_.append(line({{"undone", run}, {"time", utcnow()}}));
}

platform::errcode JournalWriter::setaside(std::u16string_view run) {
    return file_.append(line({{"setaside", run}, {"time", utcnow()}}));
}

JournalUndo undoruns(const std::vector<JournalRun*>& runs, JournalWriter& writer,
                     const std::function<bool(const DoneRename&)>& undone, bool goon) {
    JournalUndo result;
    // The names that the runs which stopped left where they are: a run that
    // touches one of them waits for those.
    std::set<std::pair<std::u16string, std::u16string>> held;
    auto touches = [&](const JournalRun& run) {
        for (std::size_t k = 0; k < run.left(); ++k) {
            const DoneRename& r = run.renames[k];
            if (held.count({r.folder, r.from}) || held.count({r.folder, r.to}))
                return true;
        }
        return false;
    };
    auto hold = [&](const JournalRun& run) {
        for (std::size_t k = 0; k < run.left(); ++k) {
            held.insert({run.renames[k].folder, run.renames[k].from});
            held.insert({run.renames[k].folder, run.renames[k].to});
        }
    };
    for (JournalRun* run : runs) {
        if (!held.empty() && touches(*run)) {
            result.blocked.push_back(run->id);
            hold(*run);
            continue;
        }
        std::vector<DoneRename> left(run->renames.begin(), run->renames.begin() + static_cast<std::ptrdiff_t>(run->left()));
        // Each mark follows its rename at once.
        const auto failure = undorenames(left, [&](const DoneRename& r) {
            ++run->undone;
            ++result.undone;
            result.stopped = undone && !undone(r);
            result.writeerror = writer.undone(run->id, r);
            return result.writeerror == platform::success && !result.stopped;
        });
        if (result.writeerror != platform::success)
            return result;
        if (failure) {
            result.failures.push_back({run->id, *failure});
            if (!goon)
                return result;
            hold(*run);
            continue;
        }
        if (run->left() == 0 && (result.writeerror = writer.runundone(run->id)) != platform::success)
            return result;
        if (result.stopped)
            return result;
    }
    return result;
}

}  // namespace app
