// velmora-cli's standard streams.
#pragma once

#include "platform/console.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace cli {

// One of the standard streams. On a terminal every control character is
// shown escaped, so that neither a file name nor anything else that goes out
// can steer the terminal: the program's own text keeps its line ends and
// tabs, a name (or a message holding one) is escaped whole.
class Output {
public:
    explicit Output(platform::stream s) : s_(s), terminal_(platform::isterminal(s)) {}

    Output& operator<<(std::u16string_view text) {
        if (terminal_)
            platform::writetext(s_, visible(text, true));
        else
            platform::writetext(s_, text);
        return *this;
    }
    Output& operator<<(std::string_view ascii) { return *this << std::u16string(ascii.begin(), ascii.end()); }
    bool terminal() const { return terminal_; }
    // A name, as it is or escaped on a terminal.
    Output& name(std::u16string_view text) {
        if (terminal_)
            platform::writetext(s_, visible(text, false));
        else
            platform::writetext(s_, text);
        return *this;
    }
    // Two names with the program's own text after each, in one write
    // where nothing is escaped: a run prints such a line a rename.
    Output& names(std::u16string_view first, std::u16string_view between, std::u16string_view second,
                  std::u16string_view after) {
        if (terminal_) {
            name(first) << between;
            return name(second) << after;
        }
        line_.assign(first).append(between).append(second).append(after);
        platform::writetext(s_, line_);
        return *this;
    }
    void flush() { platform::flush(s_); }
    // The program's own terminal control (the progress line's carriage
    // returns), which holds no name and goes out as it is.
    Output& control(std::u16string_view text) {
        platform::writetext(s_, text);
        return *this;
    }

    // app::shown: every control, a code unit that is no character (a byte
    // of a name that was not UTF-8, a lone surrogate) and the bidirectional
    // marks, embeddings, overrides and isolates, as visible escapes; with
    // `layout` line ends and tabs stay.
    static std::u16string visible(std::u16string_view text, bool layout = false);
    // The columns a text takes on a terminal: two for a wide (East Asian)
    // character, none for a combining mark, one for the rest.
    static std::size_t columns(std::u16string_view text);

private:
    platform::stream s_;
    bool terminal_;
    std::u16string line_;  // names() writes from here
};

// Text for one stream gathered into one buffer and written a block at a
// time, and the rest when it ends: a long list goes out in a few writes,
// not several a row (stderr, where rename-all's plan goes, buffers
// nothing). Escaped on a terminal as Output's own text and names are.
class Batch {
public:
    explicit Batch(Output& to) : to_(to) {}
    Batch(const Batch&) = delete;
    Batch& operator=(const Batch&) = delete;
    ~Batch() { flush(); }

    Batch& operator<<(std::u16string_view own) {
        if (to_.terminal())
            block_ += Output::visible(own, true);
        else
            block_ += own;
        return spill();
    }
    Batch& name(std::u16string_view text) {
        if (to_.terminal())
            block_ += Output::visible(text);
        else
            block_ += text;
        return spill();
    }
    void flush() {
        if (!block_.empty())
            to_.control(block_);
        block_.clear();
    }

private:
    static constexpr std::size_t blocksize = std::size_t{1} << 15;
    Batch& spill() {
        if (block_.size() >= blocksize)
            flush();
        return *this;
    }

    Output& to_;
    std::u16string block_;
};

}  // namespace cli
