#pragma once
// The print dialog as the user sees it: Qt's print dialog over a printer set up
// from the request, read back into the answer.

#include "platform/printdialogs/PrintDialogServices.h"

namespace rux::printing {

class QtPrintDialogProvider : public IPrintDialogProvider {
public:
    PrintDialogAnswer ShowPrintDialog(const PrintDialogRequest& request) override;
};

} // namespace rux::printing
