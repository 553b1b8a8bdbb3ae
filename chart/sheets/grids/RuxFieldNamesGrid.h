#pragma once
// The field-names sheet on page 2: one field a row (variable, caption, text).
// An edited caption renames the columns that show the field at once, and
// every commit writes the parameter file.

#include "chart/sheets/grids/RuxGridTemplate.h"

#include <functional>

namespace rux::sheets {

class RuxFieldNamesGrid : public RuxGridTemplate {
public:
    // Called after a caption was committed: the other sheets rewrite their headers.
    void SetCaptionsChanged(std::function<void()> refresh) { refreshCaptions_ = std::move(refresh); }

    void LeaveCell(LONG, LONG, LONG, LONG) override {}
    void EditMode(LONG col, LONG row, SHORT mode, VARIANT_BOOL changeMade) override;
    void Setup() override;
    void SetSheet() override;
    bool KeyDown(SHORT keyCode, SHORT shift) override;
    void BeforeEditMode(LONG col, LONG row, LONG action, VARIANT* cursorPosition, VARIANT* cancel) override;
    LONG RowCount() override;

private:
    void FillRows();
    void MoveByEnterDirection(LONG col, LONG row);

    std::function<void()> refreshCaptions_;
};

} // namespace rux::sheets
