// The command-line program's journal of renames: one JSON object a line, in
// UTF-8, appended as each rename is done, so that a run can be undone later.
//
//   {"intent": ID, "time": T, "folder": F, "old": A, "new": B, "file": I}  a rename about to be done
//   {"run": ID, "time": T, "folder": F, "old": A, "new": B, "file": I}  a rename done
//   {"undone": ID, "time": T, "folder": F, "old": A, "new": B}          that rename undone
//   {"undone": ID, "time": T}                                           the whole run undone
//   {"setaside": ID, "time": T}                      the run left as it is for good
//
// Names are kept exactly: a code unit that is no character (a byte of a name
// that was not UTF-8) is written as its \u escape. "file" is the renamed
// file's identity ("volume:file:birth" in hex, birth where the
// file system keeps it), by which an undo knows a file it
// has given back already; a line without it is read as well.
//
// A run writes the intents of a batch of renames, and has them on the disk,
// before it does any of them; each rename's "run" line follows later,
// unsynced, with the next batch or at the run's end. An intent that has no
// "run" line (a kill or a power loss came first) was done exactly when its
// file is under the new name and the old name is free. Journals of earlier
// versions hold "run" lines alone.
#pragma once

#include "app/state.h"
#include "app/undo.h"

#include "platform/datafiles.h"
#include "platform/files.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <utility>
#include <string>
#include <string_view>
#include <vector>

namespace app {

// The time now, ISO 8601 in UTC ("2024-05-01T09:30:00Z"), and a new run's
// identifier, unique beyond reasonable doubt.
std::u16string utcnow();
std::u16string newrunid();

struct JournalRun {
    std::u16string id;
    std::vector<DoneRename> renames;  // in the order done
    std::size_t undone = 0;           // how many of the last ones are undone
    bool setaside = false;            // never to be undone
    std::vector<std::size_t> lines;   // the journal's line of each rename (from 1)
    std::size_t next = 0;             // where the first intent without its "run" line may be
    std::size_t left() const { return renames.size() - undone; }
};

// The runs in the order they began, and the lines a crash or a full disk
// cut short (from 1), which are passed over.
struct Journal {
    std::vector<JournalRun> runs;
    std::vector<std::size_t> torn;
};

// The longest line a journal holds: a rename's line is a few hundred bytes.
inline constexpr std::size_t maxjournalline = 64 * 1024;

// Where a journal is damaged, and how.
struct JournalDamage {
    std::size_t line = 0;  // from 1
    std::u16string why;
};

// Reads the journal's lines; a damaged line stops the reading with where and
// why. A line cut short (by a crash or a full disk: it ends inside its
// object) is no damage but torn, and so is anything that does not end in a
// line end at the very end.
std::optional<JournalDamage> readjournal(std::string_view bytes, Journal& journal);

// The runs an undo takes back, last first: the last that is not wholly
// undone nor set aside and has a rename to give back (isdone: an intent
// never done is none), or with `all` every one of them.
std::vector<JournalRun*> runstoundo(Journal& journal, bool all);

// Before an undo: a line whose folder cannot be where the file it records
// was (the folder is on another volume than that file) is damage, as its
// folder or its names were changed since. Lines without an identity pass.
std::optional<JournalDamage> checkidentities(const std::vector<JournalRun*>& runs);

// The run of that identifier, or nothing.
JournalRun* findrun(Journal& journal, std::u16string_view id);

// The time each line is written with, of utcnow's form.
using JournalClock = std::function<std::u16string()>;

// Appends to a journal file as renames and undos are done.
class JournalWriter {
public:
    explicit JournalWriter(std::u16string run = newrunid(), JournalClock clock = utcnow)
        : run_(std::move(run)), clock_(std::move(clock)) {}
    // The "run" lines still kept are written, and a write ahead is awaited
    // before its bytes go.
    ~JournalWriter() {
        (void)flush();
        (void)file_.settle();
    }
    JournalWriter(const JournalWriter&) = delete;
    JournalWriter& operator=(const JournalWriter&) = delete;

