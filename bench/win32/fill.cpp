// How long the Win32 window takes to fill its lists from a folder, against
// the bare listing of the same folder in the same run. Prints both and their
// ratio; the best of several rounds counts.
#include "win32/dialogs.h"
#include "win32/form1.h"
#include "win32/form2.h"

#include "core/listing.h"
#include "platform/files.h"
#include "platform/process.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>

namespace {

double seconds(auto&& what) {
    const auto t0 = std::chrono::steady_clock::now();
    what();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

struct NoDialogs : win32::Dialogs {
    int confirm(win32::TForm2&, HWND) override { return 2; }
    int confirmundo(win32::UndoQuestion&, HWND) override { return 2; }
    int showplan(win32::PlanWindow&, HWND) override { return 2; }
    void error(HWND, std::u16string_view) override {}
    std::optional<std::u16string> pickfolder(HWND) override { return std::nullopt; }
};

}  // namespace

int main() {
    const std::u16string folder = platform::firstarg();
    if (folder.empty() || platform::setcurdir(folder) != platform::success) {
        std::fputs("usage: bench_win32fill FOLDER\n", stderr);
        return 2;
    }
    constexpr int rounds = 5;
    double bare = 1e9, window = 1e9;
    std::size_t entries = 0;
    for (int k = 0; k < rounds; ++k)
        bare = std::min(bare, seconds([&] {
            const core::FolderLists lists = core::readfolder({});
            entries = lists.films.size() + lists.subtitles.size();
        }));

    NoDialogs dialogs;
    win32::TForm2 form2;
    win32::TForm1 form1(form2, dialogs);
    form1.setstart(folder, u"");
    form1.show();  // the start step and the first fill
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE))
        DispatchMessageW(&msg);
    for (int k = 0; k < rounds; ++k)
        window = std::min(window, seconds([&] {
            // "Перечитать": the listing and both lists filled anew, drawn once.
            form1.readdir(form1.control(win32::TForm1::Button4));
            UpdateWindow(form1.hwnd());
        }));
    std::printf("entries in the lists: %zu\nbare listing: %.3f s\nlisting into the window: %.3f s\nratio: %.2f\n",
                entries, bare, window, window / bare);
    return 0;
}
