// The main window without a toolkit: a window's state (the question's
// captions and check box, the folder box and its history, the start step)
// on top of the folder's Session, and its commands under the names the
// window's handlers have. A front end builds the controls, passes the
// user's acts in here, shows what its Display hears and answers what its
// Prompter is asked.
#pragma once

#include "core/rename.h"
#include "app/session.h"
#include "app/state.h"
#include "app/undo.h"
#include "app/view.h"

#include "platform/datafiles.h"
#include "platform/files.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace app {

// How a run ended, for the caption: "переименовано 12 из 12",
// "остановлено: 574 из 30 000", "3 из 10, дальше ошибка"; an undo's
// "возвращено 5 из 5".
std::u16string runsummary(const RunEnd& end);

class Window {
public:
    explicit Window(View& view) : Window(view, view) {}
    Window(Display& display, Prompter& prompter);
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Where the start step looks for its argument and its history: the
    // program's own unless a test or another front end says otherwise.
    void setstart(std::u16string arg, std::u16string exedir);

    // The folder's lists, its renames and their undo.
    Session& session() { return session_; }
    const Session& session() const { return session_; }
    const PairList& films() const { return session_.films(); }
    const PairList& subtitles() const { return session_.subtitles(); }
    const FolderBox& folderbox() const { return box_; }
    const Question& question() const { return question_; }
    const std::u16string& folderlabel() const { return label1_; }
    core::Direction direction() const { return session_.rules().direction; }
    // How names pair and what they become.
    const core::RenameRules& rules() const { return session_.rules(); }
    // Why the last listing came out short: the folder could not be read.
    platform::errcode listerror() const { return session_.listerror(); }
    // The run of all pairs or an undo is going on; meanwhile the user's acts
    // and the commands do nothing, whatever reaches them.
    bool running() const { return session_.running(); }

    // A checkable entry of the context menu, or its key (ruleswitches.h):
    // the option turned on or off, and the folder read anew with it.
    void toggle(bool core::RenameRules::*rule);
    // The episode view is shown (until the next refresh), and how many
    // files it leaves out.
    bool episodeview() const { return session_.episodeview(); }
    std::size_t leftout() const { return session_.leftout(); }
    // What is on and what the view leaves out, and how the last run ended
    // until the next command; empty when there is nothing to say. And the
    // window's caption with it.
    std::u16string status() const;
    std::u16string caption() const;

    // The user's acts on the controls.
    void setdirection(core::Direction dir);
    // Every rule at once, for the next listing and every pair after it.
    void setrules(const core::RenameRules& rules) { session_.setrules(rules); }
    void select(Side side, int index) {
        settle();
        session_.select(side, index);
    }
    // Alt+Up and Alt+Down: the selected entry of a list one place up (-1)
    // or down (1); a drag: the entry at `from` put before the one at
    // `before`. The order lasts until the next refresh; nothing on disk
    // changes.
    void moveselected(Side side, int by);
    void move(Side side, std::size_t from, std::size_t before);
    // "Убрать из списка": the selected entry leaves its list until the next
    // refresh.
    void takeout(Side side);
    // The user edited the folder box's text; `typedatend` when the edit was
    // one character typed with the cursor at the end.
    void folderedited(std::u16string text, bool typedatend);
    // The user chose entry `entry` of the drop-down list.
    void folderpicked(int entry);

    // The window is on the screen, its start not yet run: the busy cursor
    // shows while the front end paints, and then hands the start over to
    // startnow(). An act of the user that comes first runs the start before
    // it, so that none acts on lists not yet filled.
    void shown();
    // The start step and the first listing, once, if they still wait.
    void startnow();
    bool startwaits() const { return startwaits_; }

    // The handlers.
    void readdir(Sender sender);
    // The refresh without the start step: the lists alone.
    void listonly();
    void dorename();
    void batchrename();
    void trychangedir();
    void chdirr();
    // F6: the episode view, only the films and subtitles that carry the same
    // season and episode, opposite each other, until the next refresh.
    void byepisode();
    // "Что будет переименовано…": the plan window, from which the user may
    // start the run of all pairs, which then asks nothing more.
    void showplan();
    // What chdirr does once a folder is chosen.
    void changefolder(std::u16string_view chosen);
    // Paths dropped onto the window: the first of them, a folder or a
    // file's folder, is chosen as in the picker.
    void dropped(const std::vector<std::u16string>& paths);

    // Ctrl+Z: asks, then gives the files of the last group of renames their
    // former names, in the folder they were renamed in.
    void undo();
    // Every rename the commands did while the window is open, one group per
    // command (a selected pair, a run of all pairs), the latest last; what an
    // undo gave back has left it.
    const std::vector<std::vector<DoneRename>>& undolist() const { return session_.undolist(); }

private:
    // The window's own part of its session's view, beside the front end's
    // Display and Prompter: the label and the caption that follow each
    // listing, and a pair's question through the dialog's captions and
    // check box.
    class Own : public ListView, public Driver {
    public:
        explicit Own(Window& w) : w_(w) {}
        void listing() override;
        void listsfilled(const PairList& films, const PairList& subtitles) override;
        Answer ask(const core::RenamePlan& plan, std::u16string_view index, bool inrun) override;

    private:
        Window& w_;
    };

    void startfolder();
    // A start that waits runs before whatever the user asked.
    void settle() {
        if (startwaits_)
            startnow();
    }
    // The drop-down entry that is exactly `text`, or -1.
    int entryof(std::u16string_view text) const;
    // The caption, once it has been changed from the form's own.
    void showcaption();
    // A command begins: the last run's summary leaves the caption.
    void newcommand();
    // The user's command is taken: none while a run goes on; else a waiting
    // start first, and the caption loses the last run's summary.
    bool takecommand() {
        if (running())
            return false;
        settle();
        newcommand();
        return true;
    }
    // A run ended: its summary in the caption.
    void runended();
    // Runs a command that lists or lines up the lists: out of memory, the
    // lists are empty and the error box says why (`what` it was for).
    void withmemory(const std::function<void()>& act, std::u16string (*what)(std::u16string_view folder));

    Display& display_;
    Prompter& prompter_;
    Own own_{*this};
    Session session_{display_, prompter_, own_};
    FolderBox box_;
    Question question_;
    std::u16string label1_ = u"Label1";
    std::u16string captionshown_;  // empty: the form's own
    std::u16string summary_;       // how the last run ended, until the next command
    bool saidcannotenter_ = false;  // since the box last entered a folder
    bool startwaits_ = false;  // shown, its start not yet run

    platform::RecordFile historyfile_;
    std::u16string startarg_;
    std::u16string exedir_;
};

}  // namespace app
