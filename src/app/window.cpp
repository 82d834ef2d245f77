#include "app/window.h"

#include "app/completion.h"
#include "app/episodes.h"
#include "core/history.h"
#include "core/listing.h"
#include "app/failreason.h"
#include "app/historyplace.h"
#include "app/shown.h"
#include "core/startfolder.h"
#include "core/translit.h"
#include "platform/process.h"

#include <algorithm>
#include <string>

namespace app {

namespace {

PairList pairlist(core::FileNames&& items) {
    PairList list{std::move(items), -1};
    list.selected = list.items.empty() ? -1 : 0;
    return list;
}

// What a front end without a window shows: nothing.
class NoDisplay : public Display {
public:
    void listsfilled(const PairList&, const PairList&) override {}
    void entriesremoved(Side, std::size_t, std::size_t, int) override {}
    void folderlabel(std::u16string_view) override {}
    void foldertext(std::u16string_view) override {}
    void folderentries(const std::vector<std::u16string>&) override {}
    void folderentryadded(std::u16string_view) override {}
    void foldercompleted(int, std::u16string_view, std::size_t) override {}
};

NoDisplay nodisplay;

// Marks a run for its length.
class Running {
public:
    explicit Running(bool& flag) : flag_(flag) { flag_ = true; }
    ~Running() { flag_ = false; }
    Running(const Running&) = delete;
    Running& operator=(const Running&) = delete;

private:
    bool& flag_;
};

}  // namespace

Window::Window(Display& display, Prompter& prompter)
    : display_(display), prompter_(prompter), startarg_(platform::firstarg()), exedir_(core::exefolder()) {}

Window::Window(Prompter& prompter) : Window(nodisplay, prompter) {}

void Window::setstart(std::u16string arg, std::u16string exedir) {
    startarg_ = std::move(arg);
    exedir_ = std::move(exedir);
}

void Window::setdirection(core::Direction dir) {
    // Read afresh for every pair: a run keeps the one it began with.
    if (!running_)
        direction_ = dir;
}

void Window::select(Side side, int index) {
    if (running_)
        return;
    PairList& list = side == Side::films ? films_ : subtitles_;
    // A list that is not empty always keeps one entry selected.
    if (!list.items.empty())
        list.selected = std::clamp(index, 0, static_cast<int>(list.items.size()) - 1);
}

void Window::readdir(Sender sender) {
    if (running_)
        return;
    if (sender == Sender::form)
        startfolder();
    listonly();
}

void Window::listonly() {
    if (running_)
        return;
    label1_ = u"[" + platform::getcurdir() + u"]";
    display_.folderlabel(label1_);
    display_.listing();
    // The lists shown were copied by the view; their names go before the new
    // ones are read, so that a big folder is not held twice.
    films_ = {};
    subtitles_ = {};
    core::FolderLists lists = core::readfolder(leaveout_.known ? &leaveoutname_ : nullptr, leaveout_);
    listerror_ = lists.error;
    films_ = pairlist(std::move(lists.films));
    subtitles_ = pairlist(std::move(lists.subtitles));
    display_.listsfilled(films_, subtitles_);
}

void Window::byepisode() {
    if (running_)
        return;
    EpisodePairs pairs = episodepairs(films_.items, subtitles_.items);
    films_ = pairlist(std::move(pairs.films));
    subtitles_ = pairlist(std::move(pairs.subtitles));
    display_.listsfilled(films_, subtitles_);
}

void Window::startfolder() {
    core::StartBox start = core::startfolder(startarg_, exedir_, historyplace(), historyfile_);
    box_.entries = std::move(start.list);
    box_.text = std::move(start.text);
    box_.selected = entryof(box_.text);
    display_.folderentries(box_.entries);
    display_.foldertext(box_.text);
}

void Window::fillquestion(const core::RenamePlan& plan) {
    question_.label1 = plan.from;
    question_.label3 = core::question(plan);
}

std::optional<RenameFailure> Window::renamepair(const core::RenamePlan& plan) {
    platform::errcode code = core::renamefile(plan);
    if (code != platform::success) {
        // A new name the system cannot hold is the cause, whatever else the
        // rename reported (some systems say the path was not found).
        if (const platform::errcode name = platform::checkname(plan.to); name != platform::success)
            code = name;
        return RenameFailure{plan.from, plan.to, code, platform::kindoferror(code)};
    }
    const std::u16string folder = platform::getcurdir();
    group_.push_back({folder, plan.from, plan.to, platform::fileid(plan.to)});
    // The index file follows only a subtitle that did move, and not once the
    // prompter has said stop; its own outcome matters to nobody.
    if (!prompter_.renamed(folder, plan.from, plan.to)) {
        stopped_ = true;
        return std::nullopt;
    }
    if (const auto index = core::renameindex(plan)) {
        group_.push_back({folder, *index, plan.indexto, platform::fileid(plan.indexto)});
        if (!prompter_.renamed(folder, *index, plan.indexto))
            stopped_ = true;
    }
    return std::nullopt;
}

void Window::endgroup() {
    if (!group_.empty())
        undolist_.push_back(std::move(group_));
    group_.clear();
}

void Window::showerror(const RenameFailure& failure) {
    // The old name as the dialog holds it, and why it kept it.
    prompter_.error(renameerror(question_.label1, failure.newname, failure.kind), failure);
}

void Window::removeentries(Side side, std::size_t first, std::size_t count, int select) {
    PairList& list = side == Side::films ? films_ : subtitles_;
    list.items.erase(first, count);
    list.selected = list.items.empty() ? -1 : std::clamp(select, 0, static_cast<int>(list.items.size()) - 1);
    display_.entriesremoved(side, first, count, list.selected);
}

void Window::leaveout(std::u16string name, platform::FileId file) {
    leaveoutname_ = std::move(name);
    leaveout_ = file;
}

void Window::dorename() {
    if (running_)
        return;
    if (films_.items.empty() || subtitles_.items.empty())
        return;
    question_.checkboxvisible = false;
    stopped_ = false;
    const int i = films_.selected;
    const int j = subtitles_.selected;
    if (i < 0 || j < 0)
        return;  // cannot happen: a list that is not empty keeps a selection
    const core::RenamePlan plan = core::composerename(films_.items[static_cast<std::size_t>(i)],
                                                      subtitles_.items[static_cast<std::size_t>(j)], direction_);
    fillquestion(plan);
    if (!prompter_.ask(question_))
        return;

    // A renamed pair leaves the lists, the selection staying in place or
    // moving up when the last entry went. One that kept its names stays where
    // it is, selected: the lists show what is still unmatched on disk.
    const auto failure = renamepair(plan);
    endgroup();
    if (failure) {
        showerror(*failure);
        return;
    }
    removeentries(Side::films, static_cast<std::size_t>(i), 1, i);
    removeentries(Side::subtitles, static_cast<std::size_t>(j), 1, j);
}

void Window::batchrename() {
    if (running_)
        return;
    question_.checkboxvisible = true;
    question_.checkboxticked = false;
    if (films_.items.empty() || subtitles_.items.empty())
        return;
    const std::size_t n = std::min(films_.items.size(), subtitles_.items.size());

    // Pairs done but still in the lists go out in one step before anything
    // is shown and at the end, so the lists do not shrink a row at a time
    // while nothing is asked.
    std::size_t done = 0;
    auto takeout = [&] {
        if (done == 0)
            return;
        removeentries(Side::films, 0, done, 0);
        removeentries(Side::subtitles, 0, done, 0);
        done = 0;
    };

    struct Group {
        Window& w;
        ~Group() { w.endgroup(); }
    } group{*this};
    const Running running(running_);
    stopped_ = false;
    for (std::size_t k = 0; k < n && !stopped_; ++k) {
        const core::RenamePlan plan =
            core::composerename(films_.items[done], subtitles_.items[done], direction_);
        fillquestion(plan);  // asked or not: the error message reads it
        if (!question_.checkboxticked) {
            takeout();
            if (!prompter_.ask(question_))
                return;
        }
        if (const auto failure = renamepair(plan)) {
            takeout();
            endgroup();
            showerror(*failure);
            return;  // the pair stays at the top of both lists
        }
        ++done;
        // Once nothing is asked, the progress is the sign of life, and the
        // user's way to stop after this pair.
        if (question_.checkboxticked && !prompter_.progress(k + 1, n))
            break;
    }
    takeout();
}

int Window::entryof(std::u16string_view text) const {
    const auto at = std::find(box_.entries.begin(), box_.entries.end(), text);
    return at == box_.entries.end() ? -1 : static_cast<int>(at - box_.entries.begin());
}

void Window::folderedited(std::u16string text, bool typedatend) {
    if (running_)
        return;
    // A notice that leaves the text as it was (a selection made with the
    // keyboard, say) is no edit.
    if (text == box_.text)
        return;
    const int selected = box_.selected;
    box_.text = std::move(text);
    if (auto c = complete(box_.entries, box_.text, typedatend)) {
        box_.selected = c->entry;
        box_.text = std::move(c->text);
        display_.foldercompleted(c->entry, box_.text, c->selstart);
        // Completed to the entry that was selected already: no change.
        if (c->entry == selected)
            return;
    } else if (selected >= 0 && box_.text != box_.entries[static_cast<std::size_t>(selected)]) {
        box_.selected = -1;  // the text names no entry now
    }
    trychangedir();
}

void Window::folderpicked(int entry) {
    if (running_)
        return;
    if (entry < 0 || static_cast<std::size_t>(entry) >= box_.entries.size())
        return;
    box_.selected = entry;
    box_.text = box_.entries[static_cast<std::size_t>(entry)];
    trychangedir();
}

void Window::trychangedir() {
    if (running_)
        return;
    const platform::errcode code = platform::setcurdir(box_.text);
    if (code == platform::success) {
        saidcannotenter_ = false;
        readdir(Sender::combobox);
        return;
    }
    // A folder that is there but cannot be entered (a path too long for the
    // system) is said once, until the box enters one again, and not for each
    // deeper folder typed; a text that names no folder (typing under way)
    // says nothing.
    platform::FolderHandle folder;
    if (!saidcannotenter_ && folder.open(box_.text) == platform::success) {
        saidcannotenter_ = true;
        const platform::errorkind kind = platform::kindoferror(code);
        prompter_.error(entererror(box_.text, kind), RenameFailure{box_.text, {}, code, kind});
    }
}

void Window::chdirr() {
    if (running_)
        return;
    const std::optional<std::u16string> chosen = prompter_.pickfolder();
    if (!chosen || chosen->empty())
        return;
    changefolder(*chosen);
}

void Window::changefolder(std::u16string_view chosen) {
    if (running_)
        return;
    // A folder that cannot be entered changes nothing, as for a typed one.
    if (platform::setcurdir(chosen) != platform::success)
        return;
    const std::u16string shown = core::translit(chosen);
    const bool isnew = std::find(box_.entries.begin(), box_.entries.end(), shown) == box_.entries.end();
    if (isnew) {
        box_.entries.push_back(shown);
        display_.folderentryadded(shown);
    }
    box_.text = shown;
    box_.selected = entryof(shown);
    display_.foldertext(shown);
    readdir(Sender::button3);
    if (isnew)
        core::addtohistory(historyfile_, shown);
}

void Window::dropped(const std::vector<std::u16string>& paths) {
    if (running_ || paths.empty() || paths.front().empty())
        return;
    const std::u16string& path = paths.front();
    // What cannot be entered is taken for a file: its folder is chosen.
    if (platform::setcurdir(path) == platform::success) {
        changefolder(path);
        return;
    }
    const std::size_t cut = path.find_last_of(platform::pathseparator() == u'/' ? u"/" : u"/\\");
    if (cut == std::u16string::npos)
        return;
    std::u16string folder = path.substr(0, cut);
    // A root keeps its separator: "/", "C:\".
    if (folder.empty() || folder.back() == u':')
        folder = path.substr(0, cut + 1);
    changefolder(folder);
}

void Window::undo() {
    if (running_ || undolist_.empty())
        return;
    std::vector<DoneRename>& last = undolist_.back();
    const std::size_t n = last.size();
    std::u16string text = (n == 1 ? u"Вернуть прежнее имя " : u"Вернуть прежние имена ") + filecount(n) +
                          u"?\n" + app::shown(last.front().folder);
    // The files themselves, the first few and how many more, so that the
    // user sees what goes back.
    const std::size_t shown = n <= 3 ? n : 2;
    for (std::size_t k = 0; k < shown; ++k)
        text += u"\n" + app::shown(last[k].to) + u" → " + app::shown(last[k].from);
    if (shown < n) {
        text += u"\nи ещё ";
        for (const char c : std::to_string(n - shown))
            text.push_back(static_cast<char16_t>(c));
    }
    if (!prompter_.confirm(text))
        return;
    std::optional<RenameFailure> failure;
    {
        const Running running(running_);
        std::size_t done = 0;
        failure = undorenames(last, [&](const DoneRename&) { return prompter_.progress(++done, n); });
    }
    if (last.empty())
        undolist_.pop_back();
    readdir(Sender::button4);
    if (failure)
        prompter_.error(undoerrortext(*failure), *failure);
}

}  // namespace app
