#pragma once
// The spreadsheet in a window of its own, clicked and typed into as a user does it.

#include "platform/spread/control/SpreadControl.h"
#include "platform/win/tests/SyntheticInput.h"

#include <string>

namespace rux::sheets {

class SheetWindow {
public:
    explicit SheetWindow(rux::spread::SpreadControl& spread);
    ~SheetWindow();
    SheetWindow(const SheetWindow&) = delete;
    SheetWindow& operator=(const SheetWindow&) = delete;

    // The sheet's window; null when the spreadsheet made none.
    HWND Window() const { return sheet_; }
    void ClickCell(LONG col, LONG row);
    // Types the text on the active cell, which opens its editor with the first character.
    void Type(const std::wstring& text);
    void PressKey(int virtualKey);

private:
    QPoint CellCentre(LONG col, LONG row) const;

    rux::spread::SpreadControl& spread_;
    HWND host_ = nullptr;
    HWND sheet_ = nullptr;
};

} // namespace rux::sheets
