// One line of the journal (journal.h says what the lines are): a flat JSON
// object of strings, written as UTF-8, and read back from it.
#pragma once

#include "platform/files.h"

#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace app {

using JournalFields = std::vector<std::pair<std::u16string, std::u16string>>;

// The line of these fields in this order, with its line end.
std::string journalline(std::initializer_list<std::pair<std::u16string_view, std::u16string_view>> fields);

enum class LineRead { ok, torn, damaged };

// One line's fields, without its line end; a line cut short is torn, not
// damaged. `why` says what is wrong with a damaged one.
LineRead parseline(std::string_view raw, JournalFields& fields, std::u16string& why);

// A file's identity as the journal writes it, "volume:file" or
// "volume:file:birth" in hex, and read back.
std::u16string idtext(const platform::FileId& id);
bool parseid(std::u16string_view text, platform::FileId& id);

}  // namespace app
