// What the window's commands need of a front end, in two parts: a Display
// shows the state (the lists, the folder box), a Prompter asks the user and
// reports to them. The commands hold the state and decide everything; a
// front end only shows what they say and answers the questions a user would.
#pragma once

#include "app/plan.h"
#include "app/state.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace app {

class Display {
public:
    virtual ~Display() = default;

    // Both lists were made anew, each with its selection.
    virtual void listsfilled(const PairList& films, const PairList& subtitles) = 0;
    // `count` entries from `first` on left a list; its selection is now `selected`.
    virtual void entriesremoved(Side side, std::size_t first, std::size_t count, int selected) = 0;
    // The entry at `from` of a list moved to `to`, those between closing
    // up; the list's selection is now `selected`.
    virtual void entrymoved(Side side, std::size_t from, std::size_t to, int selected) = 0;
    // The hidden caption under the folder box.
    virtual void folderlabel(std::u16string_view caption) = 0;

    // The program's own settings of the folder box; none of them is a change
    // made by the user.
    virtual void foldertext(std::u16string_view text) = 0;
    virtual void folderentries(const std::vector<std::u16string>& entries) = 0;
    virtual void folderentryadded(std::u16string_view entry) = 0;
    // The typed text was completed to entry `entry`: show `text` with the
    // completed rest (from `selstart` on) selected.
    virtual void foldercompleted(int entry, std::u16string_view text, std::size_t selstart) = 0;

    // A listing begins, which can take long on a slow or distant folder;
    // listsfilled follows when it ends.
    virtual void listing() {}

    // The window's caption changed: what is on (the episode view, the
    // options) and how many files the view leaves out.
    virtual void caption(std::u16string_view text) { (void)text; }
};

class Prompter {
public:
    virtual ~Prompter() = default;

    // Shows the dialog modally as `question` says. The user may tick the
    // check box there; the view writes its tick back. True only for result 1.
    virtual bool ask(Question& question) = 0;
    // The error box, with the message word for word; `failure` says why.
    virtual void error(std::u16string_view text, const RenameFailure& failure) = 0;

    // The system's folder picker: the chosen folder, or nothing on cancel.
    // One that has none picks nothing.
    virtual std::optional<std::u16string> pickfolder() { return std::nullopt; }

    // A yes-or-no question of the program's own, `text` word for word; true
    // only for yes. One that cannot ask says no.
    virtual bool confirm(std::u16string_view text) {
        (void)text;
        return false;
    }

    // The plan window: every rename the run of all pairs would make now, in
    // order, marked where it would fail. True when the user starts the run
    // from it (only while `plan.canstart`); one that cannot show it says no.
    virtual bool showplan(const PlanShown& plan) {
        (void)plan;
        return false;
    }

    // A run that no longer asks (all pairs once "ДА для всех" is ticked, an
    // undo) has done `done` of its `total` steps: pairs, or files given back.
    // Said after each one; false stops the run there, with what is done kept.
    virtual bool progress(std::size_t done, std::size_t total) {
        (void)done, (void)total;
        return true;
    }
};

// A window's front end, which does both.
class View : public Display, public Prompter {};

}  // namespace app
