// The process-wide list of open in-place edits that the frame ends before a
// command reads the document.

#include "platform/win/windows/OpenEdits.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace rux::win {
namespace {

TEST(OpenEditsTest, EndsEveryOpenEditLastOpenedFirstAndReportsARefusal)
{
    std::vector<std::string> ended;
    bool refuse = false;
    auto first = std::make_unique<OpenEdit>([&] {
        ended.push_back("first");
        return true;
    });
    OpenEdit second([&] {
        ended.push_back("second");
        return !refuse;
    });
    EXPECT_TRUE(AnyOpenEdit());
    EXPECT_TRUE(EndOpenEdits());
    EXPECT_EQ(ended, (std::vector<std::string>{"second", "first"}));

    refuse = true;
    ended.clear();
    EXPECT_FALSE(EndOpenEdits()) << "a refused text stops what the user asked for";
    EXPECT_EQ(ended, (std::vector<std::string>{"second", "first"}));
}

TEST(OpenEditsTest, AnEditThatClosesAnotherOrOpensANewOneWhileEndingIsHandled)
{
    std::unique_ptr<OpenEdit> other;
    std::unique_ptr<OpenEdit> opened;
    int otherEnds = 0, openedEnds = 0;
    other = std::make_unique<OpenEdit>([&] {
        ++otherEnds;
        return true;
    });
    OpenEdit closing([&] {
        other.reset(); // ending this one closes the other
        opened = std::make_unique<OpenEdit>([&] {
            ++openedEnds;
            return true;
        });
        return true;
    });
    EXPECT_TRUE(EndOpenEdits());
    EXPECT_EQ(otherEnds, 0) << "an edit closed meanwhile is not called";
    EXPECT_EQ(openedEnds, 1) << "an edit opened meanwhile is ended too";
    opened.reset();
}

// An editor that drops its own registration as it ends, and whose owner opens
// the next edit at once (a sheet that keeps a refused cell open): the function
// outlives its registration, and the new edit, though it may take the old
// one's address, is ended too.
TEST(OpenEditsTest, AnEditThatEndsItsOwnRegistrationAndOpensAnotherIsEndedWhole)
{
    std::unique_ptr<OpenEdit> open;
    int ends = 0;
    std::function<bool()> end = [&] {
        ++ends;
        open.reset();
        if (ends == 1)
            open = std::make_unique<OpenEdit>(end);
        return true;
    };
    open = std::make_unique<OpenEdit>(end);
    EXPECT_TRUE(EndOpenEdits());
    EXPECT_EQ(ends, 2);
    EXPECT_FALSE(AnyOpenEdit());
}

TEST(OpenEditsTest, NothingOpenEndsAtOnce)
{
    EXPECT_FALSE(AnyOpenEdit());
    EXPECT_TRUE(EndOpenEdits());
}

} // namespace
} // namespace rux::win
