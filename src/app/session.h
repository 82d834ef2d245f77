// The work on one folder without a window: its two lists, the rename of a
// pair and the run of all pairs with its stop, the undo of the renames done,
// and the recorders that hear of every rename. app::Window is a window's
// state on top of it; velmora-cli drives it directly.
#pragma once

#include "app/plan.h"
#include "app/state.h"
#include "app/undo.h"
#include "app/view.h"
#include "core/rename.h"
#include "core/rules.h"

#include "platform/files.h"

#include <chrono>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace app {

// What only the one who drives a session answers: a pair's rename, and
// whether a command goes on.
class Driver {
public:
    virtual ~Driver() = default;

    enum class Answer { no, yes, all };
    // Whether to rename as `plan` says, and `index` with it (the .sub's
    // index file on disk, empty when none follows); `inrun` for a pair of
    // the run of all pairs, where `all` renames the rest without asking again.
    virtual Answer ask(const core::RenamePlan& plan, std::u16string_view index, bool inrun) = 0;
    // After each file renamed (an index file too): false stops the command
    // there, before anything more is renamed, the pair's index file too.
    virtual bool goon() { return true; }
};

// What a session needs of whoever drives it, in one: velmora-cli's terminal.
// A window gives its session the parts apart, its front end's and its own.
class SessionView : public ListView, public QuestionView, public Driver {};

// Hears of every rename of a session. A batch of renames (a pair's file
// and its index file, or in a run the pairs ahead, up to a thousand
// renames or about half a second of them) is announced before any of it is
// done, with each file's identity; then each rename as it is done. A
// batch's renames after one that failed or was stopped are never done.
class Recorder {
public:
    virtual ~Recorder() = default;

    // The renames about to be done, in their order. False refuses the batch:
    // nothing of it is renamed, and the command stops there.
    virtual bool intend(const std::vector<DoneRename>& batch) {
        (void)batch;
        return true;
    }
    // One rename of the batch was done. False: it could not be recorded, so
    // the session gives the file its former name back and stops.
    virtual bool renamed(const DoneRename& r) = 0;
    // The batch likely to follow the one just announced, told while that
    // one is done, so that a recorder may write it down meanwhile; it is
    // announced with intend() all the same before anything of it is done,
    // and a run that stops first never does any of it.
    virtual void ahead(const std::vector<DoneRename>& batch) { (void)batch; }
    // A rename done that the session gave back at once, because a recorder
    // could not record it or its index file could not follow: `back` is how
    // giving the file its former name went (success: as if never done).
    virtual void givenback(const DoneRename& r, platform::errcode back) { (void)r, (void)back; }
};

// The renames of the session itself, for its undo: one group a command,
// kept as the journal keeps them: each batch's intents first, each marked
// done as it is.
class UndoMemory : public Recorder {
public:
    bool intend(const std::vector<DoneRename>& batch) override;
    bool renamed(const DoneRename& r) override;
    void givenback(const DoneRename& r, platform::errcode back) override;
    // The command's renames are one group from here on.
    void endgroup();
    std::vector<std::vector<DoneRename>>& groups() { return groups_; }
    const std::vector<std::vector<DoneRename>>& groups() const { return groups_; }

private:
    std::vector<std::vector<DoneRename>> groups_;
    std::vector<DoneRename> group_;  // the running command's renames
    std::size_t reached_ = 0;        // the first of them not yet done
};

// How the last run of all pairs or undo ended: all of it done, stopped by
// the user (or a "no" after some pairs), or stopped at a failure; `done` of
// `total` pairs, or files given back.
struct RunEnd {
    enum How { whole, stopped, failed };
    How how = whole;
    std::size_t done = 0;
    std::size_t total = 0;
    bool undo = false;
};

class Session {
public:
    explicit Session(SessionView& view) : Session(view, view, view) {}
    Session(ListView& lists, QuestionView& questions, Driver& driver);
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    const PairList& films() const { return films_; }
    const PairList& subtitles() const { return subtitles_; }
    // Why the last listing came out short: the folder could not be read.
    platform::errcode listerror() const { return listerror_; }
    const core::RenameRules& rules() const { return rules_; }
    // The episode view is shown (until the next listing), and how many
    // files it leaves out.
    bool episodeview() const { return episodeview_; }
    std::size_t leftout() const { return leftout_; }
    // The run of all pairs or an undo is going on; meanwhile the other
    // commands do nothing.
    bool running() const { return running_; }

    // For the next listing and every pair after it; a run keeps the rules
    // it began with.
    void setrules(const core::RenameRules& rules);
    // A file the listing never shows, whatever it is called (velmora-cli's
    // journal), by its name and identity.
    void leaveout(std::u16string name, platform::FileId file);
    const platform::FileId& leftoutfile() const { return leaveout_; }
    // Another recorder, told of every rename after the session's own.
    void record(Recorder& recorder) { recorders_.push_back(&recorder); }
    // Another view of the lists, told of them after the first: a driver's
    // own state that follows each listing.
    void show(ListView& lists) { lists_.push_back(&lists); }
    // No memory of the renames for undo(), for a driver that has its own
    // way back (velmora-cli's journal): a run of many renames keeps no copy.
    void forgetrenames();

