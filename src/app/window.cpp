#include "app/window.h"

#include "app/completion.h"
#include "app/failreason.h"
#include "app/entryoptions.h"
#include "app/progress.h"
#include "app/ruleswitches.h"
#include "core/history.h"
#include "app/historyplace.h"
#include "app/shown.h"
#include "core/startfolder.h"
#include "core/translit.h"
#include "platform/process.h"

#include <algorithm>
#include <new>
#include <string>

namespace app {

Window::Window(Display& display, Prompter& prompter)
    : display_(display), prompter_(prompter), exedir_(core::exefolder()) {
    session_.show(own_);
    // The window's switches before its folder, as a desktop shortcut gives them.
    const WindowStart start = windowstart(platform::windowarguments());
    startarg_ = start.arg;
    core::RenameRules rules = session_.rules();
    for (const RuleSwitch& s : ruleswitches())
        rules.*s.rule = start.options.*s.rule;
    session_.setrules(rules);
}

void Window::setstart(std::u16string arg, std::u16string exedir) {
    startarg_ = std::move(arg);
    exedir_ = std::move(exedir);
}

std::u16string runsummary(const RunEnd& end) {
    const std::u16string counted = progresstext(end.done, end.total);
    switch (end.how) {
    case RunEnd::whole:
        return (end.undo ? u"возвращено " : u"переименовано ") + counted;
    case RunEnd::stopped:
        return u"остановлено: " + counted;
    case RunEnd::failed:
        break;
    }
    return counted + u", дальше ошибка";
}

void Window::newcommand() {
    if (summary_.empty())
        return;
    summary_.clear();
    showcaption();
}

void Window::runended() {
    summary_ = session_.lastrun() ? runsummary(*session_.lastrun()) : std::u16string();
    showcaption();
}

void Window::listonly() {
    if (!takecommand())
        return;
    withmemory([this] { session_.list(); }, nomemoryerror);
}

void Window::withmemory(const std::function<void()>& act, std::u16string (*what)(std::u16string_view folder)) {
    // A folder too big for the memory there is is said, and leaves the
    // lists empty; the window goes on.
    auto say = [&] {
        const std::u16string folder = platform::getcurdir();
        prompter_.error(what(folder), RenameFailure{folder, {}, platform::success, platform::errorkind::other});
    };
    try {
        act();
    } catch (const std::bad_alloc&) {
        say();
    } catch (const std::length_error&) {  // names past what one listing holds
        say();
    }
}

void Window::byepisode() {
    if (!takecommand())
        return;
    withmemory([this] { session_.byepisode(); }, episodesnomemoryerror);
}

void Window::undo() {
    if (!takecommand())
        return;
    withmemory([this] { session_.undo(); }, nomemoryerror);
    runended();
}

void Window::moveselected(Side side, int by) {
    if (!takecommand())
        return;
    session_.moveselected(side, by);
}

void Window::move(Side side, std::size_t from, std::size_t before) {
    if (!takecommand())
        return;
    session_.move(side, from, before);
}

void Window::takeout(Side side) {
    if (!takecommand())
        return;
    session_.takeout(side);
}

void Window::showplan() {
    if (!takecommand())
        return;
    if (films().items.empty() || subtitles().items.empty())
        return;
    const std::vector<PlanStep> steps = session_.plan();
    const PlanShown shown = planshown(steps);
    if (!prompter_.showplan(shown) || !shown.canstart)
        return;
    session_.renameall(steps);
    runended();
}

void Window::toggle(bool core::RenameRules::*rule) {
    if (running())
        return;
    settle();
    core::RenameRules rules = session_.rules();
    rules.*rule = !(rules.*rule);
    session_.setrules(rules);
    listonly();
}

std::u16string Window::status() const {
    std::u16string on;
    auto add = [&](std::u16string_view what) { on += (on.empty() ? u"" : u", ") + std::u16string(what); };
    const core::RenameRules& r = session_.rules();
    if (session_.episodeview())
        add(u"по номерам серий");
    for (const RuleSwitch& s : ruleswitches())
        if (r.*s.rule)
            add(s.shown);
    if (session_.episodeview())
        on += u"; не показано файлов: " + grouped(session_.leftout());
    if (!summary_.empty())
        on += (on.empty() ? u"" : u"; ") + summary_;
    return on;
}

std::u16string Window::caption() const {
    const std::u16string on = status();
    return on.empty() ? windowcaption() : windowcaption() + u" — " + on;
}

void Window::showcaption() {
    // Nothing is said while nothing is on and nothing was: the caption is
    // the form's own, as it always was.
    const std::u16string now = caption();
    if (now == (captionshown_.empty() ? windowcaption() : captionshown_))
        return;
    captionshown_ = now;
    display_.caption(now);
}

void Window::setdirection(core::Direction dir) {
    // Read afresh for every pair: a run keeps the one it began with.
    core::RenameRules rules = session_.rules();
    rules.direction = dir;
    session_.setrules(rules);
}

void Window::shown() {
    if (running())
        return;
    startwaits_ = true;
    display_.listing();
}

void Window::startnow() {
    if (!startwaits_)
        return;
    readdir(Sender::form);
}

void Window::readdir(Sender sender) {
    if (running())
        return;
    if (sender == Sender::form) {
        startwaits_ = false;
        startfolder();
    } else {
        settle();
    }
    listonly();
}

void Window::startfolder() {
    core::StartBox start = core::startfolder(startarg_, exedir_, historyplace(), historyfile_);
    box_.entries = std::move(start.list);
    box_.text = std::move(start.text);
    box_.selected = entryof(box_.text);
    display_.folderentries(box_.entries);
    display_.foldertext(box_.text);
}

void Window::dorename() {
    if (!takecommand())
        return;
    question_.checkboxvisible = false;
    session_.renameselected();
}

void Window::batchrename() {
    if (!takecommand())
        return;
    question_.checkboxvisible = true;
    question_.checkboxticked = false;
    session_.renameall();
    runended();
}

void Window::Own::listing() {
    w_.label1_ = u"[" + platform::getcurdir() + u"]";
    w_.display_.folderlabel(w_.label1_);
}

void Window::Own::listsfilled(const PairList&, const PairList&) { w_.showcaption(); }

Driver::Answer Window::Own::ask(const core::RenamePlan& plan, std::u16string_view index, bool inrun) {
    Question& q = w_.question_;
    // The index file that moves with a .sub is named on both sides.
    q.label1 = index.empty() ? plan.from : plan.from + u" и " + std::u16string(index);
    q.label3 = index.empty() ? core::question(plan) : plan.to + u" и " + plan.indexto + u" ?";
    if (!w_.prompter_.ask(q))
        return Answer::no;
    // "ДА для всех" counts in a run alone: the question of one pair hides it.
    return inrun && q.checkboxticked ? Answer::all : Answer::yes;
}

int Window::entryof(std::u16string_view text) const {
    const auto at = std::find(box_.entries.begin(), box_.entries.end(), text);
    return at == box_.entries.end() ? -1 : static_cast<int>(at - box_.entries.begin());
}

void Window::folderedited(std::u16string text, bool typedatend) {
    if (running())
        return;
    settle();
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
    if (running())
        return;
    settle();
    if (entry < 0 || static_cast<std::size_t>(entry) >= box_.entries.size())
        return;
    box_.selected = entry;
    box_.text = box_.entries[static_cast<std::size_t>(entry)];
    trychangedir();
}

void Window::trychangedir() {
    if (running())
        return;
    settle();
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
    if (!takecommand())
        return;
    const std::optional<std::u16string> chosen = prompter_.pickfolder();
    if (!chosen || chosen->empty())
        return;
    changefolder(*chosen);
}

void Window::changefolder(std::u16string_view chosen) {
    if (running())
        return;
    settle();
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
    if (running() || paths.empty() || paths.front().empty())
        return;
    settle();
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

}  // namespace app
