#include "TaskTreeHost.h"

#include "chart/model/core/ModelContext.h"
#include "chart/model/undo/RuxUndoManager.h"

CComPtr<TaskTreeHost> TaskTreeHost::Create() { return CComPtr<TaskTreeHost>(new TaskTreeHost); }

TaskTreeHost::TaskTreeHost()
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
}
