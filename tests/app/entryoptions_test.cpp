// The window programs' options, answered before any window is made.
#include "app/entryoptions.h"
#include "testsupport.h"

#include <gtest/gtest.h>

using namespace testsupport;

namespace {

TEST(EntryOptions, OnlyAnArgumentThatStartsWithTwoDashesAndNamesNoFolderIsAnOption) {
    TempFolder dir;
    // The relative name lands in the temporary folder, which is the current one while dir lives.
    fs::create_directory("--version");
    fs::create_directory("films");
    struct Case {
        std::u16string arg;
        bool option;
        int status;
    };
    // The status is compared only where an answer comes, so the 0 in the rows with false means
    // nothing.
    const Case cases[] = {
        {u"", false, 0},         {u"films", false, 0},   {u"-h", false, 0},
        {u"--version", false, 0},  // the folder of that name is where to start
        {u"--help", true, 0},    {u"--bogus", true, 2},  {u"--", true, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(utf8(c.arg));
        const auto answer = app::entryoption(c.arg, u"/h/velmora.cnf");
        ASSERT_EQ(answer.has_value(), c.option);
        if (answer) {
            // 0 for help that was asked for, 2 for an option nobody knows.
            EXPECT_EQ(answer->status, c.status);
            EXPECT_EQ(answer->text.back(), u'\n');
        }
    }
    // With the folder gone the same argument becomes an option: the disk is looked at on each
    // call.
    fs::remove("--version");
    const auto version = app::entryoption(u"--version", u"");
    ASSERT_TRUE(version);
    EXPECT_EQ(version->status, 0);
    EXPECT_NE(version->text.find(u"MIT"), std::u16string::npos);
}

TEST(EntryOptions, TheHelpSaysWhereTheHistoryIsAndTheKeysAndAnUnknownOptionCannotSteerTheTerminal) {
    TempFolder dir;
    EXPECT_NE(app::entryoption(u"--help", u"/h/velmora.cnf")->text.find(u"/h/velmora.cnf\n"), std::u16string::npos);
    // An empty path means the history has no place, and the help says so in words.
    EXPECT_NE(app::entryoption(u"--help", u"")->text.find(u"нигде"), std::u16string::npos);
    // Every key the window answers to, each on a line of its own.
    const std::u16string help = app::entryoption(u"--help", u"")->text;
    for (const std::u16string key : {u"Ctrl+Z", u"F5", u"F6", u"Enter", u"Escape"}) {
        SCOPED_TRACE(utf8(key));
        // The key must begin an indented line and end at a space, so a mention inside a sentence
        // doesn't count.
        EXPECT_NE(help.find(u"\n  " + key + u" "), std::u16string::npos);
    }
    // ESC ] 0 ; x BEL sets a terminal's title, so the message must not repeat those two control
    // characters.
    const auto bogus = app::entryoption(u"--\x1b]0;x\x07", u"");
    ASSERT_TRUE(bogus);
    EXPECT_EQ(bogus->text.find(u'\x1b'), std::u16string::npos);
    EXPECT_EQ(bogus->text.find(u'\x07'), std::u16string::npos);
}

}  // namespace
