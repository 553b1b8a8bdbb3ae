/*
 * Checks that ModelContext's slots respect their owner and that its record of task changes can be
 * replayed from a given count. The counts belong to the whole process and are not set back between
 * tests, so the expectations are relative to a count taken at the start of the test.
 */
#include "chart/model/core/ModelContext.h"
#include "chart/model/core/tests/RecordingModelSinks.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace rux::model {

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

// Stand-ins for tasks: the record only names them.
ITask* Named(std::uintptr_t value)
{
    // Distinct values above 0 give distinct pointers that are not null; they must never be
    // dereferenced.
    return reinterpret_cast<ITask*>(value * 16);
}

// An empty list has two meanings, which complete tells apart: nothing changed, or the changes
// cannot be followed.
std::vector<ITask*> ChangesSince(unsigned long long since, bool& complete)
{
    std::vector<ITask*> seen;
    complete = ModelContext::VisitTaskChangesSince(since, [&](ITask* task) { seen.push_back(task); });
    return seen;
}

TEST(ModelContext, TaskChangesAreVisitedInOrderUntilAnotherChangeComes)
{
    // Makes start the newest change that is not a task's own, hence the earliest point that can be
    // followed.
    ModelContext::NoteChange();
    const unsigned long long start = ModelContext::ChangeCount();
    ModelContext::NoteTaskChange(Named(1));
    ModelContext::NoteStepChange();
    ModelContext::NoteTaskChange(Named(2));
    ModelContext::NoteTaskChange(Named(1));
    EXPECT_EQ(ModelContext::ChangeCount(), start + 4) << "every kind of change is counted";
    bool complete = false;
    EXPECT_EQ(ChangesSince(start, complete), (std::vector<ITask*>{Named(1), Named(2), Named(1)}));
    EXPECT_TRUE(complete);
    // The step took start + 2 without entering the record, so only the changes counted start + 3
    // and start + 4 remain.
    EXPECT_EQ(ChangesSince(start + 2, complete), (std::vector<ITask*>{Named(2), Named(1)}));
    EXPECT_TRUE(ChangesSince(ModelContext::ChangeCount(), complete).empty());
    EXPECT_TRUE(complete) << "nothing changed since";

    ModelContext::NoteLinkChange();
    EXPECT_TRUE(ChangesSince(start, complete).empty());
    EXPECT_FALSE(complete) << "a change that is not a task's own cannot be followed task by task";
}

TEST(ModelContext, ALongRunOfTaskChangesIsNotFollowedFromBeforeIt)
{
    ModelContext::NoteChange();
    const unsigned long long start = ModelContext::ChangeCount();
    // The record holds 65536 entries and is emptied when one more arrives, so it now begins after
    // start but still reaches back over the last three changes.
    for (std::uintptr_t i = 1; i <= (1u << 16) + 10; ++i)
        ModelContext::NoteTaskChange(Named(i));
    bool complete = true;
    EXPECT_TRUE(ChangesSince(start, complete).empty());
    EXPECT_FALSE(complete) << "the record no longer reaches back";
    const std::vector<ITask*> recent = ChangesSince(ModelContext::ChangeCount() - 3, complete);
    EXPECT_TRUE(complete);
    EXPECT_EQ(recent, (std::vector<ITask*>{Named((1u << 16) + 8), Named((1u << 16) + 9), Named((1u << 16) + 10)}));
}

} // namespace

} // namespace rux::model