    // Before anything is renamed: a journal that cannot be written stops the
    // command there.
    platform::errcode open(std::u16string_view path) { return file_.open(path); }
    bool isopen() const { return file_.isopen(); }
    const std::u16string& run() const { return run_; }
    // One writer at a time: held until the writer is gone; another writer
    // waits up to waitms, then gets platform::lockederror().
    platform::errcode lock(unsigned waitms) { return file_.lock(waitms); }

    // The intents of the renames about to be done, in their order, each with
    // its file's identity, on the disk when this returns: only then may they
    // be done. The "run" lines kept so far go first, in the same write.
    platform::errcode intend(const std::vector<DoneRename>& batch);
    // The batch likely to follow the one intended last, written and synced
    // meanwhile (the "run" lines kept so far go first): its intend() then
    // only waits for that. A batch that never follows is intents never done.
    // Should that write or sync fail, the next call that writes (intend(),
    // flush(), ...) fails with its error, whatever batch comes, before it
    // writes anything, and so does every one after it: the journal no
    // longer says what it was told to.
    void ahead(const std::vector<DoneRename>& batch);
    // A rename of an intent done: its line is kept until the next intend()
    // or flush(). forget() takes back the last one kept, for a rename given
    // back at once.
    void confirm(const DoneRename& r);
    void forget(const DoneRename& r);
    // The lines kept, written.
    platform::errcode flush();

    // A rename done, written at once.
    platform::errcode renamed(const DoneRename& r);
    platform::errcode undone(std::u16string_view run, const DoneRename& r);
    platform::errcode runundone(std::u16string_view run);
    platform::errcode setaside(std::u16string_view run);
    // The journal file's identity, while it is open.
    platform::FileId id() const { return file_.id(); }

private:
    std::u16string run_;
    JournalClock clock_;
    platform::AppendFile file_;
    // Appends `line` after the lines kept, all in one write.
    platform::errcode write(std::string_view line);

    // The first fields of a rename's line (of one kind) as last written.
    struct Head {
        std::string bytes;
        std::u16string time, folder;
    };
    void rename(std::string& out, Head& head, std::u16string_view kind, std::u16string_view time,
                const DoneRename& r);
    // The kept lines and the intents of `batch` at `time`, in one piece,
    // into `out`, whose room serves again batch after batch.
    void intents(std::string& out, const std::vector<DoneRename>& batch, std::u16string_view time);
    std::string lines_;       // intend()'s
    std::string aheadlines_;  // ahead()'s, until its write is settled
    // ahead()'s batch and its time, while its write may be going on; its
    // room too serves again.
    std::vector<DoneRename> ahead_;
    std::u16string aheadtime_;
    bool pending_ = false;
    // A write ahead that failed, for every call after it.
    platform::errcode aheaderror_ = platform::success;
    platform::errcode settle();
    Head intenthead_, runhead_;

    std::string kept_;           // "run" lines not yet written
    std::size_t lastkept_ = std::string::npos;  // where the last of them begins
    DoneRename lastconfirmed_;
    std::u16string time_;        // the time of the last batch's intents
};

// A run whose undo stopped at a rename that could not be undone.
struct RunFailure {
    std::u16string run;
    RenameFailure failure;
};

// What an undo of journal runs did.
struct JournalUndo {
    std::size_t undone = 0;            // renames given back
    std::vector<RunFailure> failures;  // in the order met
    // Runs not tried because they touch a file of a run that stopped.
    std::vector<std::u16string> blocked;
    platform::errcode writeerror = platform::success;  // the journal took no mark
    bool stopped = false;              // `undone` said stop
};

// Undoes the runs in turn, each last rename first, never replacing, marking
// each undone rename in the journal right after it; `undone` hears of each
// and may stop the undo there by saying false. A rename that cannot be
// undone stops its run; with `goon` the runs after it that touch none of
// the names it left behind are undone all the same. The first mark that
// cannot be written ends it all, as the journal would no longer say where
// the files are.
JournalUndo undoruns(const std::vector<JournalRun*>& runs, JournalWriter& writer,
                     const std::function<bool(const DoneRename&)>& undone = {}, bool goon = false);

}  // namespace app
