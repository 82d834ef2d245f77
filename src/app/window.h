// The main window without a toolkit: its state and its commands, under the
// names the window's handlers have. A front end builds the controls, passes
// the user's acts in here, shows what its Display hears and answers what its
// Prompter is asked.
#pragma once

#include "core/rename.h"
#include "app/state.h"
#include "app/undo.h"
#include "app/view.h"

#include "platform/datafiles.h"
#include "platform/files.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace app {

class Window {
public:
    explicit Window(View& view) : Window(view, view) {}
    Window(Display& display, Prompter& prompter);
    // A front end that shows nothing, only asks and reports.
    explicit Window(Prompter& prompter);
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Where the start step looks for its argument and its history: the
    // program's own unless a test or another front end says otherwise.
    void setstart(std::u16string arg, std::u16string exedir);

    const PairList& films() const { return films_; }
    const PairList& subtitles() const { return subtitles_; }
    const FolderBox& folderbox() const { return box_; }
    const Question& question() const { return question_; }
    const std::u16string& folderlabel() const { return label1_; }
    core::Direction direction() const { return direction_; }
    // Why the last listing came out short: the folder could not be read.
    platform::errcode listerror() const { return listerror_; }
    // The run of all pairs or an undo is going on; meanwhile the user's acts
    // and the commands do nothing, whatever reaches them.
    bool running() const { return running_; }

    // The user's acts on the controls.
    void setdirection(core::Direction dir);
    void select(Side side, int index);
    // The user edited the folder box's text; `typedatend` when the edit was
    // one character typed with the cursor at the end.
    void folderedited(std::u16string text, bool typedatend);
    // The user chose entry `entry` of the drop-down list.
    void folderpicked(int entry);

    // The handlers.
    void readdir(Sender sender);
    // The refresh without the start step: the lists alone, for a front end
    // that has no folder box (velmora-cli).
    void listonly();
    void dorename();
    void batchrename();
    void trychangedir();
    void chdirr();
    // F6: the episode view, only the films and subtitles that carry the same
    // season and episode, opposite each other, until the next refresh.
    void byepisode();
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
    const std::vector<std::vector<DoneRename>>& undolist() const { return undolist_; }

    // A file the listing never shows, whatever it is called: the
    // command-line program's journal, by its name and identity.
    void leaveout(std::u16string name, platform::FileId file);

private:
    void startfolder();
    // The drop-down entry that is exactly `text`, or -1.
    int entryof(std::u16string_view text) const;
    void fillquestion(const core::RenamePlan& plan);
    // Renames a pair's file and, after it, its index file; what went wrong
    // when the file kept its name.
    std::optional<RenameFailure> renamepair(const core::RenamePlan& plan);
    void showerror(const RenameFailure& failure);
    void removeentries(Side side, std::size_t first, std::size_t count, int select);
    // The renames of one command, remembered for undo once it ends.
    void endgroup();

    Display& display_;
    Prompter& prompter_;
    PairList films_;
    PairList subtitles_;
    FolderBox box_;
    Question question_;
    std::u16string label1_ = u"Label1";
    core::Direction direction_ = core::Direction::subsasfilm;
    platform::errcode listerror_ = platform::success;
    std::vector<std::vector<DoneRename>> undolist_;
    std::vector<DoneRename> group_;  // the running command's renames
    bool running_ = false;
    bool stopped_ = false;  // the prompter said stop while a file was renamed
    std::u16string leaveoutname_;
    platform::FileId leaveout_;
    bool saidcannotenter_ = false;  // since the box last entered a folder

    platform::RecordFile historyfile_;
    std::u16string startarg_;
    std::u16string exedir_;
};

}  // namespace app
