// What the commands need of whoever shows them, in parts. The two a session
// and a window share: a ListView shows the two lists, a QuestionView reports
// and asks yes or no. A window's front end is both, each extended: a Display
// shows the rest of the state (the folder box, its label, the caption), a
// Prompter asks the rest (the question, the picker, the plan window). The
// commands hold the state and decide everything; a front end only shows what
// they say and answers the questions a user would.
#pragma once

#include "app/plan.h"
#include "app/state.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace app {

class ListView {
public:
    virtual ~ListView() = default;

    // A listing begins, which can take long on a slow or distant folder;
    // listsfilled follows when it ends.
    virtual void listing() {}
    // Both lists were made anew, each with its selection.
    virtual void listsfilled(const PairList& films, const PairList& subtitles) { (void)films, (void)subtitles; }
    // `count` entries from `first` on left a list; its selection is now `selected`.
    virtual void entriesremoved(Side side, std::size_t first, std::size_t count, int selected) {
        (void)side, (void)first, (void)count, (void)selected;
    }
    // The entry at `from` of a list moved to `to`, those between closing
    // up; the list's selection is now `selected`.
    virtual void entrymoved(Side side, std::size_t from, std::size_t to, int selected) {
        (void)side, (void)from, (void)to, (void)selected;
    }
};

class QuestionView {
public:
    virtual ~QuestionView() = default;

    // A rename, an undo or a folder that failed: the message word for word
    // (a window's error box), and `failure` says why.
    virtual void error(std::u16string_view text, const RenameFailure& failure) = 0;

    // A yes-or-no question of the program's own, `text` word for word; true
    // only for yes. One that cannot ask says no.
    virtual bool confirm(std::u16string_view text) {
        (void)text;
        return false;
    }

    // A run that no longer asks (the pairs after the answer all, a window's
    // "ДА для всех"; an undo) has done `done` of its `total` steps: pairs,
    // or files given back. Said after each one; false stops the run there,
    // with what is done kept.
    virtual bool progress(std::size_t done, std::size_t total) {
        (void)done, (void)total;
        return true;
    }
};

class Display : public ListView {
public:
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

    // The window's caption changed: what is on (the episode view, the
    // options) and how many files the view leaves out.
    virtual void caption(std::u16string_view text) { (void)text; }
};

class Prompter : public QuestionView {
public:
    // Shows the dialog modally as `question` says. The user may tick the
    // check box there; the view writes its tick back. True only for result 1.
    virtual bool ask(Question& question) = 0;

    // The system's folder picker: the chosen folder, or nothing on cancel.
    // One that has none picks nothing.
    virtual std::optional<std::u16string> pickfolder() { return std::nullopt; }

    // The plan window: every rename the run of all pairs would make now, in
    // order, marked where it would fail. True when the user starts the run
    // from it (only while `plan.canstart`); one that cannot show it says no.
    virtual bool showplan(const PlanShown& plan) {
        (void)plan;
        return false;
    }
};

// A window's front end, which does both.
class View : public Display, public Prompter {};

}  // namespace app
