// A long run as a window shows it: the caption during and after it, and the
// user's Escape and close box heard while it handles its events, on a real
// folder.
#include "app/longrun.h"

#include "windowfixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace {

// The window's side: what it was told to show, and the user acting while it
// handles its events.
struct ShownRun : app::RunWindow {
    std::vector<std::u16string> captions;
    int closes = 0;
    bool runningatclose = false;
    std::function<void()> user;  // at each turn of the events
    const app::Window* window = nullptr;

    void showprogress(std::u16string_view caption, std::size_t, std::size_t) override {
        captions.emplace_back(caption);
    }
    void handleevents() override {
        if (user)
            user();
    }
    void showended(std::u16string_view caption) override { captions.emplace_back(caption); }
    void enablecontrol(std::u16string_view name, bool enabled) override {
        greyed[std::u16string(name)] = !enabled;
    }
    // The controls each told about, and whether it is greyed now.
    std::map<std::u16string, bool> greyed;
    std::vector<std::u16string> greyednow() const {
        std::vector<std::u16string> names;
        for (const auto& [name, grey] : greyed)
            if (grey)
                names.push_back(name);
        return names;
    }
    void closewindow() override {
        ++closes;
        runningatclose = window->running();
    }
};

class LongRuns : public WindowFixture {
protected:
    LongRuns() {
        shown_.window = &window_;
        view_.whilerunning = [this](std::size_t done, std::size_t total) { return run_.progress(done, total); };
        // "ДА для всех" ticked in the first question: the rest goes unasked.
        view_.whileopen = [](app::Question& q) { q.checkboxticked = true; };
    }

    ShownRun shown_;
    app::LongRun run_{window_, shown_};
};

const std::vector<std::u16string> threepairs{u"a.avi", u"b.avi", u"c.avi", u"1.srt", u"2.srt", u"3.srt"};

TEST_F(LongRuns, EscapeOrTheCloseBoxStopsAfterThePairInHand) {
    struct Case {
        const char* what;
        bool closebox;  // else Escape
        int closes;
    } cases[] = {
        {"Escape", false, 0},
        // The close waits for the run's end, then comes once.
        {"the close box", true, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WindowOnFolder at;
        app::Window& w = at.window;
        RecordingView& view = at.view;
        ShownRun shown;
        shown.window = &w;
        app::LongRun run(w, shown);
        view.whilerunning = [&](std::size_t done, std::size_t total) { return run.progress(done, total); };
        view.whileopen = [](app::Question& q) { q.checkboxticked = true; };
        bool held = false;
        shown.user = [&] {
            if (c.closebox)
                held = run.holdsclose();
            else
                run.stop();
        };
        at.open(threepairs);

        run.run(&app::Window::batchrename);
        EXPECT_EQ(held, c.closebox);
        EXPECT_EQ(view.renames, (std::vector<std::u16string>{u"1.srt>a.srt"}));
        EXPECT_EQ(w.films().items, (std::vector<std::u16string>{u"b.avi", u"c.avi"}));
        // The caption shows the first step, and after it how the run ended.
        EXPECT_EQ(shown.captions, (std::vector<std::u16string>{u"Велмора — 1 из 3", u"Велмора — остановлено: 1 из 3"}));
        EXPECT_EQ(shown.closes, c.closes);
        EXPECT_FALSE(shown.runningatclose);
    }
}

TEST_F(LongRuns, WhatTheUserAskedEndsWithItsRun) {
    open(threepairs);
    EXPECT_FALSE(run_.holdsclose()) << "no run: the window closes at once";
    shown_.user = [this] {
        run_.stop();
        EXPECT_TRUE(run_.holdsclose());
    };
    run_.run(&app::Window::batchrename);
    ASSERT_EQ(view_.renames.size(), 1u);
    EXPECT_EQ(shown_.closes, 1);
    // The next run goes through: neither the stop nor the close stays.
    shown_.user = nullptr;
    run_.run(&app::Window::batchrename);
    EXPECT_EQ(view_.renames.size(), 3u);
    EXPECT_EQ(shown_.closes, 1);
}

// The commands, the direction and the folder box are greyed while the run
// shows its progress, and come back when it ends; the lists stay, and a run
// that asks at each pair greys nothing.
TEST_F(LongRuns, TheControlsThatDoNothingAreGreyedForTheRun) {
    const std::vector<std::u16string> held{u"Button1",      u"Button2",      u"Button3",  u"Button4",
                                           u"ComboBox1",    u"RadioButton1", u"RadioButton2"};
    open(threepairs);
    std::vector<std::vector<std::u16string>> during;
    shown_.user = [&] { during.push_back(shown_.greyednow()); };
    run_.run(&app::Window::batchrename);
    ASSERT_EQ(view_.renames.size(), 3u);
    ASSERT_FALSE(during.empty());
    for (const auto& names : during)
        EXPECT_EQ(names, held);
    EXPECT_TRUE(shown_.greyednow().empty());
    EXPECT_EQ(shown_.greyed.size(), held.size());

    // The undo's run too.
    during.clear();
    run_.run(&app::Window::undo);
    ASSERT_FALSE(during.empty());
    EXPECT_EQ(during.front(), held);
    EXPECT_TRUE(shown_.greyednow().empty());

    // Each pair asked: no run to show, nothing greyed.
    shown_.greyed.clear();
    view_.whileopen = nullptr;
    const std::size_t asked = view_.questions.size();
    run_.run(&app::Window::batchrename);
    EXPECT_EQ(view_.questions.size(), asked + 3);
    EXPECT_TRUE(shown_.greyed.empty());
}

TEST_F(LongRuns, NoRunStartsWhileOneGoesOn) {
    open(threepairs);
    shown_.user = [this] { run_.run(&app::Window::undo); };
    run_.run(&app::Window::batchrename);
    EXPECT_EQ(view_.renames.size(), 3u);
    EXPECT_TRUE(view_.confirms.empty()) << "the undo was never asked";
    EXPECT_EQ(window_.undolist().size(), 1u);
    // The caption told the end once, for the one run.
    EXPECT_EQ(shown_.captions.back(), u"Велмора — переименовано 3 из 3");
    EXPECT_EQ(std::count(shown_.captions.begin(), shown_.captions.end(), u"Велмора — переименовано 3 из 3"), 1);
}

}  // namespace
