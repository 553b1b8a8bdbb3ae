/*
 * Edits the sheets and cells of a workbook and keeps its formulas in step with them. A new value
 * or formula goes into the Sheet first, then to the recalculator, and Touch then raises the
 * revision. Inserted or deleted lines also move the recorded formula places and rewrite the
 * references inside formula texts before anything is recalculated. The cell methods do not check
 * the sheet index, so callers must pass a valid one.
 */
#include "platform/spread/workbook/Workbook.h"

#include "platform/spread/formulas/FormulaParser.h"
#include "platform/spread/workbook/CellFormat.h"

#include <algorithm>
#include <cwctype>

namespace rux::spread {

namespace {

// Converts one character at a time, so the length never changes. Names and functions are stored
// under this form, which makes their lookup ignore case.
std::wstring Upper(const std::wstring& text)
{
    std::wstring upper;
    for (wchar_t c : text)
        upper += static_cast<wchar_t>(std::towupper(c));
    return upper;
}

// Moves one reference for rows or columns inserted (delta > 0) or deleted (delta < 0) at `at`;
// false when it pointed into deleted lines.
bool ShiftReference(CellReference& reference, bool rows, std::int32_t at, std::int32_t delta)
{
    std::int32_t& line = rows ? reference.row : reference.col;
    if (line < at)
        return true;
    // Deleting 3 rows at 5 gives delta -3: rows 5 to 7 are gone and leave the reference as it was,
    // while row 8 moves to 5.
    if (delta < 0 && line < at - delta)
        return false;
    line += delta;
    return true;
}

} // namespace

// recalculator_ is declared last, so the other members are already constructed when it receives
// *this.
Workbook::Workbook() : recalculator_(*this)
{
    Reset();
}

std::unique_ptr<Sheet> Workbook::MakeSheet()
{
    auto sheet = std::make_unique<Sheet>(nextSheetId_++);
    // Ids run from 1 to 0xFFFF and then start again at 1, because SheetIndexOfId compares only the
    // low 16 bits; 0 is not handed out.
    if (nextSheetId_ > 0xFFFF)
        nextSheetId_ = 1;
    return sheet;
}

void Workbook::Reset()
{
    sheets_.clear();
    styles_.Clear();
    names_.clear();
    functions_.clear();
    autoCalc_ = true;
    activeSheet_ = 0;
    settings_.clear();
    nextSheetId_ = 1;
    // With no sheets left this takes the insert path and makes "Sheet1" with id 1, so the id
    // counter has to be set back before it. The custom function handler is kept.
    SetSheetCount(1);
    recalculator_.Rebuild();
    Touch();
}

// Sheets and styles have to be taken together, since cells refer to styles by their index in the
// pool. This workbook keeps its own handler and its own revision count, which moves on by one.
void Workbook::TakeContentFrom(Workbook& other)
{
    sheets_ = std::move(other.sheets_);
    nextSheetId_ = other.nextSheetId_;
    styles_ = std::move(other.styles_);
    names_ = std::move(other.names_);
    functions_ = std::move(other.functions_);
    autoCalc_ = other.autoCalc_;
    activeSheet_ = other.activeSheet_;
    settings_ = std::move(other.settings_);
    other.sheets_.clear();
    recalculator_.Rebuild(false);
    Touch();
}

int Workbook::SheetIndexOfId(std::uint32_t id) const
{
    // Only the low 16 bits count on both sides, so 0x10003 finds the sheet with id 3.
    for (std::size_t i = 0; i < sheets_.size(); ++i)
        if ((sheets_[i]->Id() & 0xFFFF) == (id & 0xFFFF))
            return static_cast<int>(i);
    return -1;
}

int Workbook::FindSheet(const std::wstring& name) const
{
    std::wstring wanted = Upper(name);
    for (std::size_t i = 0; i < sheets_.size(); ++i)
        if (Upper(sheets_[i]->Name()) == wanted)
            return static_cast<int>(i);
    return -1;
}

bool Workbook::SetSheetCount(int count)
{
    if (count < 1 || count > 32767)
        return false;
    // Sheets are dropped from the end: going from 5 to 3 deletes 2 sheets at index 3.
    if (count < SheetCount())
        return DeleteSheets(count, SheetCount() - count);
    if (count > SheetCount())
        return InsertSheets(SheetCount(), count - SheetCount());
    return true;
}

bool Workbook::InsertSheets(int at, int count)
{
    // An index equal to the sheet count is allowed and appends.
    if (at < 0 || at > SheetCount() || count < 1 || SheetCount() + count > 32767)
        return false;
    // The shown sheet stays the one shown: pages put before it move it on.
    const bool shownMoves = at <= activeSheet_ && activeSheet_ < SheetCount();
    for (int i = 0; i < count; ++i) {
        auto sheet = MakeSheet();
        // The number follows the count at that moment and not the position: two sheets put in
        // front of three become Sheet4 and Sheet5.
        sheet->SetName(L"Sheet" + std::to_wstring(SheetCount() + 1));
        sheets_.insert(sheets_.begin() + at + i, std::move(sheet));
    }
    if (shownMoves)
        activeSheet_ += count;
    recalculator_.Rebuild();
    Touch();
    return true;
}

bool Workbook::DeleteSheets(int at, int count)
{
    // Deleting all the sheets is refused, so at least one remains.
    if (at < 0 || count < 1 || at + count > SheetCount() || count >= SheetCount())
        return false;
    sheets_.erase(sheets_.begin() + at, sheets_.begin() + at + count);
    FormulasChanged();
    Touch();
    return true;
}

bool Workbook::MoveSheets(int from, int count, int before)
{
    if (from < 0 || count < 1 || from + count > SheetCount() || before < 0 || before > SheetCount())
        return false;
    // A target inside the block or at either edge of it changes nothing, so the order and the
    // revision stay as they are.
    if (before >= from && before <= from + count)
        return true;
    std::vector<std::unique_ptr<Sheet>> moved;
    for (int i = 0; i < count; ++i)
        moved.push_back(std::move(sheets_[static_cast<std::size_t>(from + i)]));
    sheets_.erase(sheets_.begin() + from, sheets_.begin() + from + count);
    // `before` counts the order before the erase. Moving 2 sheets from 0 to before 4 in A B C D E
    // leaves C D E, and target 2 then gives C D A B E.
    int target = before > from ? before - count : before;
    sheets_.insert(sheets_.begin() + target, std::make_move_iterator(moved.begin()),
                   std::make_move_iterator(moved.end()));
    Touch();
    return true;
}

// The reference points into the style pool and must not be held while new styles are interned.
const CellStyle& Workbook::StyleAt(int sheet, std::int32_t col, std::int32_t row) const
{
    return styles_.Get(SheetAt(sheet).StyleAt(col, row));
}

bool Workbook::SetCellText(int sheet, std::int32_t col, std::int32_t row, std::wstring_view text, std::wstring* error)
{
    // The formula is passed on without its "=". This is the only path that can fail or write
    // *error.
    if (!text.empty() && text[0] == L'=')
        return SetCellFormula(sheet, col, row, std::wstring(text.substr(1)), error);
    // The cell is found once, for its style and for the write: a text read as a number makes the cell
    // as a value would, so it may as well be made first.
    Sheet& target = SheetAt(sheet);
    Cell& cell = target.At(col, row);
    CellValue value;
    if (ParseInputValue(text, styles_.Get(target.StyleOf(cell, col, row)), &value))
        cell.SetValue(std::move(value));
    else
        // A text that stays a text goes into the cell without a value copied on the way.
        cell.SetText(text);
    ValueWritten(cell, sheet, col, row);
    return true;
}

bool Workbook::SetCellFormula(int sheet, std::int32_t col, std::int32_t row, const std::wstring& formula,
                              std::wstring* error)
{
    if (col < 0) {
        if (error != nullptr)
            *error = L"The row-header columns hold no formulas";
        return false;
    }
    // Parsing comes before the cell is fetched, so a formula that fails neither creates a cell nor
    // alters an existing one.
    FormulaParseResult parsed = ParseFormula(formula);
    if (!parsed.tree) {
        if (error != nullptr)
            *error = L"The formula \"=" + formula + L"\" does not parse: " + parsed.error;
        return false;
    }
    Cell& cell = SheetAt(sheet).At(col, row);
    cell.Extra().formula = formula;
    cell.FindExtra()->tree = FormulaTree(std::move(parsed.tree));
    // Until it is evaluated, the cell still holds its earlier value; this flag is what lets
    // ValueAt evaluate it on reading.
    cell.flags |= Cell::Stale;
    recalculator_.FormulaSet(sheet, col, row);
    // This asks for both the workbook's and the sheet's switch, whereas CellChanged below is given
    // the workbook's alone.
    if (AutoCalcOn(sheet))
        recalculator_.EnsureCurrent(sheet, col, row);
    recalculator_.CellChanged(sheet, col, row, autoCalc_);
    Touch();
    return true;
}

void Workbook::SetCellValue(int sheet, std::int32_t col, std::int32_t row, CellValue value)
{
    Cell& cell = SheetAt(sheet).At(col, row);
    cell.SetValue(std::move(value));
    ValueWritten(cell, sheet, col, row);
}

// The new value must already be in the cell, because its readers are told from here.
void Workbook::ValueWritten(Cell& cell, int sheet, std::int32_t col, std::int32_t row)
{
    // Everything but the style flag is cleared, including Stale, which belonged to the old
    // formula.
    cell.flags &= Cell::HasStyle;
    if (cell.FindExtra() != nullptr) {
        // The formula and tree are cleared singly because the cell's note lives in the same
        // record.
        cell.FindExtra()->formula.clear();
        cell.FindExtra()->tree.reset();
        cell.DropExtraWhenEmpty();
    }
    recalculator_.CellChanged(sheet, col, row, autoCalc_);
    Touch();
}

void Workbook::SetCellNote(int sheet, std::int32_t col, std::int32_t row, const std::wstring& note)
{
    // Setting a note makes the cell when it is missing. Values do not depend on notes, so nothing
    // is recalculated.
    Cell& cell = SheetAt(sheet).At(col, row);
    cell.Extra().note = note;
    cell.DropExtraWhenEmpty();
    Touch();
}

// Reading a missing cell creates none. With recalculation off, for the workbook or the sheet, a
// stale formula gives its last stored value.
CellValue Workbook::ValueAt(int sheet, std::int32_t col, std::int32_t row)
{
    const Cell* cell = SheetAt(sheet).Find(col, row);
    if (cell == nullptr)
        return CellValue::Empty();
    if (AutoCalcOn(sheet) && cell->HasFormula() && (cell->flags & Cell::Stale))
        return recalculator_.ValueAt(sheet, col, row);
    return cell->Value();
}

std::wstring Workbook::TextAt(int sheet, std::int32_t col, std::int32_t row)
{
    return DisplayText(ValueAt(sheet, col, row), StyleAt(sheet, col, row));
}

bool Workbook::SetCustomName(const std::wstring& name, const std::wstring& value, std::wstring* error)
{
    std::wstring key = Upper(name);
    if (key.empty()) {
        if (error != nullptr)
            *error = L"A custom name must not be empty";
        return false;
    }
    if (value.empty()) {
        // An empty value removes the name.
        names_.erase(key);
    } else {
        // The leading "=" is optional: "=A1*2" and "A1*2" parse alike, and the text is stored as
        // given. A failed parse returns before the store, so an earlier definition survives.
        FormulaParseResult parsed = ParseFormula(value[0] == L'=' ? std::wstring_view(value).substr(1) : value);
        if (!parsed.tree) {
            if (error != nullptr)
                *error = L"The value of the name " + name + L" does not parse: " + parsed.error;
            return false;
        }
        names_[key] = CustomName{value, FormulaTree(std::move(parsed.tree))};
    }
    // Any formula may use the name, so all of them are gone over again.
    FormulasChanged();
    Touch();
    return true;
}

bool Workbook::AddCustomFunction(const std::wstring& name, int parameterCount)
{
    if (name.empty() || parameterCount < 0)
        return false;
    // Adding a function again, in whatever case, replaces its parameter count.
    functions_[Upper(name)] = parameterCount;
    FormulasChanged();
    return true;
}

void Workbook::SetAutoCalc(bool value)
{
    // Switching it on evaluates nothing by itself; stale formulas are evaluated as ValueAt reads
    // them.
    autoCalc_ = value;
}

void Workbook::RecalcCell(int sheet, std::int32_t col, std::int32_t row)
{
    // Neither recalculation switch is consulted here, and a cell without a formula is left alone.
    if (Cell* cell = SheetAt(sheet).Find(col, row); cell != nullptr && cell->HasFormula()) {
        cell->flags |= Cell::Stale;
        recalculator_.EnsureCurrent(sheet, col, row);
    }
}

// Call this after the sheet's lines and the recorded formula places have moved: each place is
// looked up at its new address and the cell found there is used without a null check.
void Workbook::AdjustReferences(int sheet, bool rows, std::int32_t at, std::int32_t delta)
{
    const std::wstring& changedName = SheetAt(sheet).Name();
    // Only the cells that hold formulas are looked at, not every cell of every sheet.
    for (int index = 0; index < SheetCount(); ++index) {
        const Recalculator::CellPlaces* places = recalculator_.FormulaPlaces(index);
        if (places == nullptr)
            continue;
        Sheet& target = SheetAt(index);
        for (auto [row, col] : *places) {
            Cell& cell = *target.Find(col, row);
            // Rewrite each reference to the changed sheet where it stands in the formula text.
            const std::vector<const FormulaNode*> references = ReferencesFromTheEnd(*cell.FindExtra()->tree);
            std::wstring text = cell.FindExtra()->formula;
            for (const FormulaNode* node : references) {
                // A reference without a sheet name means the sheet its formula stands on, so it
                // counts only when that is the changed one.
                bool onSheet = node->first.sheet.empty() ? index == sheet
                                                         : Upper(node->first.sheet) == Upper(changedName);
                if (!onSheet)
                    continue;
                // The nodes belong to the parsed tree and are read-only, so the shift works on
                // copies.
                CellReference first = node->first;
                CellReference last = node->last;
                bool kept = ShiftReference(first, rows, at, delta);
                if (node->kind == FormulaNode::Kind::Range) {
                    // A range loses its deleted lines and stays while any of it is left.
                    bool lastKept = ShiftReference(last, rows, at, delta);
                    std::int32_t& firstLine = rows ? first.row : first.col;
                    std::int32_t& lastLine = rows ? last.row : last.col;
                    // Deleting rows 3 and 4 turns A3:A6 into A3:A4: the end moves from 6 to 4 and
                    // the start is set to the first line after the gap, now 3.
                    if (!kept && lastKept && lastLine >= at) {
                        firstLine = at;
                        kept = true;
                    } else if (kept && !lastKept && firstLine < at) {
                        // The same deletion turns A1:A4 into A1:A2, ending just before the gap.
                        lastLine = at - 1;
                    } else {
                        // With both ends deleted, as in A3:A4, the whole range becomes #REF!.
                        kept = kept && lastKept;
                    }
                }
                std::wstring replacement = !kept ? L"#REF!"
                                           : node->kind == FormulaNode::Kind::Range
                                               ? ReferenceText(first, true) + L":" + ReferenceText(last, false)
                                               : ReferenceText(first, true);
                // Working from the end keeps the earlier positions valid though lengths change: in
                // A9+B9, B9 becomes B10 first and A9 still starts at 0.
                text.replace(node->sourceStart, node->sourceLength, replacement);
            }
            if (text == cell.FindExtra()->formula)
                continue;
            FormulaParseResult parsed = ParseFormula(text);
            // Text and tree are replaced together or not at all, so they stay a matching pair.
            if (parsed.tree) {
                cell.FindExtra()->formula = text;
                cell.FindExtra()->tree = FormulaTree(std::move(parsed.tree));
            }
        }
    }
}

// The order matters: the recorded places must follow the moved cells before AdjustReferences looks
// formulas up by them, and recalculation needs the rewritten references.
void Workbook::InsertRows(int sheet, std::int32_t row, std::int32_t count)
{
    SheetAt(sheet).InsertRows(row, count);
    recalculator_.LinesMoved(sheet, true, row, count);
    AdjustReferences(sheet, true, row, count);
    FormulasKept();
    Touch();
}

void Workbook::DeleteRows(int sheet, std::int32_t row, std::int32_t count)
{
    SheetAt(sheet).DeleteRows(row, count);
    // A negative count marks a deletion, both here and in AdjustReferences.
    recalculator_.LinesMoved(sheet, true, row, -count);
    AdjustReferences(sheet, true, row, -count);
    FormulasKept();
    Touch();
}

void Workbook::InsertCols(int sheet, std::int32_t col, std::int32_t count)
{
    SheetAt(sheet).InsertCols(col, count);
    // False selects columns instead of rows; the order of steps is the same as for rows.
    recalculator_.LinesMoved(sheet, false, col, count);
    AdjustReferences(sheet, false, col, count);
    FormulasKept();
    Touch();
}

void Workbook::DeleteCols(int sheet, std::int32_t col, std::int32_t count)
{
    SheetAt(sheet).DeleteCols(col, count);
    recalculator_.LinesMoved(sheet, false, col, -count);
    AdjustReferences(sheet, false, col, -count);
    FormulasKept();
    Touch();
}

void Workbook::ClearBlock(int sheet, const CellBlock& block, bool dataOnly)
{
    SheetAt(sheet).ClearBlock(block, dataOnly);
    // The block may have held formulas, so they are recorded anew from the cells, not taken from
    // the known places.
    FormulasChanged();
    Touch();
}

} // namespace rux::spread
