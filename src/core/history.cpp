#include "core/history.h"

#include "core/names.h"
#include "platform/files.h"
#include "platform/text.h"

#include <array>

namespace core {

namespace {

using Record = std::array<unsigned char, recordsize>;

// Reads the stored paths, first to last, as the code page gives them back;
// false when the file does not open.
template <typename Each>
bool readrecords(platform::RecordFile& file, Each each) {
    if (file.openexisting() != platform::success)
        return false;
    Record rec;
    while (!file.eof(recordsize)) {
        if (file.read(rec.data(), rec.size()) != platform::success)
            break;
        const std::string_view bytes(reinterpret_cast<const char*>(rec.data()) + 1, rec[0]);
        each(platform::fromansi(bytes));
    }
    file.close();
    return true;
}

Record torecord(std::u16string_view path) {
    const std::string bytes = platform::toansi(path, maxpathbytes);
    Record rec{};
    rec[0] = static_cast<unsigned char>(bytes.size());
    std::copy(bytes.begin(), bytes.end(), rec.begin() + 1);
    return rec;
}

}  // namespace

std::u16string ansislot(std::u16string_view text) {
    return platform::fromansi(platform::toansi(text, maxpathbytes));
}

bool loadhistory(platform::RecordFile& historyfile, std::vector<std::u16string>& folders) {
    return readrecords(historyfile, [&](std::u16string&& path) {
        if (platform::findpath(path, platform::masknormal))
            folders.push_back(std::move(path));
    });
}

void addtohistory(platform::RecordFile& historyfile, std::u16string_view folder) {
    // Another copy adding at the same time would otherwise read the old
    // records and write its own list over this one's addition. A hold that
    // cannot be had soon leaves the history as it is.
    // A history in the user's config folder comes with its folder, made
    // before the hold, which needs the file's place.
    const std::u16string& path = historyfile.path();
    const auto sep = path.rfind(platform::pathseparator());
    if (sep != std::u16string::npos && sep > 0)
        platform::makefolders(std::u16string_view(path).substr(0, sep));
    platform::FileLock lock;
    if (lock.acquire(historyfile.path(), historylockwait) != platform::success)
        return;

    listptr list = nullptr;
    const bool read =
        readrecords(historyfile, [&](std::u16string&& path) { additem(list, std::move(path)); });
    // A history that is there but could not be read is not replaced by one
    // of a single folder.
    if (!read && platform::findpath(historyfile.path(), platform::maskall))
        return;

    // Compared in the stored form: a path the code page cannot hold exactly
    // would otherwise never equal its record and be added on every pick.
    const std::u16string stored = ansislot(folder);
    bool known = false;
    for (listptr p = list; p && !known; p = p->Next)
        known = p->item == stored;

    if (!known) {
        additem(list, stored);
        if (historyfile.create() == platform::success) {
            for (listptr p = list; p; p = p->Next) {
                const Record rec = torecord(p->item);
                if (historyfile.write(rec.data(), rec.size()) != platform::success)
                    break;
            }
            historyfile.close();
        }
    }
    clearlist(list);
}

}  // namespace core
