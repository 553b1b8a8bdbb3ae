/*
 * Construction clears the undo history, connects the recording sinks to the tree and publishes
 * both to ModelContext. Destruction clears the history again, withdraws both and then puts back
 * the entries that it found published at the start.
 */
#include "chart/model/core/tests/TaskTreeHost.h"

#include "chart/model/core/ModelContext.h"
#include "chart/model/undo/RuxUndoManager.h"

namespace rux::model {

CComPtr<TaskTreeHost> TaskTreeHost::Create()
{
    return CComPtr<TaskTreeHost>(new TaskTreeHost);
}

TaskTreeHost::TaskTreeHost()
    : previousTree_(ModelContext::CurrentTaskTree()), previousEvents_(ModelContext::TransactionEvents())
{
    RuxUndoManager::Instance().Clear();
    tree.SetSinks(&sinks, &sinks, &sinks, &sinks);
    ModelContext::PublishTaskTree(&tree);
    ModelContext::PublishTransactionEvents(&sinks);
}

TaskTreeHost::~TaskTreeHost()
{
    RuxUndoManager::Instance().Clear();
    ModelContext::WithdrawTransactionEvents(&sinks);
    ModelContext::WithdrawTaskTree(&tree);
    // Only an empty slot is refilled, so an entry still published at this point is not
    // overwritten.
    if (ModelContext::CurrentTaskTree() == nullptr && previousTree_ != nullptr)
        ModelContext::PublishTaskTree(previousTree_);
    if (ModelContext::TransactionEvents() == nullptr && previousEvents_ != nullptr)
        ModelContext::PublishTransactionEvents(previousEvents_);
}

} // namespace rux::model
