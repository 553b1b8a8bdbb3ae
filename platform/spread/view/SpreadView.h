#pragma once
// The sheet window: a window of class "SPR32AU70_SpreadSheet" made through the
// window layer inside a host's window. It paints the shown sheet, turns keys,
// clicks and scrolling into SpreadInteraction calls (which raise the control's
// events), shows the cell editor while a cell is edited and serves the system
// clipboard. It keeps no sheet state of its own beyond the open editor.

#include "platform/spread/view/HandlerWindowClass.h"
#include "platform/spread/view/PrintLayout.h"
#include "platform/spread/workbook/CellStyle.h"

#include "platform/win/windows/WindowApi.h"

#include <QPoint>
#include <QRect>

class QPainter;
class QRectF;

#include <cstdint>
#include <memory>

namespace rux::spread {

class CellEditor;
class SpreadControl;

inline constexpr const wchar_t* kSheetWindowClass = L"SPR32AU70_SpreadSheet";

// The handler of a sheet window, through which other windows find its control.
class SheetWindowHandler : public WindowMessageHandler {
public:
    // The control the window shows.
    virtual SpreadControl& Control() = 0;
};

class SpreadView : public SheetWindowHandler {
public:
    explicit SpreadView(SpreadControl& control);
    ~SpreadView() override;
    SpreadView(const SpreadView&) = delete;
    SpreadView& operator=(const SpreadView&) = delete;

    // Makes the window as a visible child of parent over rect (parent's client
    // coordinates), or moves an existing one there. Null when it cannot be made.
    HWND ShowIn(HWND parent, const RECT& rect);
    HWND Handle() const { return window_; }
    // The control behind a sheet window, or null for any other window.
    static SpreadControl* ControlOfWindow(HWND window);
    // Something changed the model from outside the window: repaint and bring the editor in step.
    void ModelChanged();

    // The cell under a client point: column and row 0 for the headings; false outside any cell.
    bool CellAt(QPoint point, std::int32_t* col, std::int32_t* row) const;
    // The client rectangle of a shown cell; empty when it is scrolled out.
    QRect CellRect(std::int32_t col, std::int32_t row) const;
    // The sheet tab of a sheet (from 0) along the window's foot; empty while the tabs are not shown.
    QRect TabRect(int sheet) const;
    // The open editor, or null.
    CellEditor* Editor() const { return editor_.get(); }

    LRESULT HandleMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override;
    SpreadControl& Control() override { return control_; }

private:
    void Paint();
    void DrawItem(HDC dc, std::int32_t col, std::int32_t row, const QRectF& rect);
    // A key with the modifiers held for it (1 Shift, 2 Ctrl, 4 Alt).
    void KeyPressed(WPARAM key, short shift);
    void CharacterTyped(wchar_t character);
    void ButtonDown(QPoint point, bool extend);
    void ButtonUp(QPoint point);
    void DoubleClicked(QPoint point);
    void HeaderColumnClicked(std::int32_t col, std::int32_t row, bool twice);
    void RightClicked(QPoint point);
    void Dragged(QPoint point);
    void Hovered(QPoint point);
    void ShowTip();
    void Scroll(int bar, WORD code);
    void ScrollTo(std::int32_t leftCol, std::int32_t topRow);
    void UpdateScrollBars();
    void EnsureVisible(std::int32_t col, std::int32_t row);
    void MoveByPage(bool down);
    void ToClipboard(bool cut);
    void FromClipboard();
    void EditorKey(short key, short shift);
    // Opens or closes the editor to match the control's edit mode, and repaints.
    void Sync();
    // The type of the active cell of the shown sheet.
    CellType ActiveCellType();
    void Invalidate();
    short ShiftState() const;
    LineBand VisibleColumns() const;
    LineBand VisibleRows() const;
    int HeadingWidth() const;
    int HeadingHeight() const;
    int TabStripHeight() const;
    void PaintTabs(QPainter& painter);

    SpreadControl& control_;
    HWND window_ = nullptr;
    std::unique_ptr<CellEditor> editor_;
    bool refusalShown_ = false;         // the message pane names a refused edit
    std::int32_t pressedButtonCol_ = 0; // a button cell held down, 0 for none
    std::int32_t movingCol_ = 0;        // a selected column dragged by its heading, 0 for none
    std::int32_t pressedButtonRow_ = 0;
    bool selecting_ = false;
    bool painting_ = false;      // inside Paint, while sinks draw owner-drawn cells
    std::int32_t hoverCol_ = -1; // the cell under the resting mouse, whose tip is asked for
    std::int32_t hoverRow_ = -1;
};

} // namespace rux::spread
