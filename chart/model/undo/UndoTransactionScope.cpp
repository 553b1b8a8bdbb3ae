/*
 * Pairs one BeginTransactionWithKey on the shared manager with one EndTransaction, made by End or
 * the destructor, whichever comes first.
 */
#include "chart/model/undo/UndoTransactionScope.h"

#include "chart/model/undo/RuxUndoManager.h"

namespace rux::model {

UndoTransactionScope::UndoTransactionScope(const OLECHAR* captionKey)
{
    RuxUndoManager::Instance().BeginTransactionWithKey(captionKey);
    open_ = true;
}

void UndoTransactionScope::End()
{
    if (!open_)
        return;
    open_ = false;
    RuxUndoManager::Instance().EndTransaction();
}

} // namespace rux::model
