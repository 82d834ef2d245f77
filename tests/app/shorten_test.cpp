// Names too wide for the question's labels, shortened in their middle.
#include "app/shorten.h"

#include <gtest/gtest.h>

namespace {

// A label `width` units wide, every unit one unit.
auto within(std::size_t width) {
    return [width](std::u16string_view s) { return s.size() <= width; };
}

TEST(ShortenMiddle, KeepsTheStartAndTheExtension) {
    struct Case {
        const char* what;
        std::u16string text;
        std::size_t width;
        std::u16string shown;
    } cases[] = {
        {"fits", u"Film.srt ?", 10, u"Film.srt ?"},
        {"the question's new name", u"Film.2009.1080p.AC3.Rus.Eng.[Tracker].srt ?", 24, u"Film.2009.1…acker].srt ?"},
        {"the old name", u"Film.2009.1080p.AC3.Rus.Eng.[Tracker].srt", 20, u"Film.2009…acker].srt"},
        {"no extension", u"abcdefghijklmnop", 9, u"abcd…mnop"},
        {"only the extension fits", u"abcdefghijklmnop.srt ?", 7, u"….srt ?"},
        {"a dot at the start is no extension", u".abcdefghijkl", 7, u".ab…jkl"},
        {"each line on its own", u"Вернуть?\nabcdefghijklmnop\nshort", 9, u"Вернуть?\nabcd…mnop\nshort"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(app::shortenmiddle(c.text, within(c.width)), c.shown);
    }
}

TEST(ShortenMiddle, NeverSplitsACharacterOfTwoUnits) {
    // U+1F3AC, two UTF-16 units, wherever the cut falls.
    const std::u16string text = u"\U0001F3AC\U0001F3AC\U0001F3AC\U0001F3AC\U0001F3AC\U0001F3AC.srt";
    for (std::size_t width = 5; width < text.size(); ++width) {
        const std::u16string shown = app::shortenmiddle(text, within(width));
        SCOPED_TRACE(width);
        EXPECT_LE(shown.size(), width);
        EXPECT_EQ(shown.substr(shown.size() - 4), u".srt");
        for (std::size_t k = 0; k < shown.size(); ++k) {
            const char16_t u = shown[k];
            if (u >= 0xD800 && u <= 0xDBFF)
                EXPECT_TRUE(k + 1 < shown.size() && shown[k + 1] >= 0xDC00 && shown[k + 1] <= 0xDFFF);
            if (u >= 0xDC00 && u <= 0xDFFF)
                EXPECT_TRUE(k > 0 && shown[k - 1] >= 0xD800 && shown[k - 1] <= 0xDBFF);
        }
    }
}

}  // namespace