    // The current folder's lists, made anew.
    void list();
    // The episode view: only the films and subtitles that carry the same
    // season and episode, opposite each other, until the next listing.
    void byepisode();
    // A list that is not empty keeps one entry selected.
    void select(Side side, int index);
    // The user's order, until the next listing: the selected entry one
    // place up (-1) or down (1), nothing at the list's end; the entry at
    // `from` put before the one at `before` (the list's size: at its end).
    // The selection follows the entry; nothing on disk changes.
    void moveselected(Side side, int by);
    void move(Side side, std::size_t from, std::size_t before);
    // The selected entry leaves its list, until the next listing.
    void takeout(Side side);

    // The selected pair, asked first; a renamed pair leaves the lists.
    void renameselected();
    // All pairs from the top, each asked until the answer is all; stops at
    // the first that fails, or where the view says stop.
    void renameall();
    // The same run after the user saw `shown` (the plan of the lists as
    // they are): nothing asked, and only the renames shown are made; it
    // stops before a pair that would fail or that differs from the plan.
    void renameall(const std::vector<PlanStep>& shown);
    // What the run of all pairs would do now, as velmora-cli's plan says it.
    std::vector<PlanStep> plan() const;
    // How the last run of all pairs or undo ended; none before the first,
    // nor for one declined before anything was done.
    const std::optional<RunEnd>& lastrun() const { return lastrun_; }
    // Asks, then gives the files of the last group of renames their former
    // names, in the folder they were renamed in, and lists the folder anew.
    void undo();
    // Every rename the commands did, one group per command, the latest last;
    // what an undo gave back has left it.
    const std::vector<std::vector<DoneRename>>& undolist() const { return memory_.groups(); }

private:
    // What became of a pair: its file moved, or it kept its name (by a
    // failure, or because a recorder refused the rename or could not record
    // it); a failure comes with its message.
    struct PairOutcome {
        bool moved = false;
        std::optional<RenameFailure> failure;
        std::u16string message;
    };
    // Renames a pair's file and, after it, its index file, as announced.
    PairOutcome renamepair(const core::RenamePlan& plan);
    // Announces `plans`, then the pairs of entries from `from` on, up to
    // `pairs` of them as the run's pace allows, in one batch, each file's
    // identity taken here and only here (a rename keeps it); false when a
    // recorder refused it.
    bool announce(const std::vector<core::RenamePlan>& plans, std::size_t from, std::size_t pairs);
    // A command begins: no batch announced, none of its pace known.
    void newcommand();
    // Whether the plan's rename is the next of the batch announced.
    bool announced(const core::RenamePlan& plan) const;
    // Gives a rename done its former name back and tells the recorders.
    platform::errcode giveback(const DoneRename& r);
    // The renames of the pair of film i and subtitle entry j: one, or with
    // keeplanguage one for each file of the entry's group.
    std::vector<core::RenamePlan> plansof(std::size_t i, std::size_t j) const;
    // The index file that follows a plan's .sub, empty when none; never the
    // file left out.
    std::u16string indexof(const core::RenamePlan& plan) const;
    // Renames them in order, up to the first that does not move; `moved`
    // counts those that did. The outcome is the last one's.
    PairOutcome renamepairs(const std::vector<core::RenamePlan>& plans, std::size_t& moved);
    // Asks about them in one question that names every rename.
    Driver::Answer ask(const std::vector<core::RenamePlan>& plans, bool inrun);
    // A group renamed in part keeps only the files that were not.
    void keepunrenamed(std::size_t j, std::size_t moved);
    // Tells the recorders of a rename done; false when one could not record
    // it, which then is given back.
    bool recorded(const DoneRename& r);
    // byepisode's work, which may run out of memory part-way.
    void lineupepisodes();
    // Both lists empty, the views told: what a listing that failed leaves.
    void emptylists();
    void removeentries(Side side, std::size_t first, std::size_t count, int select);
    void runall(const std::vector<PlanStep>* shown);
    // Why the pair's renames are not to be made as the next of those
    // shown from `step` on (one marked there, or none such shown); none
    // when they are, `step` then past them.
    std::optional<PairOutcome> unlikeshown(const std::vector<core::RenamePlan>& plans,
                                           const std::vector<PlanStep>& shown, std::size_t& step) const;

    std::vector<ListView*> lists_;  // told in this order
    QuestionView& questions_;
    Driver& driver_;
    core::RenameRules rules_;
    PairList films_;
    PairList subtitles_;
    platform::errcode listerror_ = platform::success;
    UndoMemory memory_;
    std::vector<Recorder*> recorders_;
    std::optional<RunEnd> lastrun_;
    bool running_ = false;
    bool stopped_ = false;  // the command ends after the rename in hand
    bool episodeview_ = false;
    // The batch announced, and which entries of it are index files; the
    // renames have reached `reached_`.
    std::vector<DoneRename> batch_;
    std::vector<bool> isindex_;
    std::size_t reached_ = 0;
    // The batch told ahead: its pairs, from pair nextfrom_ on.
    std::vector<DoneRename> next_;
    std::vector<bool> nextisindex_;
    std::size_t nextfrom_ = 0, nextpairs_ = 0;
    // The files the last question named, as they were when it was asked: a
    // file put under such a name before the answer is not renamed.
    std::vector<DoneRename> asked_;
    // The pairs of the last batch (0: none yet in this command), and when
    // its renames began, by which the next one is sized.
    std::size_t batchpairs_ = 0;
    std::chrono::steady_clock::time_point batchstart_;
    std::size_t leftout_ = 0;
    std::u16string leaveoutname_;
    platform::FileId leaveout_;
};

}  // namespace app
