// What the renames of all pairs would do, on a real folder.
#include "app/plan.h"
#include "testsupport.h"

#include <gtest/gtest.h>

using namespace testsupport;

namespace {

// Films and subtitles pair by position as passed: a.avi with 1.srt, c.avi with 3.sub, a.mkv with
// 2.srt. The step that fails stays in the plan, as its last.
TEST(Plan, StopsAtTheFirstTargetThatExistsEvenOneItMade) {
    TempFolder dir;
    touch({u"a.avi", u"a.mkv", u"1.srt", u"2.srt", u"3.sub", u"3.IDX", u"c.avi"});
    // Sorted: a.avi a.mkv c.avi / 1.srt 2.srt 3.sub; a.srt is made by step one.
    const auto steps = app::makeplan({u"a.avi", u"c.avi", u"a.mkv"}, {u"1.srt", u"3.sub", u"2.srt"},
                                     {core::Direction::subsasfilm});
    ASSERT_EQ(steps.size(), 3u);
    EXPECT_EQ(steps[0].outcome, app::PlanStep::ok);
    EXPECT_EQ(steps[1].outcome, app::PlanStep::ok);
    EXPECT_EQ(steps[1].indexfrom, u"3.IDX");  // found in any case
    EXPECT_EQ(steps[1].rename.indexto, u"c.idx");
    // a.mkv has the same base name as a.avi, so 2.srt would become a.srt too. No a.srt was put in
    // the folder: only the first step's planned result takes the name.
    EXPECT_EQ(steps[2].rename.to, u"a.srt");
    EXPECT_EQ(steps[2].outcome, app::PlanStep::exists);
}

TEST(Plan, ANameTooLongForTheSystemStopsIt) {
    TempFolder dir;
    const std::u16string longbase(300, u'x');
    touch({u"s.srt"});
    // The film exists only in the list; the new name, 300 units plus .srt, is what fails.
    const auto steps = app::makeplan({longbase + u".avi"}, {u"s.srt"}, {core::Direction::subsasfilm});
    ASSERT_EQ(steps.size(), 1u);
    EXPECT_EQ(steps[0].outcome, app::PlanStep::badname);
}

TEST(Plan, ASubWhoseIndexCannotFollowStopsIt) {
    TempFolder dir;
    touch({u"a.avi", u"b.avi", u"1.sub", u"1.idx", u"2.sub", u"2.idx", u"b.idx"});
    const auto steps = app::makeplan({u"a.avi", u"b.avi"}, {u"1.sub", u"2.sub"}, {core::Direction::subsasfilm});
    ASSERT_EQ(steps.size(), 2u);
    EXPECT_EQ(steps[0].outcome, app::PlanStep::ok);
    EXPECT_EQ(steps[0].indexfrom, u"1.idx");
    // b.sub is free, but b.idx is on disk, so 2.idx cannot follow and the whole step fails.
    EXPECT_EQ(steps[1].outcome, app::PlanStep::indextaken);
    EXPECT_EQ(steps[1].indexfrom, u"2.idx");
}

}  // namespace
