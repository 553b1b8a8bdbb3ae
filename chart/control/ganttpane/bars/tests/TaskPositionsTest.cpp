// The visible tasks' positions found by task: tasks laid out as a heap lays
// them out (aligned, evenly spaced), more tasks than the table was made for,
// a task given twice, tasks never given, and an emptied table.

#include "chart/control/ganttpane/bars/VisibleTaskShapes.h"

#include <gtest/gtest.h>

#include <vector>

namespace rux::control {

namespace {

// Addresses that are never followed: the table only compares them.
ITask* TaskAt(std::uintptr_t address)
{
    return reinterpret_cast<ITask*>(address);
}

} // namespace

TEST(TaskPositionsTest, FindsEachTaskAtTheFirstPositionGiven)
{
    const struct {
        const char* what;
        std::size_t madeFor, added, spacing;
    } cases[] = {
        {"no tasks", 0, 0, 512},
        {"as many as it was made for, one heap block apart", 1000, 1000, 448},
        {"tasks a large power of two apart", 300, 300, std::size_t(1) << 20},
        {"more tasks than it was made for", 3, 5000, 192},
        {"made for none", 0, 40, 64},
    };
    for (const auto& row : cases) {
        TaskPositions positions;
        positions.Reset(row.madeFor);
        const std::uintptr_t base = std::uintptr_t(1) << 32;
        for (std::size_t i = 0; i < row.added; ++i)
            positions.Add(TaskAt(base + i * row.spacing), i);
        // Given again at another position, a task keeps its first.
        for (std::size_t i = 0; i < row.added; i += 7)
            positions.Add(TaskAt(base + i * row.spacing), row.added + i);
        for (std::size_t i = 0; i < row.added; ++i) {
            const std::optional<std::size_t> found = positions.Find(TaskAt(base + i * row.spacing));
            ASSERT_TRUE(found.has_value()) << row.what << ", task " << i;
            EXPECT_EQ(*found, i) << row.what;
        }
        // Between two tasks, before the first, past the last and none at all.
        EXPECT_FALSE(positions.Find(TaskAt(base + row.spacing / 2))) << row.what;
        EXPECT_FALSE(positions.Find(TaskAt(base - row.spacing))) << row.what;
        EXPECT_FALSE(positions.Find(TaskAt(base + row.added * row.spacing))) << row.what;
        EXPECT_FALSE(positions.Find(nullptr)) << row.what;
        positions.Clear();
        EXPECT_FALSE(positions.Find(TaskAt(base))) << row.what;
    }
}

} // namespace rux::control
