// JSON on one line, as the program writes it for the journal and for
// velmora-cli's --json: ", " between members, ": " after a key. Strings
// keep exactly their code units: what a reader could take for something
// else (a control, DEL, a C1 control, a surrogate without its pair) goes
// as its \u escape.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace text {

// A JSON string of exactly these code units.
std::u16string jsonstring(std::u16string_view text);
// The same string added to the end of `out`, in UTF-16 or straight as UTF-8,
// with nothing made in between: the journal writes thousands of them.
void appendjson(std::u16string& out, std::u16string_view text);
void appendjsonutf8(std::string& out, std::u16string_view text);

// Objects and arrays built member by member; a key goes before each value
// of an object.
class JsonWriter {
public:
    JsonWriter& object();
    JsonWriter& array();
    // Closes the object or array opened last.
    JsonWriter& end();
    JsonWriter& key(std::u16string_view name);
    JsonWriter& value(std::u16string_view text);
    JsonWriter& value(std::int64_t number);
    JsonWriter& null();
    // A value for each of the strings.
    template <class Texts>
    JsonWriter& values(const Texts& texts) {
        for (const auto& t : texts)
            value(std::u16string_view(t));
        return *this;
    }

    const std::u16string& text() const { return out_; }

private:
    // The separator a new member needs, and what closes each open level.
    void member();
    void open(char16_t bracket, char16_t closing);

    std::u16string out_;
    std::u16string closing_;  // one bracket a level, innermost last
    bool first_ = true;       // nothing yet in the innermost level
    bool afterkey_ = false;
};

}  // namespace text
