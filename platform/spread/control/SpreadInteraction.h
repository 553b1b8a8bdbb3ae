#pragma once
// What a person does on the control, without a screen: moving the active
// cell, editing in a cell, keys, clicks, sheet tabs and the clipboard. Each
// action changes the model and raises the control's events in the order its
// hosts expect; the widget only turns input into these calls and paints.

#include "platform/spread/workbook/Sheet.h"

#include "platform/oleaut/variant/Dispatch.h"
#include "platform/win/windows/OpenEdits.h"

#include <cstdint>
#include <memory>
#include <string>

namespace rux::spread {

class SpreadControl;

// Virtual-key codes the control handles itself.
namespace SpreadKey {
inline constexpr short Tab = 9;
inline constexpr short Enter = 13;
inline constexpr short Escape = 27;
inline constexpr short PageUp = 33;
inline constexpr short PageDown = 34;
inline constexpr short End = 35;
inline constexpr short Home = 36;
inline constexpr short Left = 37;
inline constexpr short Up = 38;
inline constexpr short Right = 39;
inline constexpr short Down = 40;
inline constexpr short Delete = 46;
inline constexpr short F2 = 113;
} // namespace SpreadKey

class SpreadInteraction {
public:
    explicit SpreadInteraction(SpreadControl& control);

    // The shown sheet; actions work on it.
    Sheet& ShownSheet();

    // LeaveCell (its sinks may cancel), then the move. False when cancelled or outside the sheet.
    bool MoveTo(std::int32_t col, std::int32_t row);
    // Home and End: the first column or the last used one, in the active row or, with wholeSheet, in the first or
    // the last used row.
    void MoveToEdge(bool end, bool wholeSheet);
    void Click(std::int32_t col, std::int32_t row);
    // Click, then edit mode for an editable cell.
    void DoubleClick(std::int32_t col, std::int32_t row);
    void RightClick(short clickType, std::int32_t col, std::int32_t row, std::int32_t xTwips, std::int32_t yTwips);
    // ButtonClicked for a button cell, pressed or released.
    void PressButton(std::int32_t col, std::int32_t row, bool pressed);
    // TextTipFetch: the sinks say whether and what to show; false when no tip is shown.
    bool TipFor(std::int32_t col, std::int32_t row, std::wstring* text);
    // Turns a check box cell on or off unless it is locked on a protected sheet: Change. False when nothing changed.
    bool ToggleCheckBox(std::int32_t col, std::int32_t row);
    // ColumnMoved; the sinks answer whether the move is allowed.
    bool MoveColumn(std::int32_t col, std::int32_t target);
    void SelectBlock(const CellBlock& block);

    // Whether the active cell may be edited: not locked on a protected sheet, and of a type that takes text.
    bool CanEdit() const;
    // BeforeEditMode (its sinks may cancel), then EditMode(entering). action: 0 keyboard, 1 mouse, 2 code.
    // The editor opens with the cell's text as it stands once the sinks have prepared the cell for its edit
    // (a type they give it alone changes nothing: the cell's shown text stays); in replace mode that text is
    // selected, so that what is typed replaces it, else the caret follows it.
    bool BeginEdit(std::int32_t action);
    // A character typed on a cell that is not being edited: its edit begins with the character in place of
    // the cell's text. False when the cell cannot be edited.
    bool BeginEditWith(wchar_t character);
    bool Editing() const;
    const std::wstring& EditText() const { return editText_; }
    // Whether the editor's whole text is selected, as an edit in replace mode opens, until something is typed.
    bool EditTextSelected() const { return editTextSelected_; }
    // The editor's text set by a caller of the control, without EditChange.
    void ReplaceEditText(const std::wstring& text);
    // The text in the editor changed: EditChange.
    void TypeText(const std::wstring& text);
    // Writes the editor's text when it differs from the text the editor opened with; EditMode(leaving, changed),
    // Change when it changed. An edit left without typing writes nothing. The active cell stays:
    // each key that ends an edit makes its own move (Enter the Enter move, Tab the next column). A formula
    // that does not parse is kept as text in a text cell; in a cell of another type the edit goes on:
    // false, and *error says why. A date cell refuses a text that is not a whole date in the order it shows
    // in the same way.
    bool CommitEdit(std::wstring* error);
    // Why the last edit was refused, once: the window shows it to the user. Empty when nothing was refused.
    std::wstring TakeRefusal();
    void CancelEdit();
    // Ends the edit as Enter does, for a command, a save, a switch or a close that reads the sheet: written
    // through the sheet's events or refused, the edit then going on. The active cell stays where the edit
    // was, should the sheet's own handling of the end move it. False while the edit is still open.
    bool EndEditInPlace();

    // KeyDown (its sinks may change the key through the reference), then the control's own handling
    // of the key that is left. Returns that key.
    short KeyDown(short key, short shift);
    void MouseEvent(DISPID event, short button, short shift, std::int32_t x, std::int32_t y);

    // Shows another sheet (index from 0): SheetChanged(old, new) with numbers from 1.
    bool ShowSheet(int index);

    // The selected block of the shown sheet, or of a sheet by index from 0, as
    // text: cells separated by tabs, rows by CR LF, up to the last used row and column.
    std::wstring CopySelection();
    std::wstring CopySelection(int sheet);
    // Clears the selected block's content after copying it.
    std::wstring CutSelection();
    // Pastes tab-and-line separated text at the active cell of the shown sheet,
    // or of a sheet by index. A formula that does not parse refuses the whole
    // paste, leaving the sheet as it was, and *error says why.
    bool Paste(const std::wstring& text, std::wstring* error);
    bool Paste(int sheet, const std::wstring& text, std::wstring* error);

private:
    // What the active cell holds: its formula and its value.
    struct CellContent {
        std::wstring formula;
        CellValue value;
        bool operator==(const CellContent&) const = default;
    };
    CellContent ActiveCellContent();
    int SheetIndex() const;
    void MoveAfterEnter();
    bool WriteEditText(std::int32_t col, std::int32_t row, std::wstring* error);
    // The editor's text is the active cell's: "=" and its formula, a date in its order with the year in full, or
    // its text; selected in replace mode.
    void OpenEditorOnActiveCell();

    SpreadControl& control_;
    std::wstring editText_;
    std::wstring originalText_;
    bool editTextSelected_ = false;
    std::wstring refusal_;
    // Registered while the edit is open, so that the program ends it before it reads the document.
    std::unique_ptr<win::OpenEdit> openEdit_;
};

} // namespace rux::spread
