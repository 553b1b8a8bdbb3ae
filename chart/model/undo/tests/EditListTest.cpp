#include "chart/model/undo/EditList.h"

#include <gtest/gtest.h>

#include <cstddef>

namespace rux::model {
namespace {

struct Numbered {
    long number = -1;
};

// Lengths on both sides of the block bounds: every position reads back what was appended there.
TEST(EditListTest, EveryPositionReadsBackWhatWasAppended)
{
    for (const std::size_t length :
         {1u, 2u, 3u, 4u, 7u, 8u, 9u, 1023u, 1024u, 8191u, 8192u, 8193u, 16384u, 16385u, 70000u}) {
        EditList<Numbered> list;
        for (std::size_t i = 0; i < length; ++i)
            list.push_back({long(i)});
        ASSERT_EQ(list.size(), length);
        for (std::size_t i = 0; i < length; ++i)
            ASSERT_EQ(list[i].number, long(i)) << "position " << i << " of " << length;
    }
}

// A run of one edit, as every edit made while nothing records is, holds it in the list itself.
TEST(EditListTest, TheFirstEditIsHeldInTheListItself)
{
    EditList<Numbered> list;
    list.push_back({3});
    const auto* begin = reinterpret_cast<const char*>(&list);
    const auto* edit = reinterpret_cast<const char*>(&list[0]);
    EXPECT_TRUE(edit >= begin && edit < begin + sizeof(list));
    EXPECT_EQ(list[0].number, 3);
}

TEST(EditListTest, HeldEditsStayInPlaceAndAPoppedPlaceIsReused)
{
    EditList<Numbered> list;
    for (long i = 0; i < 6; ++i)
        list.push_back({i});
    const Numbered* first = &list[0];
    const Numbered* fifth = &list[5];
    list.pop_back();
    list.push_back({50});
    EXPECT_EQ(&list[5], fifth);
    EXPECT_EQ(list[5].number, 50);
    for (long i = 6; i < 100000; ++i)
        list.push_back({i});
    EXPECT_EQ(&list[0], first);
    EXPECT_EQ(&list[5], fifth);
    EXPECT_EQ(list[99999].number, 99999);
    while (!list.empty())
        list.pop_back();
    list.push_back({7});
    EXPECT_EQ(&list[0], first);
    EXPECT_EQ(list[0].number, 7);
}

} // namespace
} // namespace rux::model
