/*
 * Checks that translit gives plain spellings to accented Latin letters on code page 1251 and
 * leaves the same text alone on 1252 and UTF-8. Each test sets the code page first and restores it
 * at the end.
 */
#include "core/translit.h"
#include "testsupport.h"

#include <gtest/gtest.h>

using namespace core;
using namespace testsupport;

TEST(Translit, OnTheCyrillicCodePage) {
    if (!usecodepage(1251))
        GTEST_SKIP() << "the code page is not 1251 here";
    struct Case {
        std::u16string in, out;
    };
    // One letter may become two, so the result can grow: ßßæ, three letters, gives six.
    const Case cases[] = {
        {u"C:\\Films\\Amélie", u"C:\\Films\\Amelie"},
        {u"Straße", u"Strasse"},
        {u"Cæsar", u"Caesar"},
        {u"Ìsola", u"Isola"},
        {u"ìsola", u"ìsola"},
        {u"ßßæ", u"ssssae"},  // no letter skipped after a two-letter one
        {u"ÆÇÐÑ×÷ØÝý´", u"ACDNOoOYy'"},
        {u"µÞðþÿ", u"µÞðþÿ"},
        {u"/home/фильмы", u"/home/фильмы"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(translit(c.in), c.out) << utf8(c.in);
    restorecodepage();
}

TEST(Translit, UnchangedOnEveryOtherCodePage) {
    for (const unsigned cp : {1252u, 65001u}) {
        if (!usecodepage(cp))
            continue;
        EXPECT_EQ(translit(u"C:\\Films\\Amélie"), u"C:\\Films\\Amélie") << cp;
        EXPECT_EQ(translit(u"Straße"), u"Straße") << cp;
    }
    restorecodepage();
}
