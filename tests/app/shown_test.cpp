// Names as the windows and velmora-cli show them.
#include "app/failreason.h"
#include "app/shown.h"
#include "app/undo.h"

#include <gtest/gtest.h>

namespace {

// Each row holds a raw name, its form with every mark, and its form when the layout is kept. The
// two forms differ only in the row with \n and \t, which the second leaves as they are while still
// marking \r.
TEST(Shown, EveryCharacterThatChangesTheTextAroundItIsAMark) {
    const struct {
        std::u16string name, shown, layout;
    } cases[] = {
        {u"Film.srt", u"Film.srt", u"Film.srt"},
        {u"Амели ß 日本.srt", u"Амели ß 日本.srt", u"Амели ß 日本.srt"},
        {u"\U0001F600.srt", u"\U0001F600.srt", u"\U0001F600.srt"},  // a pair is a character
        {u"x\u202Etrs.exe", u"x\\u202etrs.exe", u"x\\u202etrs.exe"},
        {u"\u202A\u202B\u202C\u202D", u"\\u202a\\u202b\\u202c\\u202d", u"\\u202a\\u202b\\u202c\\u202d"},
        {u"\u2066a\u2067b\u2068c\u2069", u"\\u2066a\\u2067b\\u2068c\\u2069", u"\\u2066a\\u2067b\\u2068c\\u2069"},
        {u"\u200E\u200F\u061C", u"\\u200e\\u200f\\u061c", u"\\u200e\\u200f\\u061c"},
        {u"a\nb\tc\rd", u"a\\nb\\tc\\rd", u"a\nb\tc\\rd"},
        {u"\x1B[31m\x07\x7F", u"\\e[31m\\x07\\x7f", u"\\e[31m\\x07\\x7f"},
        {u"\u0085\u009B", u"\\u0085\\u009b", u"\\u0085\\u009b"},
        {u"a\u2028b\u2029c", u"a\\u2028b\\u2029c", u"a\\u2028b\\u2029c"},
        {std::u16string(u"bad") + char16_t(0xDCFF) + u".srt", u"bad\\udcff.srt", u"bad\\udcff.srt"},
        {std::u16string(1, char16_t(0xD83D)), u"\\ud83d", u"\\ud83d"},  // a lone high surrogate at the end
        {u"<b>red</b> & \\u202e", u"<b>red</b> & \\u202e", u"<b>red</b> & \\u202e"},  // nothing else is touched
    };
    for (const auto& c : cases) {
        // Narrowing each unit to char garbles the non-ASCII rows, which matters only for the
        // trace's label.
        SCOPED_TRACE(std::string(c.shown.begin(), c.shown.end()));
        EXPECT_EQ(app::shown(c.name), c.shown);
        EXPECT_EQ(app::shown(c.name, true), c.layout);
        EXPECT_EQ(app::shown(c.shown), c.shown);  // marking twice changes nothing
        // The check must agree with the marking: true exactly when shown() would alter the name in
        // the same mode.
        EXPECT_EQ(app::needsmarks(c.name), c.name != c.shown);
        EXPECT_EQ(app::needsmarks(c.name, true), c.name != c.layout);
    }
}

// The messages name the file marked, whatever it holds.
TEST(Shown, TheMessagesMarkTheirNames) {
    // Both the old and the new name are marked, so the line break in the old one cannot split the
    // message.
    EXPECT_EQ(app::renameerror(u"a\u202Etrs.srt\nx", u"b\u2066.srt", platform::errorkind::exists),
              u"Не удалось переименовать a\\u202etrs.srt\\nx. Файл с таким именем (b\\u2066.srt) уже есть.");
    // For an undo the first name is the one the file has now, the second the former name it should
    // get back.
    const app::RenameFailure failure{u"/f/\u202Eb.srt", u"/f/\n1.srt", 0, platform::errorkind::missing};
    EXPECT_EQ(app::undoerrortext(failure),
              u"Не удалось вернуть файлу /f/\\u202eb.srt прежнее имя /f/\\n1.srt. Файла нет: наверное, его "
              u"переместили или удалили.");
}

}  // namespace
