#pragma once
// The rows the sheet holds. A new sheet holds a few hundred; the project view
// needs one per shown task and the blank row under them, and a cell written
// below the sheet's last row is lost.

#include "interfaces/RuxInterfaces/RuxInterfaces.h"

namespace rux::taskscope {

class SheetRowCapacity {
public:
    // Reads the sheet's row count once.
    explicit SheetRowCapacity(IGrid* sheet);
    // The sheet holds `rows` task rows and the blank row under them: it grows
    // by half again at least, so that a fill grows it a few times only.
    void Ensure(LONG rows);
    // After a fill of `rows` rows: the sheet keeps those and the blank row,
    // never fewer rows than it first held.
    void Fit(LONG rows);

private:
    IGrid* sheet_;
    LONG first_ = 0;
    LONG held_ = 0;
};

} // namespace rux::taskscope
