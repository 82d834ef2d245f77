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

// A line written field by field at the end of `out`, as UTF-8 straight
// from the names, with no string made in between: a run writes its lines
// by the thousand. end() closes it with its line end.
class LineWriter {
public:
    explicit LineWriter(std::string& out) : out_(out) { out_.push_back('{'); }
    // A line that begins with the fields of `head`, the start of a line an
    // earlier LineWriter wrote: a batch's lines share their first fields.
    LineWriter(std::string& out, std::string_view head) : out_(out), first_(head.size() <= 1) { out_ += head; }
    LineWriter& field(std::u16string_view key, std::u16string_view value);
    // The identity as idtext writes it.
    LineWriter& field(std::u16string_view key, const platform::FileId& id);
    // A rename's fields after its head: "old", "new" and, when known,
    // "file", as field() writes them; names that need no escape (nearly
    // all) in one piece.
    LineWriter& rename(std::u16string_view from, std::u16string_view to, const platform::FileId& id);
    void end() { out_ += "}\n"; }

private:
    void name(std::u16string_view key);
    std::string& out_;
    bool first_ = true;
};

enum class LineRead { ok, torn, damaged };

// One line's fields, without its line end; a line cut short is torn, not
// damaged. `why` says what is wrong with a damaged one.
LineRead parseline(std::string_view raw, JournalFields& fields, std::u16string& why);

// A file's identity as the journal writes it, "volume:file" or
// "volume:file:birth" in hex, and read back.
std::u16string idtext(const platform::FileId& id);
bool parseid(std::u16string_view text, platform::FileId& id);

}  // namespace app
