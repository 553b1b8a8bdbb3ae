#include "UndoTransactionScope.h"

#include "RuxUndoManager.h"

UndoTransactionScope::UndoTransactionScope(const OLECHAR* captionKey)
{
    CComBSTR key(captionKey);
    RuxUndoManager::Instance().BeginTransaction(key);
    open_ = true;
}

void UndoTransactionScope::End()
{
    if (!open_)
        return;
    open_ = false;
    RuxUndoManager::Instance().EndTransaction();
}
