#include "chart/model/core/ModelContext.h"
#include "chart/model/core/tests/RecordingModelSinks.h"

#include <gtest/gtest.h>

namespace {

TEST(ModelContext, WithdrawClearsOnlyTheOwnersEntry)
{
    RecordingModelSinks first, second;
    ModelContext::PublishTransactionEvents(&first);
    ModelContext::PublishTransactionEvents(&second);
    ModelContext::WithdrawTransactionEvents(&first);
    EXPECT_EQ(ModelContext::TransactionEvents(), &second);
    ModelContext::WithdrawTransactionEvents(&second);
    EXPECT_EQ(ModelContext::TransactionEvents(), nullptr);
}

} // namespace
