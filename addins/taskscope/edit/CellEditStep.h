#pragma once
// One committed cell edit as one undo step: the document's transaction is open
// from the first write of the cell's text to the last, so that a Duration's
// unit and length, a Depend text's links or a Resources text's assignments
// with the resources it names anew are taken back and redone together.

#include "interfaces/RuxInterfaces/RuxInterfacesDispatch.h"

namespace rux::taskscope {

class CellEditStep {
public:
    explicit CellEditStep(IDocumentData* document);
    ~CellEditStep() { End(); }
    CellEditStep(const CellEditStep&) = delete;
    CellEditStep& operator=(const CellEditStep&) = delete;

    // Closes the step; later calls do nothing.
    void End();

private:
    IDocumentData* document_;
    bool open_ = false;
};

} // namespace rux::taskscope
