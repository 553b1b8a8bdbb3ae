#pragma once
// Opens an undo transaction for the length of a model operation and closes it
// on every way out.

#include "platform/oleaut/text/ComBstr.h"

namespace rux::model {

class UndoTransactionScope {
public:
    explicit UndoTransactionScope(const OLECHAR* captionKey);
    ~UndoTransactionScope() { End(); }
    UndoTransactionScope(const UndoTransactionScope&) = delete;
    UndoTransactionScope& operator=(const UndoTransactionScope&) = delete;

    // Closes the transaction; later calls do nothing.
    void End();

private:
    bool open_ = false;
};

} // namespace rux::model
