// A window on a real folder of its own ("films" in a temporary folder, the
// program's folder beside it), with a recording view: what the command tests
// share, one a test in its fixture and one a case in a table of cases.
#pragma once

#include "recordingview.h"
#include "testsupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

// "films" is the current folder while it lasts; the view hears the window's
// renames too.
struct WindowOnFolder {
    using Names = std::vector<std::u16string>;

    WindowOnFolder() {
        std::filesystem::create_directory("exe");
        std::filesystem::create_directory("films");
        std::filesystem::current_path("films");
        view.attach(window);
    }
    WindowOnFolder(const WindowOnFolder&) = delete;
    WindowOnFolder& operator=(const WindowOnFolder&) = delete;

    // The window started and listing the folder as it is now.
    app::Window& open() {
        window.setstart(u"", exedir());
        window.readdir(app::Sender::button4);
        return window;
    }
    // The same, the folder holding these files first.
    app::Window& open(const Names& files) {
        testsupport::touch(files);
        return open();
    }
    std::u16string exedir() const { return folder.u16() + u"/exe/"; }
    std::filesystem::path films() const { return folder.path() / "films"; }
    // The view shows exactly the commands' state.
    void expectshown() const {
        EXPECT_EQ(view.films, window.films().items);
        EXPECT_EQ(view.subtitles, window.subtitles().items);
        EXPECT_EQ(view.filmselected, window.films().selected);
        EXPECT_EQ(view.subtitleselected, window.subtitles().selected);
    }

    testsupport::TempFolder folder;
    RecordingView view;
    app::Window window{view};
};

class WindowFixture : public ::testing::Test {
protected:
    using Names = std::vector<std::u16string>;

    // The window shown on a folder holding these files.
    app::Window& open(const Names& files) { return at_.open(files); }
    static Names onDisk() {
        Names names;
        for (const auto& e : std::filesystem::directory_iterator("."))
            names.push_back(e.path().filename().u16string());
        std::sort(names.begin(), names.end());
        return names;
    }
    void expectShown() const { at_.expectshown(); }

    WindowOnFolder at_;
    testsupport::TempFolder& dir_ = at_.folder;
    RecordingView& view_ = at_.view;
    app::Window& window_ = at_.window;
};
