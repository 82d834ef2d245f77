#include "startfolder.h"

#include "history.h"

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

FolderBox startfolder(std::u16string_view arg, std::u16string_view exedir,
                      platform::RecordFile& historyfile) {
    // The start folder passes through the same 8-bit slot as the history.
    std::u16string currentfolder;
    bool fromarg = false;
    if (!arg.empty() && platform::setcurdir(arg) == platform::success) {
        currentfolder = ansislot(arg);
        fromarg = true;
    }
    historyfile.bind(historypath(exedir));

    FolderBox box;
    if (fromarg) {
        addtohistory(historyfile, currentfolder);
        return box;
    }
    if (!loadhistory(historyfile, box.list)) {
        box.text = exedir;
    } else if (!box.list.empty()) {
        box.text = box.list.front();
    }
    currentfolder = ansislot(box.text);
    if (currentfolder != exedir)
        platform::setcurdir(currentfolder);  // a folder that is gone leaves us where we are
    return box;
}

}  // namespace core
