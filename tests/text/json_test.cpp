// JSON as the journal and velmora-cli's --json write it: strings that keep
// their exact code units, and nesting with the program's separators.
#include "text/json.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace {

TEST(TextJson, StringsKeepTheirCodeUnits) {
    // A \x escape in a C++ literal takes every hex digit that follows it, so text placed after one
    // must begin with some other character, as the full stop does after \xd83d.
    const struct {
        std::u16string text;
        std::u16string json;
        const char* what;
    } cases[] = {
        {u"", u"\"\"", "empty"},
        {u"a/b c", u"\"a/b c\"", "a slash and a space as they are"},
        {u"\"q\" \\", u"\"\\\"q\\\" \\\\\"", "quotes and backslashes"},
        {u"\t\n", u"\"\\t\\n\"", "tab and line end by their short escapes"},
        {u"\r\b\f\x1b\x01\x1f", u"\"\\u000d\\u0008\\u000c\\u001b\\u0001\\u001f\"", "other C0 controls in hex"},
        {u"\x7f\x80\x85\x9f\xa0", u"\"\\u007f\\u0080\\u0085\\u009f\xa0\"", "DEL and C1 escaped, no-break space not"},
        {u"Амели \u202e", u"\"Амели \u202e\"", "Cyrillic and a bidi override as they are"},
        {u"\U0001F600", u"\"\U0001F600\"", "a surrogate pair as it is"},
        {u"bad\xdcff", u"\"bad\\udcff\"", "a lone low surrogate"},
        {u"\xd83d.", u"\"\\ud83d.\"", "a high surrogate without its low one"},
        {u"\xd83d", u"\"\\ud83d\"", "a high surrogate at the very end"},
        {u"\xde00\xd83d", u"\"\\ude00\\ud83d\"", "a pair the wrong way round"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(text::jsonstring(c.text), c.json);
    }
}

TEST(TextJson, NestingAndSeparators) {
    using W = text::JsonWriter;
    // Lambdas without captures convert to this plain function pointer, so each one gets its writer
    // as an argument.
    const struct {
        void (*build)(W&);
        std::u16string json;
        const char* what;
    } cases[] = {
        {[](W& w) { w.object().end(); }, u"{}", "an empty object"},
        {[](W& w) { w.array().end(); }, u"[]", "an empty array"},
        {[](W& w) { w.object().key(u"a").value(u"1").key(u"b\"").value(u"2").end(); }, u"{\"a\": \"1\", \"b\\\"\": \"2\"}",
         "members and an escaped key"},
        {[](W& w) { w.array().values(std::vector<std::u16string>{u"x", u"y", u"z"}).end(); }, u"[\"x\", \"y\", \"z\"]", "an array of strings"},
        {[](W& w) {
             // An empty vector adds nothing, not even a separator, so the list stays []. Of the
             // two closing end calls, the first closes "sub" and the second the outer object.
             w.object().key(u"list").array().values(std::vector<std::u16string>{}).end().key(u"none").null().key(u"sub").object().key(u"k").value(
                 u"v").end().end();
         },
         u"{\"list\": [], \"none\": null, \"sub\": {\"k\": \"v\"}}", "containers as members"},
        {[](W& w) { w.array().object().key(u"a").null().end().object().end().array().end().end(); },
         u"[{\"a\": null}, {}, []]", "containers as elements"},
        {[](W& w) {
             // The extremes must keep all their digits. Passed through a double,
             // 9223372036854775807 would round to 9223372036854775808.
             w.array()
                 .value(std::int64_t{0})
                 .value(std::int64_t{-7})
                 .value(std::int64_t{1234567890123})
                 .value(std::numeric_limits<std::int64_t>::min())
                 .value(std::numeric_limits<std::int64_t>::max())
                 .end();
         },
         u"[0, -7, 1234567890123, -9223372036854775808, 9223372036854775807]", "numbers"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A new writer for each case, so that no text or open container carries over from the one
        // before.
        W w;
        c.build(w);
        EXPECT_EQ(w.text(), c.json);
    }
}

}  // namespace
