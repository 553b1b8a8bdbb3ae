// The links a run of rows meets, found through the index, against a look at
// every link: short and long links, links from below and above, runs at the
// top, the bottom and past the last row, and a generated plan of many links.

#include "chart/control/ganttpane/bars/LinkRowIndex.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

namespace rux::control {

namespace {

std::vector<std::size_t> EveryLinkMeeting(const std::vector<RowSpan>& spans, std::size_t first, std::size_t end)
{
    std::vector<std::size_t> meeting;
    for (std::size_t position = 0; position < spans.size(); ++position)
        if (spans[position].upper < end && spans[position].lower >= first)
            meeting.push_back(position);
    return meeting;
}

} // namespace

TEST(LinkRowIndexTest, FindsTheLinksThatMeetARunOfRows)
{
    // Out of row order, one long link over everything, two on the same rows.
    const std::vector<RowSpan> spans{{5, 6}, {0, 1}, {2, 9}, {0, 20}, {7, 8}, {7, 8}, {12, 14}, {3, 3}};
    LinkRowIndex index;
    index.Build(spans);
    const struct {
        std::size_t first, end;
        std::vector<std::size_t> expected;
    } cases[] = {
        {0, 1, {1, 3}},                     // the top row
        {12, 13, {3, 6}},                   // a row where the long one passes and another starts
        {4, 5, {2, 3}},                     // a row only long links pass
        {6, 8, {0, 2, 3, 4, 5}},            // ends below, inside and reaching in from above
        {10, 13, {3, 6}},                   // a link that starts on the run's last row
        {15, 40, {3}},                      // past the last row
        {21, 30, {}},                       // below every link
        {3, 3, {}},                         // no row
        {0, 100, {0, 1, 2, 3, 4, 5, 6, 7}}, // every row
    };
    for (const auto& c : cases)
        EXPECT_EQ(index.Meeting(c.first, c.end), c.expected) << "rows " << c.first << " .. " << c.end;

    index.Clear();
    EXPECT_TRUE(index.Meeting(0, 100).empty());
}

TEST(LinkRowIndexTest, AgreesWithALookAtEveryLinkOnAGeneratedPlan)
{
    std::mt19937 random(25);
    std::vector<RowSpan> spans;
    for (int i = 0; i < 3000; ++i) {
        const std::size_t upper = random() % 5000;
        // Mostly neighbours, some across the plan.
        const std::size_t length = random() % 10 == 0 ? random() % 5000 : random() % 4;
        spans.push_back({upper, upper + length});
    }
    std::vector<RowSpan> inRowOrder = spans;
    std::stable_sort(inRowOrder.begin(), inRowOrder.end(),
                     [](const RowSpan& a, const RowSpan& b) { return a.upper < b.upper; });
    // Listed at random, and already in the order of their upper rows.
    for (const std::vector<RowSpan>* listed : {&spans, &inRowOrder}) {
        LinkRowIndex index;
        index.Build(*listed);
        for (std::size_t first = 0; first < 10100; first += 97)
            for (std::size_t rows : {1, 45, 300})
                ASSERT_EQ(index.Meeting(first, first + rows), EveryLinkMeeting(*listed, first, first + rows))
                    << "rows " << first << " .. " << first + rows;
    }
}

} // namespace rux::control
