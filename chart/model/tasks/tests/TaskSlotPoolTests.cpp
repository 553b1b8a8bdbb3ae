#include "chart/model/tasks/TaskSlotPool.h"
#include "chart/model/tasks/RuxTask.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#endif

namespace {

// Slots over several blocks are whole, aligned and apart; a slot given back
// is the next one taken, so memory freed by one project serves the next.
TEST(TaskSlotPoolTest, SlotsAreApartAlignedAndReused)
{
    TaskSlotPool pool(100, 4);
    EXPECT_GE(pool.SlotSize(), 100u);
    std::vector<std::uint8_t*> taken;
    for (int i = 0; i < 10; ++i) {
        auto* slot = static_cast<std::uint8_t*>(pool.Take());
        ASSERT_NE(slot, nullptr);
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(slot) % alignof(std::max_align_t), 0u);
        std::memset(slot, i, 100);
        taken.push_back(slot);
    }
    std::vector<std::uint8_t*> sorted = taken;
    std::sort(sorted.begin(), sorted.end());
    for (std::size_t i = 1; i < sorted.size(); ++i)
        EXPECT_GE(sorted[i] - sorted[i - 1], std::ptrdiff_t(pool.SlotSize())) << "slots overlap";
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(taken[std::size_t(i)][99], i) << "a slot was written through another";

    pool.Give(taken[3]);
    pool.Give(taken[7]);
#if defined(__SANITIZE_ADDRESS__)
    EXPECT_TRUE(__asan_address_is_poisoned(taken[3] + 50)) << "a free slot is out of bounds";
#endif
    EXPECT_EQ(pool.Take(), taken[7]);
    EXPECT_EQ(pool.Take(), taken[3]);
    pool.Give(nullptr);
    for (std::uint8_t* slot : taken)
        pool.Give(slot);
}

// Tasks made and released in turn come back in the memory of those before.
TEST(TaskSlotPoolTest, ReleasedTasksLeaveTheirMemoryForNewOnes)
{
    std::vector<const void*> first;
    {
        std::vector<CComPtr<RuxTask>> tasks;
        for (int i = 0; i < 3; ++i)
            tasks.push_back(MakeComObject<RuxTask>());
        for (const auto& task : tasks)
            first.push_back(task.p);
    }
    std::vector<CComPtr<RuxTask>> again;
    for (int i = 0; i < 3; ++i)
        again.push_back(MakeComObject<RuxTask>());
    for (const auto& task : again)
        EXPECT_NE(std::find(first.begin(), first.end(), static_cast<const void*>(task.p)), first.end());
}

} // namespace
