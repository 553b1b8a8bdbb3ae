/*
 * Checks the sorted list of link records on its own, without a task tree. The caller finds the
 * place for an entry by binary search and the list keeps it there, so the order depends on
 * inserting at that place. A plain sorted vector goes through the same steps as the model to
 * compare with, and reference counts show whether the list lets go of its records.
 */
#include "chart/model/dependencies/LinkList.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace rux::model {
namespace {

std::vector<LONG> IdsOf(const LinkList& list)
{
    std::vector<LONG> ids;
    for (const LinkList::Entry& entry : list)
        ids.push_back(entry.first);
    return ids;
}

// Entries go in and out in the order a sorted list keeps, through the change from one entry
// held in the list to several held apart and back; each record keeps its place and its hold.
TEST(LinkListTest, EntriesStaySortedAndHeldAsTheListGrowsAndShrinks)
{
    struct Step {
        bool insert;
        LONG id;
    };
    // The list grows to 2, 5, 9, loses its middle, then its last entry, and is emptied twice. It
    // passes between one entry and two in both directions, with insertions at the front and at the
    // end.
    const Step steps[] = {{true, 5},  {true, 2},  {true, 9}, {false, 5}, {false, 9}, {true, 7},
                          {false, 2}, {false, 7}, {true, 4}, {true, 8},  {false, 8}, {false, 4}};
    std::vector<CComPtr<RuxTaskDependency>> records;
    // The record for an ID sits at that index, which lets each entry be matched with its own
    // record.
    for (LONG id = 0; id < 10; ++id)
        records.emplace_back(new RuxTaskDependency(nullptr, nullptr));
    LinkList list;
    std::vector<LONG> expected;
    for (const Step& step : steps) {
        // Searched anew for each step, so no iterator is used after the list has changed.
        const auto place = std::lower_bound(list.begin(), list.end(), step.id,
                                            [](const LinkList::Entry& entry, LONG id) { return entry.first < id; });
        if (step.insert) {
            list.insert(place, {step.id, records[std::size_t(step.id)]});
            expected.insert(std::lower_bound(expected.begin(), expected.end(), step.id), step.id);
        } else {
            ASSERT_EQ(place->first, step.id);
            list.erase(place);
            expected.erase(std::lower_bound(expected.begin(), expected.end(), step.id));
        }
        ASSERT_EQ(IdsOf(list), expected) << (step.insert ? "after inserting " : "after erasing ") << step.id;
        for (const LinkList::Entry& entry : list)
            EXPECT_EQ(entry.second.p, records[std::size_t(entry.first)].p);
    }
    EXPECT_TRUE(list.empty());
    for (const CComPtr<RuxTaskDependency>& record : records) {
        record->AddRef();
        // Release returns the references that remain. One is the vector's own, so a higher number
        // would mean that the list still holds the record.
        EXPECT_EQ(record->Release(), 1u) << "the list let go of every record it held";
    }
}

TEST(LinkListTest, TakeAllLeavesTheListEmpty)
{
    // Covers an empty list, a single entry and several entries, which are held in different ways.
    for (const LONG count : {0, 1, 3}) {
        LinkList list;
        for (LONG id = 0; id < count; ++id)
            list.insert(list.end(), {id, CComPtr<RuxTaskDependency>(new RuxTaskDependency(nullptr, nullptr))});
        const LinkList taken = list.TakeAll();
        EXPECT_TRUE(list.empty());
        EXPECT_EQ(IdsOf(taken).size(), std::size_t(count));
        list.insert(list.end(), {7, CComPtr<RuxTaskDependency>(new RuxTaskDependency(nullptr, nullptr))});
        EXPECT_EQ(IdsOf(list), std::vector<LONG>{7}) << "the list takes entries again";
    }
}

} // namespace
} // namespace rux::model
