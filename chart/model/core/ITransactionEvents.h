#pragma once
// The chart control's transaction events, fired by the undo manager around
// every outermost transaction and every undo or redo step.

#include "platform/base/WinTypes.h"
#include "platform/oleaut/text/Bstr.h"

namespace rux::model {

class ITransactionEvents {
public:
    // Raises BeginningTransaction with the untranslated caption key (may be null).
    virtual HRESULT FireBeginningTransaction(BSTR captionKey) = 0;
    // Raises EndingTransaction.
    virtual HRESULT FireEndingTransaction() = 0;

protected:
    ~ITransactionEvents() = default;
};

} // namespace rux::model
