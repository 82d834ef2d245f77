#include "core/startfolder.h"

#include "core/history.h"
#include "platform/files.h"
#include "platform/process.h"

namespace core {

std::u16string exefolder() {
    std::u16string path = platform::exepath();
    const auto sep = path.rfind(platform::pathseparator());
    path.resize(sep == std::u16string::npos ? 0 : sep + 1);
    if (path.empty() || path.back() != platform::pathseparator())
        path.push_back(platform::pathseparator());
    return path;
}

std::u16string historypath(std::u16string_view exedir, HistoryPlace place) {
    const char16_t sep = platform::pathseparator();
    std::u16string path(exedir);
    if (place == HistoryPlace::besideprogram && platform::folderwritable(path)) {
        if (!path.empty() && path.back() != sep && path.back() != u'/')  // '/' serves on both systems
            path.push_back(sep);
        return path + std::u16string(historyname);
    }
    path = platform::configfolder();
    if (path.empty())
        return path;
    return path + sep + u"velmora" + sep + std::u16string(historyname);
}

namespace {

// The same text but for a trailing separator ("C:\Films\" and "C:\Films")
// and the spelling of the separators ('/' serves on both systems).
bool samefolder(std::u16string_view a, std::u16string_view b) {
    const char16_t sep = platform::pathseparator();
    auto norm = [sep](std::u16string_view s) {
        std::u16string out(s);
        for (char16_t& c : out)
            if (c == u'/')
                c = sep;
        while (out.size() > 1 && out.back() == sep && out[out.size() - 2] != u':')
            out.pop_back();
        return out;
    };
    return !a.empty() && norm(a) == norm(b);
}

}  // namespace

StartBox startfolder(std::u16string_view arg, std::u16string_view exedir, HistoryPlace place,
                     platform::RecordFile& historyfile) {
    // The start folder passes through the same 8-bit slot as the history.
    std::u16string currentfolder;
    bool fromarg = false;
    if (!arg.empty() && platform::setcurdir(arg) == platform::success) {
        currentfolder = ansislot(arg);
        fromarg = true;
    }
    historyfile.bind(historypath(exedir, place));

    StartBox box;
    if (fromarg) {
        addtohistory(historyfile, currentfolder);
        box.text = platform::getcurdir();
        return box;
    }
    if (!loadhistory(historyfile, box.list)) {
        box.text = exedir;
    } else if (!box.list.empty()) {
        box.text = box.list.front();
    }
    currentfolder = ansislot(box.text);
    bool entered = false;
    if (currentfolder != exedir)  // a folder that is gone leaves us where we are
        entered = !currentfolder.empty() && platform::setcurdir(currentfolder) == platform::success;
    // The box names the folder that is listed: where the text was not
    // entered, the folder the program stayed in.
    if (!entered) {
        std::u16string here = platform::getcurdir();
        if (!samefolder(box.text, here))
            box.text = std::move(here);
    }
    return box;
}

}  // namespace core
