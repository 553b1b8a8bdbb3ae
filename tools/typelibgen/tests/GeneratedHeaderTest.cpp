/*
 * Compiles the generated headers of both test libraries together and checks one interface's IID.
 */
#include "interfaces/TestImports/TestImports.h"
#include "interfaces/TestImports/TestImportsDispatch.h"
#include "interfaces/TestLibrary/TestLibrary.h"
#include "interfaces/TestLibrary/TestLibraryDispatch.h"

#include <gtest/gtest.h>

TEST(GeneratedHeader, Compiles)
{
    EXPECT_EQ(IID_IShape, uuidof<IShape>());
}
