// A view of the window's commands that remembers what they showed and
// answers their questions as the test says; as a recorder of the window's
// session (attach()) it hears each rename.
#pragma once

#include "app/view.h"
#include "app/window.h"

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

struct RecordingView : app::View, app::Recorder {
    // What the lists show, kept up to date from the calls alone.
    std::vector<std::u16string> films, subtitles;
    int filmselected = -1, subtitleselected = -1;
    std::u16string label, foldertextshown;
    std::vector<std::u16string> folderlist;
    struct Completed {
        int entry;
        std::u16string text;
        std::size_t selstart;
    };
    std::vector<Completed> completions;

    std::vector<app::Question> questions;  // as each was shown
    std::deque<bool> answers;              // in turn; once they run out, yes
    std::function<void(app::Question&)> whileopen;  // the user in the open dialog
    std::vector<std::u16string> errors;
    std::vector<std::u16string> captions;  // the window's caption, as each change was shown
    std::vector<app::RenameFailure> failures;
    std::optional<std::u16string> picked;  // what the picker returns
    int picks = 0;
    std::vector<std::u16string> renames;   // "from>to"
    std::vector<std::u16string> confirms;  // the yes-or-no questions, answered from `answers` too
    std::vector<std::pair<std::size_t, std::size_t>> progresses;  // (done, total) as each was reported
    std::vector<app::PlanShown> plans;  // the plan window, as each was shown
    bool startplan = false;             // the user starts the run from it
    std::function<void()> whileplan;    // meanwhile, with the plan window open
    // The user during a run, after each step: false stops it. Unset, it goes on.
    std::function<bool(std::size_t done, std::size_t total)> whilerunning;

    // The user's click in a list: the view shows it, the commands hear it.
    void select(app::Window& w, app::Side side, int index) {
        w.select(side, index);
        (side == app::Side::films ? filmselected : subtitleselected) =
            side == app::Side::films ? w.films().selected : w.subtitles().selected;
    }

    void listsfilled(const app::PairList& f, const app::PairList& s) override {
        films = f.items;
        subtitles = s.items;
        filmselected = f.selected;
        subtitleselected = s.selected;
    }
    void entriesremoved(app::Side side, std::size_t first, std::size_t count, int selected) override {
        auto& list = side == app::Side::films ? films : subtitles;
        list.erase(list.begin() + static_cast<long>(first), list.begin() + static_cast<long>(first + count));
        (side == app::Side::films ? filmselected : subtitleselected) = selected;
    }
    void entrymoved(app::Side side, std::size_t from, std::size_t to, int selected) override {
        auto& list = side == app::Side::films ? films : subtitles;
        const std::u16string name = list[from];
        list.erase(list.begin() + static_cast<long>(from));
        list.insert(list.begin() + static_cast<long>(to), name);
        (side == app::Side::films ? filmselected : subtitleselected) = selected;
    }
    bool showplan(const app::PlanShown& plan) override {
        plans.push_back(plan);
        if (whileplan)
            whileplan();
        return startplan;
    }
    void folderlabel(std::u16string_view caption) override { label = caption; }
    void caption(std::u16string_view text) override { captions.emplace_back(text); }
    void foldertext(std::u16string_view text) override { foldertextshown = text; }
    void folderentries(const std::vector<std::u16string>& entries) override { folderlist = entries; }
    void folderentryadded(std::u16string_view entry) override { folderlist.emplace_back(entry); }
    void foldercompleted(int entry, std::u16string_view text, std::size_t selstart) override {
        completions.push_back({entry, std::u16string(text), selstart});
        foldertextshown = text;
    }
    bool ask(app::Question& q) override {
        questions.push_back(q);
        if (whileopen)
            whileopen(q);
        if (answers.empty())
            return true;
        const bool a = answers.front();
        answers.pop_front();
        return a;
    }
    bool confirm(std::u16string_view text) override {
        confirms.emplace_back(text);
        if (answers.empty())
            return true;
        const bool a = answers.front();
        answers.pop_front();
        return a;
    }
    void error(std::u16string_view text, const app::RenameFailure& f) override {
        errors.emplace_back(text);
        failures.push_back(f);
    }
    std::optional<std::u16string> pickfolder() override {
        ++picks;
        return picked;
    }
    bool renamed(const app::DoneRename& r) override {
        renames.push_back(r.from + u">" + r.to);
        return true;
    }
    // The view of `w`, told of its renames too.
    app::Window& attach(app::Window& w) {
        w.session().record(*this);
        return w;
    }
    bool progress(std::size_t done, std::size_t total) override {
        progresses.emplace_back(done, total);
        return !whilerunning || whilerunning(done, total);
    }
};
