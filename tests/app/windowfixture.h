// A window on a real folder of its own ("films" in a temporary folder, the
// program's folder beside it), with a recording view: the fixture the
// command tests share.
#pragma once

#include "recordingview.h"
#include "testsupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

class WindowFixture : public ::testing::Test {
protected:
    using Names = std::vector<std::u16string>;

    void SetUp() override {
        std::filesystem::create_directory("exe");
        std::filesystem::create_directory("films");
        std::filesystem::current_path("films");
    }
    // The window shown on a folder holding these files.
    app::Window& open(const Names& files) {
        testsupport::touch(files);
        window_.setstart(u"", dir_.u16() + u"/exe/");
        window_.readdir(app::Sender::button4);
        return window_;
    }
    static Names onDisk() {
        Names names;
        for (const auto& e : std::filesystem::directory_iterator("."))
            names.push_back(e.path().filename().u16string());
        std::sort(names.begin(), names.end());
        return names;
    }
    // The view shows exactly the commands' state.
    void expectShown() const {
        EXPECT_EQ(view_.films, window_.films().items);
        EXPECT_EQ(view_.subtitles, window_.subtitles().items);
        EXPECT_EQ(view_.filmselected, window_.films().selected);
        EXPECT_EQ(view_.subtitleselected, window_.subtitles().selected);
    }

    testsupport::TempFolder dir_;
    RecordingView view_;
    app::Window window_{view_};
    bool attached_ = (view_.attach(window_), true);
};
