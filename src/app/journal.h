// The command-line program's journal of renames: one JSON object a line, in
// UTF-8, appended as each rename is done, so that a run can be undone later.
//
//   {"run": ID, "time": T, "folder": F, "old": A, "new": B}   a rename done
//   {"undone": ID, "time": T, "folder": F, "old": A, "new": B} that rename undone
//   {"undone": ID, "time": T}                                  the whole run undone
//
// Names are kept exactly: a code unit that is no character (a byte of a name
// that was not UTF-8) is written as its \u escape.
#pragma once

#include "state.h"
#include "undo.h"

#include "platform.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace app {

// A JSON string of exactly these code units.
std::u16string jsonstring(std::u16string_view text);
// UTF-8 of text whose surrogates all come in pairs.
std::string toutf8(std::u16string_view text);

// The time now, ISO 8601 in UTC ("2024-05-01T09:30:00Z"), and a new run's
// identifier, unique beyond reasonable doubt.
std::u16string utcnow();
std::u16string newrunid();

struct JournalRun {
    std::u16string id;
    std::vector<DoneRename> renames;  // in the order done
    std::size_t undone = 0;           // how many of the last ones are undone
    std::size_t left() const { return renames.size() - undone; }
};

// The runs in the order they began.
struct Journal {
    std::vector<JournalRun> runs;
};

// Where a journal is damaged, and how.
struct JournalDamage {
    std::size_t line = 0;  // from 1
    std::u16string why;
};

// Reads the journal's lines; a damaged line stops the reading with where and why.
std::optional<JournalDamage> readjournal(std::string_view bytes, Journal& journal);

// The runs an undo takes back, last first: the last that is not wholly
// undone, or with `all` every one of them.
std::vector<JournalRun*> runstoundo(Journal& journal, bool all);

// Appends to a journal file as renames and undos are done.
class JournalWriter {
public:
    explicit JournalWriter(std::u16string run = newrunid()) : run_(std::move(run)) {}

    // Before anything is renamed: a journal that cannot be written stops the
    // command there.
    platform::errcode open(std::u16string_view path) { return file_.open(path); }
    bool isopen() const { return file_.isopen(); }
    const std::u16string& run() const { return run_; }

    platform::errcode renamed(const DoneRename& r);
    platform::errcode undone(std::u16string_view run, const DoneRename& r);
    platform::errcode runundone(std::u16string_view run);

private:
    std::u16string run_;
    platform::AppendFile file_;
};

// What an undo of journal runs did.
struct JournalUndo {
    std::size_t undone = 0;                 // renames given back
    std::optional<RenameFailure> failure;   // the rename that could not be undone
    platform::errcode writeerror = platform::success;  // the journal took no mark
    bool stopped = false;                   // `undone` said stop
};

// Undoes the runs in turn, each last rename first, never replacing, marking
// each undone rename in the journal right after it. `undone` hears of each
// before its mark is written, and may stop the undo after that mark by
// saying false. Stops at the first rename that cannot be undone or the first
// mark that cannot be written.
JournalUndo undoruns(const std::vector<JournalRun*>& runs, JournalWriter& writer,
                     const std::function<bool(const DoneRename&)>& undone = {});

}  // namespace app
