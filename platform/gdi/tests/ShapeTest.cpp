/*
 * Checks that a memory device context can be created and deleted.
 */
#include "platform/gdi/Gdi.h"

#include <gtest/gtest.h>

TEST(Shapes, Placeholder)
{
    HDC dc = CreateCompatibleDC(nullptr);
    ASSERT_NE(dc, nullptr);
    EXPECT_TRUE(DeleteDC(dc));
}
