/*
 * Follows one slot of the process-wide table through adding, lookup, removal and reuse, using a
 * minimal object that reports itself as a pen.
 */
#include "platform/base/HandleTable.h"

#include <gtest/gtest.h>

using namespace rux::win;

namespace {

struct Pen : HandleObject {
    HandleKind Kind() const override { return HandleKind::Pen; }
};

TEST(HandleTableTest, HandlesArePositiveReusedSlotsAndStaleOnesAreRefused)
{
    HandleTable& table = HandleTable::Instance();
    // The table is shared by the whole process, so counts are compared with this starting value,
    // not with zero.
    const std::size_t before = table.Count();
    auto pen = std::make_shared<Pen>();
    const std::uint32_t first = table.Add(pen);
    ASSERT_NE(first, 0u);
    EXPECT_LT(first, 0x80000000u);
    EXPECT_EQ(table.Find(first, HandleKind::Pen), pen);
    EXPECT_EQ(table.Find(first, HandleKind::Brush), nullptr);
    EXPECT_EQ(table.Count(), before + 1);

    EXPECT_TRUE(table.Remove(first));
    EXPECT_FALSE(table.Remove(first));
    EXPECT_EQ(table.Find(first, HandleKind::Pen), nullptr);

    // The slot is reused under a new number; the old number stays refused.
    const std::uint32_t second = table.Add(std::make_shared<Pen>());
    EXPECT_NE(second, first);
    // The low 20 bits are the slot index. They match because the slot freed last is handed out
    // first; only the generation differs.
    EXPECT_EQ(second & 0xFFFFF, first & 0xFFFFF);
    EXPECT_EQ(table.Find(first, HandleKind::Pen), nullptr);
    EXPECT_NE(table.Find(second, HandleKind::Pen), nullptr);
    EXPECT_EQ(table.Find(0, HandleKind::Pen), nullptr);
    // This number means index 0xFFFFF at generation 2047, a slot far beyond what this test fills.
    EXPECT_EQ(table.Find(0x7FFFFFFF, HandleKind::Pen), nullptr);
    table.Remove(second);
    EXPECT_EQ(table.Count(), before);
}

} // namespace
