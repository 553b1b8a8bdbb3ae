#include "platform/spread/automation/CellStyleEditing.h"

#include "platform/spread/workbook/CellFormat.h"

#include <algorithm>
#include <array>
#include <utility>

namespace rux::spread {

namespace {

// Changes one setting of many styles, remembering the last answers so a block of
// equal styles asks the pool only once; a block holds few distinct styles.
class StyleChanger {
public:
    StyleChanger(StylePool& pool, StyleField field, const StyleValue& value) : pool_(pool), field_(field), value_(value)
    {
    }

    bool Change(std::uint32_t from, std::uint32_t* to)
    {
        for (std::size_t at = 0; at < used_; ++at)
            if (done_[at].first == from) {
                *to = done_[at].second;
                return true;
            }
        if (!pool_.WithField(from, field_, value_, to))
            return false;
        // The oldest answer makes room once every place is taken.
        done_[next_] = {from, *to};
        next_ = (next_ + 1) % done_.size();
        used_ = std::min(used_ + 1, done_.size());
        return true;
    }

private:
    StylePool& pool_;
    StyleField field_;
    const StyleValue& value_;
    std::array<std::pair<std::uint32_t, std::uint32_t>, 8> done_{};
    std::size_t used_ = 0;
    std::size_t next_ = 0;
};

// Whether the setting takes the value; that does not depend on the style's other settings.
bool StyleValueFits(StyleField field, const StyleValue& value)
{
    thread_local CellStyle probe;
    return probe.Set(field, value);
}

bool ChangeLine(StyleChanger& changer, LineSettings& line, std::uint32_t fallback)
{
    std::uint32_t to = 0;
    if (!changer.Change(line.hasStyle ? line.style : fallback, &to))
        return false;
    line.style = to;
    line.hasStyle = true;
    return true;
}

// A new cell type reads the texts the cells hold again, so "12/03/2024" becomes a date.
void ReadTextsAgain(Workbook& workbook, int sheet, const CellBlock& block)
{
    Sheet& target = workbook.SheetAt(sheet);
    std::int32_t lastCol = 0;
    std::int32_t lastRow = 0;
    target.UsedExtent(&lastCol, &lastRow);
    for (std::int32_t row = block.row; row <= std::min(block.row2, lastRow); ++row)
        for (std::int32_t col = block.col; col <= std::min(block.col2, lastCol); ++col) {
            const Cell* cell = target.Find(col, row);
            if (cell != nullptr && cell->Kind() == CellValue::Kind::Text && !cell->HasFormula()) {
                CellValue reread = ParseInput(cell->Text(), workbook.StyleAt(sheet, col, row));
                if (!reread.IsText())
                    workbook.SetCellValue(sheet, col, row, std::move(reread));
            }
        }
}

} // namespace

const CellStyle& AddressedStyle(Workbook& workbook, int sheet, const SpreadState& state)
{
    Sheet& target = workbook.SheetAt(sheet);
    if (state.col == -1 && state.row == -1)
        return workbook.Styles().Get(target.SheetStyle());
    if (state.col == -1) {
        const LineSettings* line = target.FindRow(state.row);
        return workbook.Styles().Get(line != nullptr && line->hasStyle ? line->style : target.SheetStyle());
    }
    if (state.row == -1) {
        const LineSettings* line = target.FindColumn(state.col);
        return workbook.Styles().Get(line != nullptr && line->hasStyle ? line->style : target.SheetStyle());
    }
    return workbook.StyleAt(sheet, state.col, state.row);
}

bool ApplyStyleSetting(Workbook& workbook, int sheet, const SpreadState& state, StyleField field,
                       const StyleValue& value)
{
    Sheet& target = workbook.SheetAt(sheet);
    if (!StyleValueFits(field, value))
        return false;
    StyleChanger changer(workbook.Styles(), field, value);
    CellBlock block = state.Block(target);
    bool allCols = state.AllColumns();
    bool allRows = state.AllRows();
    if (allCols && allRows) {
        std::uint32_t to = 0;
        changer.Change(target.SheetStyle(), &to);
        target.SetSheetStyle(to);
        auto change = [&](std::int32_t, LineSettings& line) {
            if (line.hasStyle)
                ChangeLine(changer, line, to);
        };
        target.ForEachColumnSetting(change);
        target.ForEachRowSetting(change);
    } else if (allCols) {
        for (std::int32_t row = block.row; row <= block.row2; ++row)
            ChangeLine(changer, target.Row(row), target.SheetStyle());
    } else if (allRows) {
        for (std::int32_t col = block.col; col <= block.col2; ++col)
            ChangeLine(changer, target.Column(col), target.SheetStyle());
    }
    if (allCols || allRows) {
        // Cells with a style of their own take the setting too; only the block's stored cells are visited,
        // so styling one row of a long sheet does not cost a pass over the whole sheet.
        target.ForEachCellIn(block, [&](std::int32_t, std::int32_t, Cell& cell) {
            if (cell.flags & Cell::HasStyle)
                changer.Change(cell.style, &cell.style);
        });
    } else {
        for (std::int32_t row = block.row; row <= block.row2; ++row)
            for (std::int32_t col = block.col; col <= block.col2; ++col) {
                // A cell styled before (every cell after a block's first setting) is looked up once.
                Cell& cell = target.At(col, row);
                const std::uint32_t from = (cell.flags & Cell::HasStyle) ? cell.style : target.StyleAt(col, row);
                changer.Change(from, &cell.style);
                cell.flags |= Cell::HasStyle;
            }
    }
    if (field == StyleField::CellType)
        ReadTextsAgain(workbook, sheet, block);
    workbook.Touch();
    return true;
}

} // namespace rux::spread
