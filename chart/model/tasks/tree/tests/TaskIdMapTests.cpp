/*
 * Checks the map from positive IDs to tasks: inserting, finding, erasing, the ascending walk, and
 * the two answers used for new IDs, the largest in use and the lowest free. Each test fills its
 * own map and keeps its own references to the tasks, so that pointers can still be compared after
 * the map has dropped them. Small and very large IDs are mixed on purpose, because the map stores
 * them in different places but must answer as one.
 */
#include "chart/model/tasks/task/RuxTask.h"
#include "chart/model/tasks/tree/TaskIdMap.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

namespace rux::model {

namespace {

CComPtr<RuxTask> NewTask()
{
    return MakeComObject<RuxTask>();
}

// The walk hands out tasks without their IDs, so each ID is found again by comparing pointers with
// the entries. A task that is not among the entries adds nothing, which is why the caller compares
// Size as well.
std::vector<LONG> IdsInOrder(const TaskIdMap& map, const std::vector<std::pair<LONG, CComPtr<RuxTask>>>& entries)
{
    std::vector<LONG> ids;
    map.ForEachAscending([&](RuxTask* task) {
        for (const auto& [id, held] : entries)
            if (held.p == task)
                ids.push_back(id);
    });
    return ids;
}

// IDs far above the number of tasks and IDs close to it live apart; every
// question must be answered across both, also after the near ones catch up.
TEST(TaskIdMapTest, AnswersAlikeForNearAndFarIds)
{
    constexpr LONG kMax = std::numeric_limits<LONG>::max();
    // The last three fields describe the map after the erasures, which run in the order given. For
    // 1, 2, 3, 9 without 9 and 3, the largest is 2 and the lowest free ID is 3. An empty map
    // answers 0 and 1.
    struct Case {
        const char* what;
        std::vector<LONG> inserted;
        std::vector<LONG> erased;
        std::vector<LONG> ascending;
        LONG largest;
        LONG lowestFree;
    } cases[] = {
        {"empty", {}, {}, {}, 0, 1},
        {"dense", {1, 2, 3}, {}, {1, 2, 3}, 3, 4},
        {"far ones sort above near ones", {5000000, 2, 1, 70000}, {}, {1, 2, 70000, 5000000}, 5000000, 3},
        {"the largest goes: the next below is found", {1, 2, 3, 9}, {9, 3}, {1, 2}, 2, 3},
        {"a far largest goes: the near largest is found", {1, 4, 900000}, {900000}, {1, 4}, 4, 2},
        {"holes give the lowest free ID", {1, 2, 4, 5}, {1}, {2, 4, 5}, 5, 1},
        {"the largest possible and its run below", {1, 2, kMax, kMax - 1}, {}, {1, 2, kMax - 1, kMax}, kMax, 3},
        {"everything erased", {3, 800000}, {3, 800000}, {}, 0, 1},
    };
    for (const Case& c : cases) {
        TaskIdMap map;
        std::vector<std::pair<LONG, CComPtr<RuxTask>>> entries;
        for (LONG id : c.inserted) {
            entries.emplace_back(id, NewTask());
            ASSERT_TRUE(map.Insert(id, entries.back().second)) << c.what << ": " << id;
        }
        for (LONG id : c.erased) {
            // Erase wants the task as well as the ID. The raw pointer stays good afterwards
            // because entries holds a reference too.
            RuxTask* held = map.Find(id);
            ASSERT_NE(held, nullptr) << c.what << ": " << id;
            EXPECT_TRUE(map.Erase(id, held)) << c.what;
            EXPECT_EQ(map.Find(id), nullptr) << c.what;
        }
        EXPECT_EQ(IdsInOrder(map, entries), c.ascending) << c.what;
        EXPECT_EQ(map.Size(), c.ascending.size()) << c.what;
        EXPECT_EQ(map.Largest(), c.largest) << c.what;
        EXPECT_EQ(map.LowestFree(), c.lowestFree) << c.what;
        // Goes through the erased IDs as well: those must find nothing, the others exactly the
        // task inserted under them.
        for (const auto& [id, held] : entries) {
            const bool kept = std::find(c.ascending.begin(), c.ascending.end(), id) != c.ascending.end();
            EXPECT_EQ(map.Find(id), kept ? held.p : nullptr) << c.what << ": " << id;
        }
    }
}

TEST(TaskIdMapTest, RefusesTakenAndBadIdsAndErasesOnlyItsOwnTask)
{
    TaskIdMap map;
    CComPtr<RuxTask> first = NewTask(), other = NewTask(), far = NewTask();
    ASSERT_TRUE(map.Insert(1, first));
    ASSERT_TRUE(map.Insert(600000, far));
    EXPECT_FALSE(map.Insert(1, other)) << "an ID in use";
    EXPECT_FALSE(map.Insert(600000, other)) << "a far ID in use";
    EXPECT_FALSE(map.Insert(0, other));
    EXPECT_FALSE(map.Insert(-3, other));
    // An erase with the wrong task must leave the entry alone, or a detached task could remove the
    // one that now has its ID.
    EXPECT_FALSE(map.Erase(1, other)) << "another task under the ID";
    EXPECT_FALSE(map.Erase(600000, other));
    EXPECT_FALSE(map.Erase(2, first)) << "a free ID";
    EXPECT_EQ(map.Find(1), first.p);
    EXPECT_EQ(map.Find(0), nullptr);
    EXPECT_EQ(map.Find(-1), nullptr);
    // Only the first two inserts count; the refused calls neither add nor remove.
    EXPECT_EQ(map.Size(), 2u);
}

// Far IDs that the growing near range comes to cover move into it and are
// found, listed and erased as before.
TEST(TaskIdMapTest, NearRangeGrowingOverFarIdsKeepsThem)
{
    TaskIdMap map;
    std::vector<CComPtr<RuxTask>> held;
    // The task with ID 3000 takes position 0 in held, so that in the loop below the task with ID n
    // lands at position n.
    held.push_back(NewTask());
    ASSERT_TRUE(map.Insert(3000, held.back()));
    for (LONG id = 1; id <= 2500; ++id) {
        held.push_back(NewTask());
        ASSERT_TRUE(map.Insert(id, held.back()));
    }
    EXPECT_EQ(map.Find(3000), held.front().p);
    EXPECT_EQ(map.Largest(), 3000);
    LONG previous = 0, count = 0;
    map.ForEachAscending([&](RuxTask* task) {
        // Position equals ID for 1 to 2500, and position 0 stands for 3000. The IDs must rise
        // strictly, so a task visited twice or out of place shows up here.
        const LONG id = task == held.front().p ? 3000 : LONG(std::find(held.begin(), held.end(), task) - held.begin());
        EXPECT_GT(id, previous);
        previous = id;
        ++count;
    });
    // The 2500 near tasks and the one that was far at first.
    EXPECT_EQ(count, 2501);
    EXPECT_FALSE(map.Insert(3000, NewTask()));
    EXPECT_TRUE(map.Erase(3000, held.front()));
    // With 3000 gone, 1 to 2500 are taken without a hole, so the lowest free ID is the one after
    // the largest.
    EXPECT_EQ(map.Largest(), 2500);
    EXPECT_EQ(map.LowestFree(), 2501);
}

TEST(TaskIdMapTest, ClearReleasesEveryTaskAndStartsAgain)
{
    TaskIdMap map;
    CComPtr<RuxTask> near = NewTask(), far = NewTask();
    ASSERT_TRUE(map.Insert(2, near));
    ASSERT_TRUE(map.Insert(900000, far));
    // Release returns the count that is left, so a pair of AddRef and Release reads it without
    // changing it: one reference is held by near and one by the map.
    near->AddRef();
    EXPECT_EQ(near->Release(), 2u) << "the map holds a reference";
    map.Clear();
    near->AddRef();
    EXPECT_EQ(near->Release(), 1u) << "the map let go of it";
    far->AddRef();
    EXPECT_EQ(far->Release(), 1u);
    EXPECT_EQ(map.Size(), 0u);
    EXPECT_EQ(map.Largest(), 0);
    EXPECT_EQ(map.Find(2), nullptr);
    // The cleared ID is free again and can take a different task.
    EXPECT_TRUE(map.Insert(2, far));
    EXPECT_EQ(map.Find(2), far.p);
}

} // namespace

} // namespace rux::model
