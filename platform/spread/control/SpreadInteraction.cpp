/*
 * Carries out what a person does on the shown sheet: moving, clicking, editing, switching sheets,
 * and copying or pasting blocks. Most actions first test whether they are allowed, then raise an
 * event whose by-reference arguments let the sinks cancel or change it, and only then alter the
 * workbook. An edit runs from BeginEdit through TypeText or ReplaceEditText to CommitEdit or
 * CancelEdit; its text is kept here, while the flag that it is open lies in the control's state.
 * Sinks run inside these methods and may move the cell or end the edit, so state is read again
 * after events where that matters.
 */
#include "platform/spread/control/SpreadInteraction.h"

#include "platform/spread/control/SpreadControl.h"
#include "platform/spread/control/SpreadState.h"
#include "platform/spread/formulas/FormulaParser.h"
#include "platform/spread/workbook/CellFormat.h"

#include "platform/oleaut/text/Bstr.h"

#include <algorithm>
#include <utility>

namespace rux::spread {

namespace {

// Key of the workbook setting that MoveAfterEnter reads to choose its direction.
constexpr DISPID kEditEnterAction = 46;

// A by-reference event argument pointing at a local the sinks may change.
template <class T>
CComVariant ByRef(VARTYPE type, T* target)
{
    // The type must match what the pointer points at, because a sink writes through it by that
    // type alone. The local has to outlive the Fire call.
    CComVariant argument;
    argument.vt = static_cast<VARTYPE>(type | VT_BYREF);
    argument.byref = target;
    return argument;
}

// By-reference arguments point at locals: they must not be freed with the argument list.
void Detach(std::vector<CComVariant>& arguments)
{
    for (CComVariant& argument : arguments)
        if (argument.vt & VT_BYREF)
            argument.vt = VT_EMPTY;
}

// Cell types not listed here count as editable, so a new type that takes no typed text has to be
// added to the list.
bool TakesText(CellType type)
{
    switch (type) {
    case CellType::StaticText:
    case CellType::Button:
    case CellType::Pic:
    case CellType::Picture:
    case CellType::OwnerDrawn:
    case CellType::CheckBox: return false;
    default: return true;
    }
}

// Rows of cell texts from text with cells separated by tabs and rows by line
// ends (CR LF, LF or CR); a line end closing the text starts no further row.
std::vector<std::vector<std::wstring>> SplitBlockText(const std::wstring& text)
{
    // Starting with one row of one empty cell keeps both back() calls valid and makes empty text a
    // block of one empty cell. "a\tb\r\n" gives one row of two cells, and "x\n\n" gives two rows,
    // the second holding one empty cell.
    std::vector<std::vector<std::wstring>> rows(1, std::vector<std::wstring>(1));
    for (std::size_t i = 0; i < text.size(); ++i) {
        const wchar_t c = text[i];
        if (c == L'\t') {
            rows.back().emplace_back();
        } else if (c == L'\r' || c == L'\n') {
            // CR LF is one line end, so its LF is skipped and does not start a second row.
            if (c == L'\r' && i + 1 < text.size() && text[i + 1] == L'\n')
                ++i;
            if (i + 1 < text.size())
                rows.emplace_back(1);
        } else {
            rows.back().back() += c;
        }
    }
    return rows;
}

} // namespace

SpreadInteraction::SpreadInteraction(SpreadControl& control) : control_(control) {}

// The active sheet is the one shown. It can differ from the control's working sheet, which is why
// copy and paste also have forms that take a sheet index.
int SpreadInteraction::SheetIndex() const
{
    return control_.Book().ActiveSheet();
}

Sheet& SpreadInteraction::ShownSheet()
{
    return control_.Book().SheetAt(SheetIndex());
}

// True means the cell is now active, including when it already was. False means it lies outside
// the sheet or a sink cancelled the move. Callers such as Click rely on this to decide whether to
// go on.
bool SpreadInteraction::MoveTo(std::int32_t col, std::int32_t row)
{
    Sheet& sheet = ShownSheet();
    SheetView& view = sheet.View();
    if (col < 1 || row < 1 || col > sheet.MaxCols() || row > sheet.MaxRows())
        return false;
    // Staying put raises no LeaveCell and leaves the selection as it is.
    if (col == view.activeCol && row == view.activeRow)
        return true;
    // LeaveCell is raised before anything changes, so a cancelling sink finds the old cell still
    // active and there is nothing to undo.
    VARIANT_BOOL cancel = VARIANT_FALSE;
    std::vector<CComVariant> arguments{
        CComVariant(static_cast<int>(view.activeCol)), CComVariant(static_cast<int>(view.activeRow)),
        CComVariant(static_cast<int>(col)), CComVariant(static_cast<int>(row)), ByRef(VT_BOOL, &cancel)};
    control_.Fire(SpreadEvent::LeaveCell, arguments);
    Detach(arguments);
    if (cancel != VARIANT_FALSE)
        return false;
    view.activeCol = col;
    view.activeRow = row;
    // A move collapses the selection to the single new cell.
    view.selection = CellBlock{col, row, col, row};
    // Keep the active cell in view: it becomes the first shown cell when it lies before it.
    view.leftCol = std::min(view.leftCol, col);
    view.topRow = std::min(view.topRow, row);
    return true;
}

// A click on the cell that is already active still raises Click, since MoveTo answers true for it.
void SpreadInteraction::Click(std::int32_t col, std::int32_t row)
{
    if (MoveTo(col, row))
        control_.Fire(SpreadEvent::Click, {CComVariant(static_cast<int>(col)), CComVariant(static_cast<int>(row))});
}

// DblClick comes before the edit opens, so its sinks can still change the cell. Action 1 tells
// BeforeEditMode's sinks that a double click began the edit.
void SpreadInteraction::DoubleClick(std::int32_t col, std::int32_t row)
{
    if (!MoveTo(col, row))
        return;
    control_.Fire(SpreadEvent::DblClick, {CComVariant(static_cast<int>(col)), CComVariant(static_cast<int>(row))});
    BeginEdit(1);
}

void SpreadInteraction::RightClick(short clickType, std::int32_t col, std::int32_t row, std::int32_t xTwips,
                                   std::int32_t yTwips)
{
    control_.Fire(SpreadEvent::RightClick,
                  {CComVariant(clickType), CComVariant(static_cast<int>(col)), CComVariant(static_cast<int>(row)),
                   CComVariant(static_cast<int>(xTwips)), CComVariant(static_cast<int>(yTwips))});
}

// Only cells of the button type raise the event; the active cell does not move, and the pressed
// state travels as 1 or 0.
void SpreadInteraction::PressButton(std::int32_t col, std::int32_t row, bool pressed)
{
    if (control_.Book().StyleAt(SheetIndex(), col, row).Type() != CellType::Button)
        return;
    control_.Fire(SpreadEvent::ButtonClicked, {CComVariant(static_cast<int>(col)), CComVariant(static_cast<int>(row)),
                                               CComVariant(static_cast<short>(pressed ? 1 : 0))});
}

// The sinks supply the tip through by-reference locals. It is shown only if they set the show flag
// and gave some text; multiLine and width are offered to them but not used here.
bool SpreadInteraction::TipFor(std::int32_t col, std::int32_t row, std::wstring* text)
{
    SHORT multiLine = 0;
    LONG width = 0;
    BSTR tip = nullptr;
    VARIANT_BOOL show = VARIANT_FALSE;
    std::vector<CComVariant> arguments{CComVariant(static_cast<int>(col)),
                                       CComVariant(static_cast<int>(row)),
                                       ByRef(VT_I2, &multiLine),
                                       ByRef(VT_I4, &width),
                                       ByRef(VT_BSTR, &tip),
                                       ByRef(VT_BOOL, &show)};
    control_.Fire(SpreadEvent::TextTipFetch, arguments);
    Detach(arguments);
    *text = tip != nullptr ? std::wstring(tip, SysStringLen(tip)) : std::wstring();
    // The sink's string belongs to this method once the event returns. It has been copied by now,
    // and freeing a null BSTR does nothing.
    SysFreeString(tip);
    return show != VARIANT_FALSE && !text->empty();
}

bool SpreadInteraction::ToggleCheckBox(std::int32_t col, std::int32_t row)
{
    const CellStyle& style = control_.Book().StyleAt(SheetIndex(), col, row);
    // Locking counts only while the sheet is protected, the same rule as in CanEdit.
    if (style.Type() != CellType::CheckBox || (ShownSheet().Protected() && style.locked))
        return false;
    // Just "1" counts as checked, so an empty cell or one with other text becomes "1" on its first
    // toggle.
    std::wstring text = control_.Book().TextAt(SheetIndex(), col, row) == L"1" ? L"0" : L"1";
    if (!control_.Book().SetCellText(SheetIndex(), col, row, text, nullptr))
        return false;
    control_.Fire(SpreadEvent::Change, {CComVariant(static_cast<int>(col)), CComVariant(static_cast<int>(row))});
    return true;
}

// Asks the sinks first, then lifts the column out, closes the gap, opens a new column at the
// target and puts the content there. With column 2 and target 5, the old columns 3 to 5 become 2
// to 4 and the moved one becomes 5.
bool SpreadInteraction::MoveColumn(std::int32_t col, std::int32_t target)
{
    Sheet& sheet = ShownSheet();
    if (col < 1 || target < 1 || col > sheet.MaxCols() || target > sheet.MaxCols() || col == target)
        return false;
    CComVariant cancel(false);
    std::vector<CComVariant> arguments{CComVariant(static_cast<int>(col)), CComVariant(static_cast<int>(col)),
                                       CComVariant(static_cast<int>(target)),
                                       ByRef(VT_VARIANT, static_cast<VARIANT*>(&cancel))};
    control_.Fire(SpreadEvent::ColumnMoved, arguments);
    Detach(arguments);
    // Only a real boolean true cancels; a sink that leaves another type in the variant does not
    // stop the move.
    if (cancel.vt == VT_BOOL && cancel.boolVal != VARIANT_FALSE)
        return false;
    // The column's cells and settings leave their place and are put back before the target.
    std::int32_t lastCol = 0;
    std::int32_t lastRow = 0;
    sheet.UsedExtent(&lastCol, &lastRow);
    std::vector<Cell> cells;
    // Row 0 is taken too, so what is stored there moves with its column. An absent cell gets a
    // blank placeholder, which keeps the index in the list equal to the row.
    for (std::int32_t row = 0; row <= lastRow; ++row) {
        Cell* cell = sheet.Find(col, row);
        cells.push_back(cell != nullptr ? std::move(*cell) : Cell{});
    }
    // The settings are copied before the deletion, because DeleteCols removes the column they
    // belong to.
    LineSettings settings = sheet.Column(col);
    sheet.DeleteCols(col, 1);
    sheet.InsertCols(target, 1);
    // Blank cells are skipped, so no empty entries are created in the new column.
    for (std::int32_t row = 0; row <= lastRow; ++row)
        if (!cells[static_cast<std::size_t>(row)].IsBlank())
            sheet.At(target, row) = std::move(cells[static_cast<std::size_t>(row)]);
    sheet.Column(target) = settings;
    // The cells were moved on the sheet itself and not through the workbook's SetCellText, so the
    // workbook has to be told here that formulas and content changed.
    control_.Book().FormulasChanged();
    control_.Book().Touch();
    return true;
}

// Sets the selection alone: the active cell stays and no event is raised.
void SpreadInteraction::SelectBlock(const CellBlock& block)
{
    ShownSheet().View().selection = block;
}

// The active cell can be edited if its type takes typed text and it is not a locked cell of a
// protected sheet.
bool SpreadInteraction::CanEdit() const
{
    const Sheet& sheet = control_.Book().SheetAt(SheetIndex());
    const CellStyle& style = control_.Book().StyleAt(SheetIndex(), sheet.View().activeCol, sheet.View().activeRow);
    return TakesText(style.Type()) && !(sheet.Protected() && style.locked);
}

bool SpreadInteraction::Editing() const
{
    return control_.State().editMode;
}

// True means an edit is open, including one that was open before the call. Action 2 skips
// BeforeEditMode and with it the sinks' chance to cancel; the other callers here pass 0 for a key
// and 1 for a double click.
bool SpreadInteraction::BeginEdit(std::int32_t action)
{
    if (Editing())
        return true;
    if (!CanEdit())
        return false;
    const SheetView& view = ShownSheet().View();
    if (action != 2) {
        CComVariant cursor(0);
        CComVariant cancel(false);
        std::vector<CComVariant> arguments{
            CComVariant(static_cast<int>(view.activeCol)), CComVariant(static_cast<int>(view.activeRow)),
            CComVariant(static_cast<int>(action)), ByRef(VT_VARIANT, static_cast<VARIANT*>(&cursor)),
            ByRef(VT_VARIANT, static_cast<VARIANT*>(&cancel))};
        control_.Fire(SpreadEvent::BeforeEditMode, arguments);
        Detach(arguments);
        // The sink's answer is converted to a boolean, so a nonzero number cancels as well. An
        // answer that does not convert is taken as no.
        CComVariant cancelled;
        if (SUCCEEDED(cancelled.ChangeType(VT_BOOL, &cancel)) && cancelled.boolVal != VARIANT_FALSE)
            return false;
    }
    OpenEditorOnActiveCell();
    // The content is recorded before EditMode is raised, so a cell rewritten by a sink can be told
    // from one left alone. The edit flag is also set before the event, so sinks see the edit as
    // open and may end it.
    const CellContent before = ActiveCellContent();
    control_.State().editMode = true;
    // This object carries the callback by which the open edit can be ended through the control. It
    // exists only while the edit is open, so CommitEdit and CancelEdit both reset it.
    openEdit_ = std::make_unique<win::OpenEdit>([this] { return control_.EndOpenEdit(); });
    control_.Fire(SpreadEvent::EditMode,
                  {CComVariant(static_cast<int>(view.activeCol)), CComVariant(static_cast<int>(view.activeRow)),
                   CComVariant(static_cast<short>(1)), CComVariant(false)});
    // The sinks may have written what the cell's edit shows (a formula for its value): that is what the editor
    // opens with, and no change of the user's. A cell given only another type keeps the text it showed, so a
    // date is edited as the date shown, never as the number of days it holds.
    if (Editing() && !(ActiveCellContent() == before))
        OpenEditorOnActiveCell();
    return true;
}

// Formula and value together identify what a cell holds. Type and format are left out on purpose,
// so a sink that changes only those does not make BeginEdit reload the editor.
SpreadInteraction::CellContent SpreadInteraction::ActiveCellContent()
{
    const SheetView& view = ShownSheet().View();
    const Cell* cell = ShownSheet().Find(view.activeCol, view.activeRow);
    if (cell == nullptr)
        return {};
    return {cell->HasFormula() ? cell->Formula() : std::wstring(),
            control_.Book().ValueAt(SheetIndex(), view.activeCol, view.activeRow)};
}

void SpreadInteraction::OpenEditorOnActiveCell()
{
    const SheetView& view = ShownSheet().View();
    const Cell* cell = ShownSheet().Find(view.activeCol, view.activeRow);
    const CellStyle& style = control_.Book().StyleAt(SheetIndex(), view.activeCol, view.activeRow);
    const CellValue value = control_.Book().ValueAt(SheetIndex(), view.activeCol, view.activeRow);
    // The stored formula has no leading equals sign. It is put back so that the text, when written
    // again, is read as a formula.
    if (cell != nullptr && cell->HasFormula())
        originalText_ = L"=" + cell->Formula();
    else if (style.Type() == CellType::Date && value.IsNumber())
        // A date in the cell's order with its year in full: a shown year of two digits would lose its century.
        originalText_ = DateEditText(value.number, style.dateFormat);
    else
        originalText_ = control_.Book().TextAt(SheetIndex(), view.activeCol, view.activeRow);
    // Both texts start out equal, and CommitEdit takes a difference between them as the user's
    // change. An edit opened and closed untouched therefore writes nothing.
    editText_ = originalText_;
    editTextSelected_ = control_.State().editReplace;
}

// The typed character replaces the cell's text and does not add to it. False means that an edit
// was already open or none could be begun.
bool SpreadInteraction::BeginEditWith(wchar_t character)
{
    if (Editing() || !BeginEdit(0))
        return false;
    TypeText(std::wstring(1, character));
    return true;
}

// Unlike TypeText, this raises no EditChange and does not ask whether an edit is open.
void SpreadInteraction::ReplaceEditText(const std::wstring& text)
{
    editText_ = text;
    editTextSelected_ = false;
}

void SpreadInteraction::TypeText(const std::wstring& text)
{
    if (!Editing())
        return;
    // The text given is the whole new content of the editor, not a piece to insert.
    editText_ = text;
    editTextSelected_ = false;
    const SheetView& view = ShownSheet().View();
    control_.Fire(SpreadEvent::EditChange,
                  {CComVariant(static_cast<int>(view.activeCol)), CComVariant(static_cast<int>(view.activeRow))});
}

// True means no edit is left to write, also when none was open. False means the text was refused
// and the edit stays open with what was typed.
bool SpreadInteraction::CommitEdit(std::wstring* error)
{
    if (!Editing())
        return true;
    const SheetView& view = ShownSheet().View();
    // The position is copied, because sinks of the events below may move the active cell and both
    // events must name the cell that was edited.
    std::int32_t col = view.activeCol;
    std::int32_t row = view.activeRow;
    bool changed = editText_ != originalText_;
    std::wstring refusal;
    if (changed && !WriteEditText(col, row, &refusal)) {
        // The edit goes on; the host's window says why, as does the caller's error.
        refusal_ = refusal;
        if (error != nullptr)
            *error = refusal;
        return false;
    }
    // The edit is closed before the events go out, so a sink that calls back finds no open edit
    // and cannot commit the same text twice.
    control_.State().editMode = false;
    openEdit_.reset();
    control_.Fire(SpreadEvent::EditMode, {CComVariant(static_cast<int>(col)), CComVariant(static_cast<int>(row)),
                                          CComVariant(static_cast<short>(0)), CComVariant(changed)});
    if (changed)
        control_.Fire(SpreadEvent::Change, {CComVariant(static_cast<int>(col)), CComVariant(static_cast<int>(row))});
    return true;
}

// Tries three readings in turn: a date cell insists on a date of its own format, then the workbook
// takes the text as for any cell, and last an edit-type cell may keep an unreadable formula as
// text.
bool SpreadInteraction::WriteEditText(std::int32_t col, std::int32_t row, std::wstring* error)
{
    Workbook& book = control_.Book();
    // A date cell takes a whole date in the order it shows, or nothing: a text read in another order would
    // store another day, and a text kept as it is would leave the cell without its date.
    const CellStyle& style = book.StyleAt(SheetIndex(), col, row);
    double date = 0;
    // Empty text clears the date, and text starting with "=" is left for the formula reader, so
    // neither is checked as a date.
    if (style.Type() == CellType::Date && !editText_.empty() && editText_[0] != L'=' &&
        !ReadDateOfFormat(editText_, style.dateFormat, &date)) {
        if (error != nullptr)
            *error = L"\"" + editText_ + L"\" is not a date in the form " + DateFormPicture(style.dateFormat);
        return false;
    }
    if (book.SetCellText(SheetIndex(), col, row, editText_, error))
        return true;
    // A text cell keeps a typed formula it cannot read as the text typed, so
    // nothing typed is lost and the host may read it in a language of its own.
    const bool formula = !editText_.empty() && editText_[0] == L'=';
    // "=SUM(" typed into a cell of type Edit is thus stored as those five characters, while in a
    // number cell it is refused and the edit goes on. Header cells, with a column below 1, do not
    // get this fallback.
    if (!formula || col < 1 || book.StyleAt(SheetIndex(), col, row).Type() != CellType::Edit)
        return false;
    // The value is stored as text directly, since SetCellText would try to parse the formula
    // again.
    book.SetCellValue(SheetIndex(), col, row, CellValue::FromText(editText_));
    return true;
}

// Reading the refusal also clears it, so one failed commit is reported once.
std::wstring SpreadInteraction::TakeRefusal()
{
    return std::exchange(refusal_, std::wstring());
}

// Nothing has to be restored, because typing changed only the edit text and not the cell. EditMode
// reports the end with its changed flag false, and no Change follows.
void SpreadInteraction::CancelEdit()
{
    if (!Editing())
        return;
    control_.State().editMode = false;
    openEdit_.reset();
    const SheetView& view = ShownSheet().View();
    control_.Fire(SpreadEvent::EditMode,
                  {CComVariant(static_cast<int>(view.activeCol)), CComVariant(static_cast<int>(view.activeRow)),
                   CComVariant(static_cast<short>(0)), CComVariant(false)});
}

// Ends the edit and keeps the user on the same cell, even if a sink of the commit's events moved
// on. A refused text gives false and leaves the edit open.
bool SpreadInteraction::EndEditInPlace()
{
    if (!Editing())
        return true;
    // Sheet and cell are noted before the commit, for its events may change both.
    const int sheet = SheetIndex();
    const std::int32_t col = ShownSheet().View().activeCol;
    const std::int32_t row = ShownSheet().View().activeRow;
    if (!CommitEdit(nullptr))
        return false;
    // A sheet may move on after writing, as after Enter; the user asked for something else than a move.
    const SheetView& view = ShownSheet().View();
    // The move back is made only on the same sheet and with no new edit open; otherwise it would
    // disturb what the sinks chose. It goes through MoveTo and so raises LeaveCell, which can
    // cancel it.
    if (!Editing() && SheetIndex() == sheet && (view.activeCol != col || view.activeRow != row))
        MoveTo(col, row);
    // A sink may have opened another edit in the meantime, so the state is asked once more.
    return !Editing();
}

// A missing setting, or one that holds no integer, counts as action 0 and leaves the cell where it
// is. Moves past the edge need no check here because MoveTo refuses them.
void SpreadInteraction::MoveAfterEnter()
{
    auto& settings = control_.Book().Settings();
    auto found = settings.find(kEditEnterAction);
    std::int32_t action = found != settings.end() && found->second.index() == 0 ? std::get<std::int32_t>(found->second)
                                                                                : 0;
    const Sheet& sheet = ShownSheet();
    std::int32_t col = sheet.View().activeCol;
    std::int32_t row = sheet.View().activeRow;
    switch (action) {
    case 1: MoveTo(col, row - 1); break;
    case 2: MoveTo(col, row + 1); break;
    case 3: MoveTo(col - 1, row); break;
    case 4: MoveTo(col + 1, row); break;
    // Cases 5 and 6 wrap around: on a sheet of 10 columns, case 5 goes from column 10 to column 1
    // of the next row, and case 6 from column 1 to column 10 of the row above. From the first row,
    // case 6 would reach row 0 and stays put.
    case 5: col < sheet.MaxCols() ? MoveTo(col + 1, row) : MoveTo(1, row + 1); break;
    case 6: col > 1 ? MoveTo(col - 1, row) : MoveTo(sheet.MaxCols(), row - 1); break;
    case 8: MoveTo(1, row + 1); break;
    default: break;
    }
}

// The sinks see the key first and may replace it. What follows acts on their code, and the return
// value hands it to the caller; a sink that sets 0 thus suppresses the key.
short SpreadInteraction::KeyDown(short key, short shift)
{
    SHORT code = key;
    std::vector<CComVariant> arguments{ByRef(VT_I2, &code), CComVariant(shift)};
    control_.Fire(SpreadEvent::KeyDown, arguments);
    Detach(arguments);
    const SheetView& view = ShownSheet().View();
    // During an edit only Enter and Escape act here, so arrow keys do not leave the cell. After a
    // refused commit, Enter does not move either.
    if (Editing()) {
        if (code == SpreadKey::Enter && CommitEdit(nullptr))
            MoveAfterEnter();
        else if (code == SpreadKey::Escape)
            CancelEdit();
        return code;
    }
    switch (code) {
    case SpreadKey::Left: MoveTo(view.activeCol - 1, view.activeRow); break;
    case SpreadKey::Right: MoveTo(view.activeCol + 1, view.activeRow); break;
    case SpreadKey::Up: MoveTo(view.activeCol, view.activeRow - 1); break;
    case SpreadKey::Down: MoveTo(view.activeCol, view.activeRow + 1); break;
    case SpreadKey::Home:
    case SpreadKey::End: MoveToEdge(code == SpreadKey::End, (shift & 2) != 0); break;
    case SpreadKey::F2: BeginEdit(0); break;
    case SpreadKey::Enter: MoveAfterEnter(); break;
    default: break;
    }
    return code;
}

// End goes to the last used column and Home to the first; the row changes only for the whole
// sheet. With cells used up to column 3, row 4 and row 2 active, End gives (3, 2), whole-sheet End
// (3, 4) and whole-sheet Home (1, 1).
void SpreadInteraction::MoveToEdge(bool end, bool wholeSheet)
{
    const Sheet& sheet = ShownSheet();
    std::int32_t lastCol = 0;
    std::int32_t lastRow = 0;
    sheet.UsedExtent(&lastCol, &lastRow);
    // An empty sheet can report an extent of 0, which is no valid cell, so the target is at least
    // column 1, and likewise row 1 below.
    const std::int32_t col = end ? std::max(lastCol, 1) : 1;
    const std::int32_t row = !wholeSheet ? sheet.View().activeRow : end ? std::max(lastRow, 1) : 1;
    MoveTo(col, row);
}

void SpreadInteraction::MouseEvent(DISPID event, short button, short shift, std::int32_t x, std::int32_t y)
{
    control_.Fire(event, {CComVariant(button), CComVariant(shift), CComVariant(static_cast<int>(x)),
                          CComVariant(static_cast<int>(y))});
}

// False means that nothing was switched: the index names no sheet or the sheet is already shown.
// This method asks no sink for permission; SheetChanged only reports the switch.
bool SpreadInteraction::ShowSheet(int index)
{
    Workbook& book = control_.Book();
    if (!book.IsSheet(index) || index == book.ActiveSheet())
        return false;
    // The edit is kept, as leaving the cell keeps it; an edit that cannot be written goes.
    if (Editing() && !CommitEdit(nullptr))
        CancelEdit();
    // The old index is read after the edit has ended, since the commit's events may themselves
    // have changed the sheet. The event counts sheets from 1, the workbook from 0.
    int old = book.ActiveSheet();
    book.SetActiveSheet(index);
    control_.Fire(SpreadEvent::SheetChanged,
                  {CComVariant(static_cast<short>(old + 1)), CComVariant(static_cast<short>(index + 1))});
    return true;
}

std::wstring SpreadInteraction::CopySelection()
{
    return CopySelection(SheetIndex());
}

// Gives the selection as tab-separated cells and CR LF separated rows, with the texts as shown, so
// a formula is copied as its result. No line end follows the last row.
std::wstring SpreadInteraction::CopySelection(int sheetIndex)
{
    Sheet& sheet = control_.Book().SheetAt(sheetIndex);
    const CellBlock block = WidenedBlock(sheet, sheet.View().selection);
    std::int32_t lastCol = 0;
    std::int32_t lastRow = 0;
    sheet.UsedExtent(&lastCol, &lastRow);
    std::wstring text;
    // The block is cut at the last used row and column, so selecting whole rows does not produce
    // endless empty cells. The inner maximum keeps at least the first row and column, and a block
    // beyond the used area still gives one empty cell.
    for (std::int32_t row = block.row; row <= std::min(block.row2, std::max(lastRow, block.row)); ++row) {
        if (row > block.row)
            text += L"\r\n";
        for (std::int32_t col = block.col; col <= std::min(block.col2, std::max(lastCol, block.col)); ++col) {
            if (col > block.col)
                text += L'\t';
            text += control_.Book().TextAt(sheetIndex, col, row);
        }
    }
    return text;
}

// The text is taken before the block is cleared. Both steps widen the same selection, but the
// clearing is not cut at the used extent.
std::wstring SpreadInteraction::CutSelection()
{
    std::wstring text = CopySelection();
    control_.Book().ClearBlock(SheetIndex(), WidenedBlock(ShownSheet(), ShownSheet().View().selection), true);
    return text;
}

bool SpreadInteraction::Paste(const std::wstring& text, std::wstring* error)
{
    return Paste(SheetIndex(), text, error);
}

// Works in two passes, checking all formulas before writing the first cell, so one that does not
// parse leaves the sheet unchanged. The block is written from the given sheet's active cell to the
// right and down.
bool SpreadInteraction::Paste(int sheetIndex, const std::wstring& text, std::wstring* error)
{
    std::vector<std::vector<std::wstring>> rows = SplitBlockText(text);
    for (const auto& items : rows)
        for (const std::wstring& item : items)
            if (!item.empty() && item[0] == L'=') {
                // The parser takes the formula without its equals sign, while the error text
                // quotes the item as it was pasted.
                FormulaParseResult parsed = ParseFormula(std::wstring_view(item).substr(1));
                if (!parsed.tree) {
                    if (error != nullptr)
                        *error = L"The formula \"" + item + L"\" does not parse: " + parsed.error;
                    return false;
                }
            }
    Sheet& sheet = control_.Book().SheetAt(sheetIndex);
    // The starting cell is copied before the writing begins, so the whole block is placed relative
    // to one fixed corner.
    const std::int32_t firstCol = sheet.View().activeCol;
    const std::int32_t firstRow = sheet.View().activeRow;
    for (std::size_t r = 0; r < rows.size(); ++r)
        for (std::size_t c = 0; c < rows[r].size(); ++c) {
            const std::int32_t col = firstCol + static_cast<std::int32_t>(c);
            const std::int32_t row = firstRow + static_cast<std::int32_t>(r);
            // Cells that would fall outside the sheet are dropped without an error. With the
            // active cell in the last column, only the first item of each row is stored.
            if (sheet.Contains(col, row) && !control_.Book().SetCellText(sheetIndex, col, row, rows[r][c], error))
                return false;
        }
    return true;
}

} // namespace rux::spread
