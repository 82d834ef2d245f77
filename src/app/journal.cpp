/*
 * Writes the journal of renames, reads it back and undoes runs from it. JournalWriter puts intents
 * on the disk before their renames, gathers confirmations in kept_ and sends them out in front of
 * the next write. readjournal turns the lines into runs, whose left() first renames still wait for
 * an undo; runstoundo chooses among them, checkidentities compares volumes, and undoruns takes the
 * renames back and marks each through the writer. The JournalRun pointers handed around point into
 * the Journal, so it must not be read anew while they are in use.
 */
#include "app/journal.h"

#include "app/journalline.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <random>
#include <set>
#include <unordered_map>

namespace app {

namespace {

// Widens byte by byte and decodes nothing, so it is right for ASCII only.
std::u16string ascii(std::string_view text) { return std::u16string(text.begin(), text.end()); }

// A name the journal may hold: one file's name in its folder, nothing that
// reaches out of it, and none longer than a file system holds.
bool plainname(std::u16string_view name) {
    // The slash is refused whatever the platform's own separator is, because namebelow uses it to
    // part folders. Of checkname's outcomes only toolong counts here; a name refused for another
    // cause passes.
    if (name.empty() || name == u"." || name == u"..")
        return false;
    return name.find(u'/') == std::u16string_view::npos &&
           name.find(platform::pathseparator()) == std::u16string_view::npos &&
           name.find(u'\0') == std::u16string_view::npos &&
           platform::kindoferror(platform::checkname(name)) != platform::errorkind::toolong;
}

// The old name of a subtitle moved out of a Subs folder: "Subs/x.srt" or
// "Subs/Film/x.srt", each part a plain name; none deeper.
bool namebelow(std::u16string_view name) {
    // Each turn checks the part before the next slash, and the last turn takes the rest.
    // Subs/Film/x.srt makes three parts and passes, a fourth fails, and so does the empty part in
    // a//b.
    std::size_t parts = 0;
    while (true) {
        const std::size_t slash = name.find(u'/');
        if (!plainname(name.substr(0, slash)) || ++parts > 3)
            return false;
        if (slash == std::u16string_view::npos)
            return true;
        name.remove_prefix(slash + 1);
    }
}

}  // namespace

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

// The time without its hyphens and colons, then 16 hex digits that tell runs of the same second
// apart. The clock goes into the seed because the standard lets random_device repeat its numbers.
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

// Nothing returned means the whole journal was read. On damage the runs read before that line stay
// in journal, so look at the result before using them.
std::optional<JournalDamage> readjournal(std::string_view bytes, Journal& journal) {
    journal.runs.clear();
    journal.torn.clear();
    // A byte-order mark that an editor may have put in front.
    if (bytes.starts_with("\xEF\xBB\xBF"))
        bytes.remove_prefix(3);
    // Runs by identifier: a journal of many runs is read in one pass.
    std::unordered_map<std::u16string, std::size_t> byid;
    // byid holds places rather than pointers, which stay right while runs grows.
    auto find = [&](const std::u16string& id) -> JournalRun* {
        const auto it = byid.find(id);
        return it == byid.end() ? nullptr : &journal.runs[it->second];
    };
    std::size_t number = 0;
    JournalFields fields;
    std::u16string why;
    while (!bytes.empty()) {
        ++number;
        const std::size_t end = bytes.find('\n');
        const bool last = end == std::string_view::npos;
        std::string_view raw = bytes.substr(0, end);
        bytes.remove_prefix(last ? bytes.size() : end + 1);
        auto damaged = [&](std::u16string text) { return JournalDamage{number, std::move(text)}; };
        // Comes before parsing, so an overlong line is damage even at the end, where an unreadable
        // one would pass as torn.
        if (raw.size() > maxjournalline)
            return damaged(u"строка длиннее " + ascii(std::to_string(maxjournalline / 1024)) + u" КиБ");
        // Blank lines are skipped but counted, so the numbers reported match the lines of the
        // file.
        if (raw.find_first_not_of(" \t\r") == std::string_view::npos)
            continue;

        LineRead read = parseline(raw, fields, why);
        if (read == LineRead::damaged) {
            // A torn line with the next one glued on (as a journal written
            // before lines began anew after a tear may hold): the whole line
            // at its end counts, the torn piece before it does not.
            for (std::size_t at = raw.find('{', 1); at != std::string_view::npos; at = raw.find('{', at + 1)) {
                // The tries at later pieces get a text of their own, so that why still tells what
                // was wrong with the whole line.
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
        const std::u16string* intent = field(u"intent");
        const std::u16string* undone = field(u"undone");
        const std::u16string* setaside = field(u"setaside");
        const std::u16string* folder = field(u"folder");
        const std::u16string* from = field(u"old");
        const std::u16string* to = field(u"new");
        const std::u16string* file = field(u"file");
        if ((run != nullptr) + (intent != nullptr) + (undone != nullptr) + (setaside != nullptr) != 1)
            return damaged(u"нужно ровно одно из полей «run», «intent», «undone» и «setaside»");
        // From here an intent passes the same checks as a rename done; intent stays set and tells
        // the two apart below.
        if (intent)
            run = intent;
        if (run && run->empty())
            return damaged(u"пустой «run»");
        // A rename needs all three names. An undone line has all three, for one rename, or none,
        // for the whole run.
        const bool named = folder || from || to;
        if ((run || named) && !(folder && from && to))
            return damaged(u"нужны поля «folder», «old» и «new»");
        if (named && (folder->empty() || folder->find(u'\0') != std::u16string::npos || !namebelow(*from) ||
                      !plainname(*to)))
            return damaged(u"«old» и «new» должны быть именами файлов, «folder» — каталогом");
        platform::FileId id;
        if (file && !parseid(*file, id))
            return damaged(u"«file» не вида «том:файл»");

        if (run) {
            JournalRun* r = find(*run);
            if (!r) {
                byid.emplace(*run, journal.runs.size());
                journal.runs.emplace_back();
                r = &journal.runs.back();
                r->id = *run;
            } else if (r->undone > 0 || r->setaside) {
                // Undos are counted from the end: with 3 renames and 1 undone, a fourth would pass
                // for the undone one and the third for one still waiting.
                return damaged(u"переименование прогона, который уже отменялся");
            }
            DoneRename d{*folder, *from, *to, id, intent != nullptr};
            if (!intent) {
                // The line of a rename done follows its intent, when it had
                // one: the first of that rename still waiting for it.
                while (r->next < r->renames.size() && !r->renames[r->next].intended)
                    ++r->next;
                bool matched = false;
                for (std::size_t k = r->next; k < r->renames.size(); ++k)
                    if (r->renames[k].intended && r->renames[k] == d) {
                        r->renames[k].intended = false;
                        // A line without an identity leaves the one its intent carried.
                        if (id.known)
                            r->renames[k].file = id;
                        // Confirmations are expected in the order of the intents: with A, B and C
                        // intended, a line for B moves next to 2, and A stays an intent.
                        r->next = k + 1;
                        matched = true;
                        break;
                    }
                if (matched)
                    continue;
            }
            r->renames.push_back(std::move(d));
            // Keeps lines parallel to renames. A confirmation that matched adds to neither, so the
            // number kept is its intent's.
            r->lines.push_back(number);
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
        // Undos go from the last rename back, past the intents an undo
        // found never done.
        const DoneRename mark{*folder, *from, *to};
        while (r->undone < r->renames.size() && r->renames[r->left() - 1].intended &&
               r->renames[r->left() - 1] != mark)
            ++r->undone;
        // With A and B done and C only intended, a mark for B first passes C and then counts B, so
        // undone ends at 2. A rename known as done is not passed over, which makes a mark out of
        // turn damage.
        if (r->undone >= r->renames.size() || r->renames[r->left() - 1] != mark)
            return damaged(u"отмена не того переименования, что ждёт отмены");
        ++r->undone;
    }
    return std::nullopt;
}

// Goes from the newest run back. Without all it returns at most one run, the newest in which
// isdone holds for a rename still left; with all it also takes runs of which nothing was done.
std::vector<JournalRun*> runstoundo(Journal& journal, bool all) {
    std::vector<JournalRun*> runs;
    for (auto it = journal.runs.rbegin(); it != journal.runs.rend(); ++it) {
        if (it->left() == 0 || it->setaside)
            continue;
        bool any = false;
        for (std::size_t k = 0; k < it->left() && !any; ++k)
            any = isdone(it->renames[k]);
        if (!any && !all)
            continue;
        runs.push_back(&*it);
        if (!all)
            break;
    }
    return runs;
}

std::optional<JournalDamage> checkidentities(const std::vector<JournalRun*>& runs) {
    for (const JournalRun* run : runs) {
        for (std::size_t k = 0; k < run->left(); ++k) {
            const DoneRename& r = run->renames[k];
            if (!r.file.known)
                continue;
            // A folder that is gone says nothing: the undo stops there.
            const platform::FileId folder = platform::fileid(r.folder, true);
            if (folder.known && folder.volume != r.file.volume)
                return JournalDamage{k < run->lines.size() ? run->lines[k] : 0,
                                     u"«folder» на другом томе, чем файл, который записан в «file»"};
        }
    }
    return std::nullopt;
}

JournalRun* findrun(Journal& journal, std::u16string_view id) {
    for (auto& run : journal.runs)
        if (run.id == id)
            return &run;
    return nullptr;
}

// Takes the outcome of a write ahead once, clearing pending_ first. The first failure is kept in
// aheaderror_ and returned again by later calls, which stops write() and intend() from going on.
platform::errcode JournalWriter::settle() {
    if (pending_) {
        pending_ = false;
        if (const platform::errcode code = file_.settle(); code != platform::success && aheaderror_ == platform::success)
            aheaderror_ = code;
    }
    return aheaderror_;
}

platform::errcode JournalWriter::write(std::string_view line) {
    // An ahead() batch that is not to follow is done with first; had its
    // write failed, that is this write's outcome, as nothing may pass it by.
    if (const platform::errcode code = settle(); code != platform::success)
        return code;
    if (kept_.empty())
        return file_.append(line);
    // The confirmations go in front in a single append, so the journal keeps the order of events.
    // Once handed over, forget() can no longer take them back.
    kept_ += line;
    const platform::errcode code = file_.append(kept_);
    kept_.clear();
    lastkept_ = std::string::npos;
    return code;
}

// head holds the encoded beginning of a line, so a batch in one folder encodes it once. The check
// does not look at kind, which is why intents and confirmations each need a head of their own.
void JournalWriter::rename(std::string& out, Head& head, std::u16string_view kind, std::u16string_view time,
                           const DoneRename& r) {
    // Every line of a batch begins with the same run, time and folder.
    if (head.bytes.empty() || !DoneRename::sameunits(head.time, time) || !DoneRename::sameunits(head.folder, r.folder)) {
        head.bytes.clear();
        LineWriter(head.bytes).field(kind, run_).field(u"time", time).field(u"folder", r.folder);
        head.time = time;
        head.folder = r.folder;
    }
    LineWriter(out, head.bytes).rename(r.from, r.to, r.file).end();
}

// Starts out with the confirmations still kept, as they belong before the new intents. The 200
// bytes a line are only a reserve; longer lines make the string grow.
void JournalWriter::intents(std::string& out, const std::vector<DoneRename>& batch, std::u16string_view time) {
    out.assign(kept_);
    kept_.clear();
    lastkept_ = std::string::npos;
    out.reserve(out.size() + batch.size() * 200);
    for (const DoneRename& r : batch)
        rename(out, intenthead_, u"intent", time, r);
}

// The renames of a batch may start only after success from here: their intents are then on the
// disk, written ahead or just now.
platform::errcode JournalWriter::intend(const std::vector<DoneRename>& batch) {
    // Had a write ahead failed, nothing of this batch may be done, whichever
    // batch it is.
    const bool told = pending_;
    // settle() clears pending_, so told has to be taken before it.
    if (const platform::errcode code = settle(); code != platform::success)
        return code;
    const std::vector<DoneRename>* left = &batch;
    std::vector<DoneRename> rest;
    if (told) {
        // The intents written ahead, once on the disk, stand for the same
        // renames of the same files here: written again they would read as
        // two.
        const auto same = [](const DoneRename& t, const DoneRename& r) { return t.file == r.file && t == r; };
        if (std::equal(batch.begin(), batch.end(), ahead_.begin(), ahead_.end(), same)) {
            // The confirmations to come should bear the time of the intents they answer.
            time_ = aheadtime_;
            return platform::success;
        }
        // With A and B written ahead and A, B and C asked for, only C is written now.
        for (const DoneRename& r : batch)
            if (std::none_of(ahead_.begin(), ahead_.end(), [&](const DoneRename& t) { return same(t, r); }))
                rest.push_back(r);
        if (rest.empty()) {
            time_ = aheadtime_;
            return platform::success;
        }
        left = &rest;
    }
    time_ = clock_();
    intents(lines_, *left, time_);
    if (const platform::errcode code = write(lines_); code != platform::success)
        return code;
    // An append may still sit in the system's cache. Without the sync a power cut could leave a
    // file renamed and no trace of it in the journal.
    return file_.sync();
}

// One batch at most is under way: until settle() has cleared pending_, a further call leaves
// ahead_ and aheadlines_ alone. A failure does not show here but at the next settle().
void JournalWriter::ahead(const std::vector<DoneRename>& batch) {
    if (pending_ || batch.empty() || !file_.isopen())
        return;
    aheadtime_ = clock_();
    ahead_.assign(batch.begin(), batch.end());
    intents(aheadlines_, batch, aheadtime_);
    file_.appendsync(aheadlines_);
    pending_ = true;
}

// Touches no file. lastkept_ notes where the line begins, so that forget() can cut it off again;
// without an intend() before it, the time is taken here.
void JournalWriter::confirm(const DoneRename& r) {
    if (time_.empty())
        time_ = clock_();
    lastkept_ = kept_.size();
    rename(kept_, runhead_, u"run", time_, r);
    lastconfirmed_ = r;
}

// Works for the latest confirmation only, and only while it is still in kept_. If that held 300
// bytes before confirm(), it is cut back to 300; otherwise nothing happens.
void JournalWriter::forget(const DoneRename& r) {
    if (lastkept_ != std::string::npos && lastconfirmed_ == r) {
        kept_.resize(lastkept_);
        lastkept_ = std::string::npos;
    }
}

platform::errcode JournalWriter::flush() {
    if (!file_.isopen())
        return platform::success;
    // With nothing kept, the outcome of a write ahead still has to be told.
    if (kept_.empty())
        return settle();
    // The empty line adds no bytes, so the kept confirmations go out alone.
    return write({});
}

// For a rename without an intent, written at once instead of kept. An unknown identity is left
// out, which readjournal accepts.
platform::errcode JournalWriter::renamed(const DoneRename& r) {
    if (!r.file.known)
        return write(journalline({{u"run", run_}, {u"time", clock_()}, {u"folder", r.folder}, {u"old", r.from},
                                  {u"new", r.to}}));
    return write(journalline({{u"run", run_}, {u"time", clock_()}, {u"folder", r.folder}, {u"old", r.from},
                              {u"new", r.to}, {u"file", idtext(r.file)}}));
}

platform::errcode JournalWriter::undone(std::u16string_view run, const DoneRename& r) {
    return write(journalline({{u"undone", run}, {u"time", clock_()}, {u"folder", r.folder}, {u"old", r.from},
                              {u"new", r.to}}));
}

// Without names the line stands for the whole run, including intents that were never carried out.
platform::errcode JournalWriter::runundone(std::u16string_view run) {
    return write(journalline({{u"undone", run}, {u"time", clock_()}}));
}

platform::errcode JournalWriter::setaside(std::u16string_view run) {
    return write(journalline({{u"setaside", run}, {u"time", clock_()}}));
}

// Takes the runs in the order given, which from runstoundo is newest first. A failed write ends
// everything, since an undo without its mark would read as still to do; a failed undo ends it only
// without goon.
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
        // Say a newer run renamed b to c and stopped: b is held, so an older run from a to b
        // waits, because its file still bears the name c. A blocked run's names are held too,
        // which passes the wait on to runs older still.
        if (!held.empty() && touches(*run)) {
            result.blocked.push_back(run->id);
            hold(*run);
            continue;
        }
        // A copy of what is left at the start, because the callback below raises undone and so
        // changes left() while the undo is going on.
        std::vector<DoneRename> left(run->renames.begin(), run->renames.begin() + static_cast<std::ptrdiff_t>(run->left()));
        // Each mark follows its rename at once.
        const auto failure = undorenames(left, [&](const DoneRename& r, bool given) {
            ++run->undone;
            if (!given)
                return true;  // an intent never done: nothing to mark
            ++result.undone;
            // A false answer stops the run only after this rename's mark is written, so stopping
            // loses no mark. An empty function does not stop it.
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
            // left() has shrunk by what was undone, so only names still waiting are held.
            hold(*run);
            continue;
        }
        // Comes before the check for a stop, so a run stopped at its very last rename still gets
        // its closing mark.
        if (run->left() == 0 && (result.writeerror = writer.runundone(run->id)) != platform::success)
            return result;
        if (result.stopped)
            return result;
    }
    return result;
}

}  // namespace app
