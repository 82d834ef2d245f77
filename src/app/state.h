// The main window's working state, as plain values every front end shows.
#pragma once

#include "core/filenames.h"
#include "platform/errors.h"

#include <cstddef>
#include <string>
#include <vector>

namespace app {

enum class Side { films, subtitles };

// One of the two pair lists: its entries and the selected one, which is -1
// only while the list is empty. The entries are views into the text the
// listing wrote, which the list keeps alive.
struct PairList {
    core::FileNames items;
    int selected = -1;
    // With --keep-language, the subtitle list's entries are groups: each
    // entry's files, one list per entry. Empty otherwise.
    std::vector<std::vector<std::u16string>> groups;
};

// The files of entry k: its group's, or the entry's own name.
std::vector<std::u16string> filesof(const PairList& list, std::size_t k);

// The confirmation dialog: one for the program's life, so it keeps its
// captions and the check box between questions.
struct Question {
    std::u16string label1 = u"Label1";  // the file to rename, and the index file that follows it
    std::u16string label3 = u"Label3";  // their new names followed by " ?"
    bool checkboxvisible = true;        // "ДА для всех"
    bool checkboxticked = false;
};

// The folder box: its text and its drop-down list of remembered folders.
struct FolderBox {
    std::u16string text;
    std::vector<std::u16string> entries;
    int selected = -1;
};

// Who asked for a refresh: only the window's own show runs the start step.
enum class Sender { form, button3, button4, combobox };

// A rename that did not happen, and why.
struct RenameFailure {
    std::u16string name;     // the file that kept its name
    std::u16string newname;  // the name it was to take
    platform::errcode code = platform::success;
    platform::errorkind kind = platform::errorkind::other;
};

}  // namespace app
