#pragma once
// Keeps formula results current: knows which formulas read which cells, marks
// the dependent formulas stale when a cell changes and evaluates stale
// formulas in dependency order. A formula that reaches itself gets #CIRC!;
// evaluation walks an explicit stack, so long chains never exhaust the stack.

#include "platform/spread/formulas/FormulaContext.h"

#include <cstdint>
#include <set>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace rux::spread {

class Workbook;
class Sheet;
struct Cell;

class Recalculator : public FormulaContext {
public:
    explicit Recalculator(Workbook& workbook);

    // While held, nothing is recorded or recalculated: a workbook being read is
    // recorded once, when it is complete, not again after each of its parts.
    void Hold(bool held) { held_ = held; }

    // A cell's value or formula changed: its dependents become stale; with
    // evaluate, they are brought up to date at once.
    void CellChanged(int sheet, std::int32_t col, std::int32_t row, bool evaluate);
    // A formula was set on the cell: records what it reads.
    void FormulaSet(int sheet, std::int32_t col, std::int32_t row);
    // Forgets every dependency and records them again, marking all formulas stale unless told not to.
    // With walk, every stored cell is looked at (after cells were written directly); without, only
    // the cells listed as holding formulas.
    void Rebuild(bool markStale = true, bool walk = true);
    // Rebuild and evaluate every formula, or those of the sheets that recalculate by themselves.
    void RecalcAll(bool onlyAutomaticSheets = false, bool walk = true);
    // Rows (or columns) were inserted (delta > 0) or deleted (delta < 0) at `at` on the sheet:
    // the listed formula cells there move with them.
    void LinesMoved(int sheet, bool rows, std::int32_t at, std::int32_t delta);
    using CellPlaces = std::set<std::pair<std::int32_t, std::int32_t>>; // (row, col), row by row
    // The cells of the sheet that hold formulas, those that lost theirs dropped first; null when none.
    const CellPlaces* FormulaPlaces(int sheet);
    // Brings one cell's formula up to date.
    void EnsureCurrent(int sheet, std::int32_t col, std::int32_t row);

    // FormulaContext
    int ResolveSheet(const std::wstring& name, int ownSheet) override;
    CellValue ValueAt(int sheet, std::int32_t col, std::int32_t row) override;
    void ForEachValueIn(int sheet, const CellBlock& block, const std::function<void(const CellValue&)>& visit) override;
    const FormulaNode* NameDefinition(const std::wstring& name) override;
    bool IsCustomFunction(const std::wstring& name) override;
    CellValue CallCustomFunction(const std::wstring& name, const std::vector<CellValue>& arguments, int sheet,
                                 std::int32_t col, std::int32_t row) override;

private:
    struct RangeEntry {
        std::uint32_t sheetId;
        std::int32_t col, row, col2, row2;
        std::uint64_t dependent;
    };

    static std::uint64_t Key(std::uint32_t sheetId, std::int32_t col, std::int32_t row);
    void Record(std::uint64_t dependent, int ownSheet, const FormulaNode& tree);
    // Calls visit for every Reference and Range of the tree, names expanded.
    template <class Visit>
    void ForEachLeaf(const FormulaNode& tree, Visit&& visit);
    void RecordRange(std::uint64_t dependent, std::uint32_t sheetId, std::int32_t col, std::int32_t row,
                     std::int32_t col2, std::int32_t row2);
    void CollectDependents(std::uint64_t key, std::vector<std::uint64_t>& found);
    void PushStalePrecedents(int ownSheet, const FormulaNode& tree, std::vector<std::pair<std::uint64_t, bool>>& stack);
    void PushIfStale(int sheet, std::int32_t col, std::int32_t row, std::vector<std::pair<std::uint64_t, bool>>& stack);
    void Compute(std::uint64_t key);
    Cell* CellOf(std::uint64_t key, int* sheetIndex, std::int32_t* col, std::int32_t* row);

    Workbook& workbook_;
    bool held_ = false;
    // The cells holding formulas, by sheet id, so that row and column edits and recalculation pass
    // over the formulas rather than over every cell. A formula set through the workbook is listed at
    // once; a walk lists them afresh after cells were written directly. May list cells that lost
    // their formula since: those are dropped when met.
    std::unordered_map<std::uint32_t, CellPlaces> formulaCells_;
    std::unordered_map<std::uint64_t, std::vector<std::uint64_t>> pointDependents_;
    // Ranges by sheet id and block of rows; ranges taller than a block are listed in each block they cover.
    std::unordered_map<std::uint64_t, std::vector<std::uint32_t>> rangeBuckets_;
    std::vector<std::uint32_t> tallRanges_; // ranges over more than kMaxBucketsPerRange blocks, checked for every cell
    std::vector<RangeEntry> ranges_;
    // Scratch of ForEachLeaf, kept to save allocations.
    std::vector<const FormulaNode*> walkNodes_;
    std::unordered_set<const FormulaNode*> walkNames_;
};

} // namespace rux::spread
