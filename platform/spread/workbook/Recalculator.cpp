/*
 * Keeps formula cells up to date by recording which cells each formula reads and working out only
 * those whose inputs changed. Setting a formula files it under the single cells and ranges it
 * refers to. A changed cell then marks its direct and indirect dependents stale, and EnsureCurrent
 * computes stale cells with their precedents first. The Stale and Evaluating flags on the cells
 * carry the state between these steps, and Evaluating is also how a cycle is noticed. Recorded
 * addresses are plain positions, so the records have to be rebuilt once cells have moved.
 */
#include "platform/spread/workbook/Recalculator.h"

#include "platform/spread/formulas/FormulaEvaluator.h"
#include "platform/spread/workbook/Workbook.h"

#include <algorithm>

namespace rux::spread {

namespace {

// Ranges are indexed by blocks of rows, so a changed cell is tested only against ranges that touch
// its block and the tall ones. Row 600, for example, falls in block 2.
constexpr std::int32_t kRowsPerBucket = 256;
constexpr std::int32_t kMaxBucketsPerRange = 64;

// The block number is made unsigned before it is joined, since a negative one would otherwise
// spread its sign bits over the sheet id.
std::uint64_t BucketKey(std::uint32_t sheetId, std::int32_t bucket)
{
    return (static_cast<std::uint64_t>(sheetId) << 32) | static_cast<std::uint32_t>(bucket);
}

} // namespace

Recalculator::Recalculator(Workbook& workbook) : workbook_(workbook) {}

// Packs an address into one number: sheet id in the top 16 bits, column in the next 16, row in the
// low 32. Sheet 1, column 2, row 5 gives 0x0001000200000005. CellOf and CollectDependents take it
// apart by the same layout, so the three must change together.
std::uint64_t Recalculator::Key(std::uint32_t sheetId, std::int32_t col, std::int32_t row)
{
    return (static_cast<std::uint64_t>(sheetId & 0xFFFF) << 48) | (static_cast<std::uint64_t>(col & 0xFFFF) << 32) |
           static_cast<std::uint32_t>(row);
}

// Unpacks a key made by Key and looks the cell up afresh. The sheet index is found from the id
// each time because an index can shift while ids stay in the keys. Null means that the sheet or
// the cell is gone; when the sheet is gone, sheetIndex is negative.
Cell* Recalculator::CellOf(std::uint64_t key, int* sheetIndex, std::int32_t* col, std::int32_t* row)
{
    *sheetIndex = workbook_.SheetIndexOfId(static_cast<std::uint32_t>(key >> 48));
    *col = static_cast<std::int32_t>((key >> 32) & 0xFFFF);
    *row = static_cast<std::int32_t>(key & 0xFFFFFFFF);
    if (*sheetIndex < 0)
        return nullptr;
    return workbook_.SheetAt(*sheetIndex).Find(*col, *row);
}

// Must run after the formula is stored in the cell, since the tree is read from there. While held_
// is set nothing is recorded, so formulas set in that time have no dependents filed until Rebuild
// runs.
void Recalculator::FormulaSet(int sheet, std::int32_t col, std::int32_t row)
{
    if (held_)
        return;
    Sheet& target = workbook_.SheetAt(sheet);
    const Cell* cell = target.Find(col, row);
    if (cell != nullptr && cell->HasFormula()) {
        formulaCells_[target.Id()].emplace(row, col);
        Record(Key(target.Id(), col, row), sheet, *cell->FindExtra()->tree);
    }
}

// Files the dependent under everything its tree reads. Entries are only added: a cell given a new
// formula keeps its old ones until Rebuild, which can cost a needless evaluation. A reference
// whose sheet name is not found files nothing.
void Recalculator::Record(std::uint64_t dependent, int ownSheet, const FormulaNode& tree)
{
    ForEachLeaf(tree, [&](const FormulaNode& node) {
        int sheet = ResolveSheet(node.first.sheet, ownSheet);
        if (sheet < 0)
            return;
        if (node.kind == FormulaNode::Kind::Reference)
            pointDependents_[Key(workbook_.SheetAt(sheet).Id(), node.first.col, node.first.row)].push_back(dependent);
        else
            RecordRange(dependent, workbook_.SheetAt(sheet).Id(), std::min(node.first.col, node.last.col),
                        std::min(node.first.row, node.last.row), std::max(node.first.col, node.last.col),
                        std::max(node.first.row, node.last.row));
    });
}

// Visits the references and ranges of a tree, following names into their definitions, with an
// explicit stack instead of recursion. The stack and the set of names seen are members reused
// between walks, so visit must not start another walk. A name without a definition contributes no
// leaves.
template <class Visit>
void Recalculator::ForEachLeaf(const FormulaNode& tree, Visit&& visit)
{
    // Each name is expanded once per walk: a name used twice in its own
    // definition, or names defined through each other, cost no more than their text.
    walkNodes_.assign(1, &tree);
    if (!walkNames_.empty())
        walkNames_.clear();
    while (!walkNodes_.empty()) {
        const FormulaNode* node = walkNodes_.back();
        walkNodes_.pop_back();
        switch (node->kind) {
        case FormulaNode::Kind::Reference:
        case FormulaNode::Kind::Range: visit(*node); break;
        case FormulaNode::Kind::Name:
            if (const FormulaNode* definition = NameDefinition(node->text);
                definition != nullptr && walkNames_.insert(definition).second)
                walkNodes_.push_back(definition);
            break;
        default:
            // Children are pushed last to first so that they are popped, and visited, from left to
            // right.
            for (auto child = node->children.rbegin(); child != node->children.rend(); ++child)
                walkNodes_.push_back(child->get());
        }
    }
}

// Expects sorted corners. The entry is stored once in ranges_ and the lists hold its index, which
// stays valid because ranges_ is only appended to until Rebuild clears it along with the lists.
// Rows 100 to 600 are listed in blocks 0, 1 and 2.
void Recalculator::RecordRange(std::uint64_t dependent, std::uint32_t sheetId, std::int32_t col, std::int32_t row,
                               std::int32_t col2, std::int32_t row2)
{
    auto index = static_cast<std::uint32_t>(ranges_.size());
    ranges_.push_back(RangeEntry{sheetId, col, row, col2, row2, dependent});
    // A range over many blocks is listed once, not in each block (a whole column would fill thousands).
    if (row2 / kRowsPerBucket - row / kRowsPerBucket >= kMaxBucketsPerRange) {
        tallRanges_.push_back(index);
        return;
    }
    for (std::int32_t bucket = row / kRowsPerBucket; bucket <= row2 / kRowsPerBucket; ++bucket)
        rangeBuckets_[BucketKey(sheetId, bucket)].push_back(index);
}

// Appends to found without clearing it and may add the same dependent twice, as for a formula that
// names one cell two times; CellChanged filters repeats by the Stale flag.
void Recalculator::CollectDependents(std::uint64_t key, std::vector<std::uint64_t>& found)
{
    if (auto point = pointDependents_.find(key); point != pointDependents_.end())
        found.insert(found.end(), point->second.begin(), point->second.end());
    auto sheetId = static_cast<std::uint32_t>(key >> 48);
    auto col = static_cast<std::int32_t>((key >> 32) & 0xFFFF);
    auto row = static_cast<std::int32_t>(key & 0xFFFFFFFF);
    auto collect = [&](const std::vector<std::uint32_t>& indexes) {
        for (std::uint32_t index : indexes) {
            const RangeEntry& range = ranges_[index];
            // Sharing a block is not enough: a range over rows 10 to 20 is listed in the same
            // block as row 200, so columns and rows are compared in full.
            if ((range.sheetId & 0xFFFF) == sheetId && col >= range.col && col <= range.col2 && row >= range.row &&
                row <= range.row2)
                found.push_back(range.dependent);
        }
    };
    collect(tallRanges_);
    if (auto bucket = rangeBuckets_.find(BucketKey(sheetId, row / kRowsPerBucket)); bucket != rangeBuckets_.end())
        collect(bucket->second);
}

// Spreads staleness first and evaluates afterwards, so no formula is worked out from an input that
// is still waiting to be marked. If B1 reads A1 and C1 reads B1, a change to A1 marks B1, then C1
// through B1. The changed cell itself is marked only if it depends on itself.
void Recalculator::CellChanged(int sheet, std::int32_t col, std::int32_t row, bool evaluate)
{
    // Nothing reads any cell: the common case while a sheet is filled.
    if (held_ || (pointDependents_.empty() && ranges_.empty()))
        return;
    std::vector<std::uint64_t> pending{Key(workbook_.SheetAt(sheet).Id(), col, row)};
    std::vector<std::uint64_t> stale;
    std::vector<std::uint64_t> found;
    while (!pending.empty()) {
        std::uint64_t key = pending.back();
        pending.pop_back();
        found.clear();
        CollectDependents(key, found);
        for (std::uint64_t dependent : found) {
            int dependentSheet = 0;
            std::int32_t dependentCol = 0;
            std::int32_t dependentRow = 0;
            Cell* cell = CellOf(dependent, &dependentSheet, &dependentCol, &dependentRow);
            // Entries of formulas replaced since they were recorded are passed over.
            if (cell == nullptr || !cell->HasFormula() || (cell->flags & Cell::Stale))
                continue;
            // The flag doubles as the visited mark: a cell is queued once, and cycles come to an
            // end. Skipping cells already stale relies on their dependents having been marked
            // along with them.
            cell->flags |= Cell::Stale;
            stale.push_back(dependent);
            pending.push_back(dependent);
        }
    }
    if (!evaluate)
        return;
    for (std::uint64_t key : stale) {
        int sheetIndex = 0;
        std::int32_t staleCol = 0;
        std::int32_t staleRow = 0;
        // Cells on sheets without automatic calculation stay stale until something asks
        // EnsureCurrent for them. The lookup is repeated because an earlier evaluation in this
        // loop may have removed the cell.
        if (CellOf(key, &sheetIndex, &staleCol, &staleRow) != nullptr && workbook_.SheetAt(sheetIndex).AutoCalc())
            EnsureCurrent(sheetIndex, staleCol, staleRow);
    }
}

// Clears the dependency records and files every known formula again. With walk, all cells are
// visited and the lists of formula places are remade; without it those lists are trusted to be
// complete, which is cheaper when formulas are few.
void Recalculator::Rebuild(bool markStale, bool walk)
{
    if (held_)
        return;
    pointDependents_.clear();
    rangeBuckets_.clear();
    tallRanges_.clear();
    ranges_.clear();
    if (walk)
        formulaCells_.clear();
    for (int sheet = 0; sheet < workbook_.SheetCount(); ++sheet) {
        Sheet& target = workbook_.SheetAt(sheet);
        auto record = [&](std::int32_t col, std::int32_t row, Cell& cell) {
            if (markStale)
                cell.flags |= Cell::Stale;
            Record(Key(target.Id(), col, row), sheet, *cell.FindExtra()->tree);
        };
        if (!walk) {
            if (const CellPlaces* places = FormulaPlaces(sheet))
                for (auto [row, col] : *places)
                    record(col, row, *target.Find(col, row));
            continue;
        }
        CellPlaces* places = nullptr;
        target.ForEachCell([&](std::int32_t col, std::int32_t row, Cell& cell) {
            if (!cell.HasFormula())
                return;
            // The list is made at the first formula found, so a sheet without formulas gets no
            // entry.
            if (places == nullptr)
                places = &formulaCells_[target.Id()];
            places->emplace_hint(places->end(), row, col);
            record(col, row, cell);
        });
    }
}

// All sheets are marked stale before any formula is computed, so none reads an outdated result.
// Sheets skipped by onlyAutomaticSheets still have those cells computed that formulas elsewhere
// read, since EnsureCurrent follows precedents on any sheet.
void Recalculator::RecalcAll(bool onlyAutomaticSheets, bool walk)
{
    Rebuild(true, walk);
    for (int sheet = 0; sheet < workbook_.SheetCount(); ++sheet) {
        Sheet& target = workbook_.SheetAt(sheet);
        if (onlyAutomaticSheets && !target.AutoCalc())
            continue;
        const CellPlaces* places = FormulaPlaces(sheet);
        if (places == nullptr)
            continue;
        // Copied: evaluating may set formulas, which adds to the list.
        const std::vector<std::pair<std::int32_t, std::int32_t>> formulas(places->begin(), places->end());
        for (auto [row, col] : formulas)
            EnsureCurrent(sheet, col, row);
    }
}

// Lists are cleaned when they are asked for, not when a formula is removed. The result is null
// rather than an empty list, and the pointer holds only until the list is changed or erased.
const Recalculator::CellPlaces* Recalculator::FormulaPlaces(int sheet)
{
    Sheet& target = workbook_.SheetAt(sheet);
    auto found = formulaCells_.find(target.Id());
    if (found == formulaCells_.end())
        return nullptr;
    std::erase_if(found->second, [&](const std::pair<std::int32_t, std::int32_t>& place) {
        const Cell* cell = target.Find(place.second, place.first);
        return cell == nullptr || !cell->HasFormula();
    });
    if (found->second.empty()) {
        formulaCells_.erase(found);
        return nullptr;
    }
    return &found->second;
}

void Recalculator::LinesMoved(int sheet, bool rows, std::int32_t at, std::int32_t delta)
{
    auto found = formulaCells_.find(workbook_.SheetAt(sheet).Id());
    if (found == formulaCells_.end() || delta == 0)
        return;
    CellPlaces moved;
    // Bound by value on purpose: line changes the copy, and a new list is filled from the copies
    // because the stored places are its keys.
    for (auto [row, col] : found->second) {
        std::int32_t& line = rows ? row : col;
        if (line >= at) {
            if (delta < 0 && line < at - delta)
                continue; // deleted with its line
            line += delta;
        }
        moved.emplace(row, col);
    }
    found->second = std::move(moved);
}

// The false in the pair means the cell's precedents have not been pushed yet. Cells being
// evaluated are left out, which keeps a cycle from growing the stack forever.
void Recalculator::PushIfStale(int sheet, std::int32_t col, std::int32_t row,
                               std::vector<std::pair<std::uint64_t, bool>>& stack)
{
    const Cell* cell = workbook_.SheetAt(sheet).Find(col, row);
    if (cell != nullptr && cell->HasFormula() && (cell->flags & Cell::Stale) && !(cell->flags & Cell::Evaluating))
        stack.emplace_back(Key(workbook_.SheetAt(sheet).Id(), col, row), false);
}

// Pushes the stale cells the tree reads directly; deeper ones follow when EnsureCurrent takes
// these off the stack.
void Recalculator::PushStalePrecedents(int ownSheet, const FormulaNode& tree,
                                       std::vector<std::pair<std::uint64_t, bool>>& stack)
{
    ForEachLeaf(tree, [&](const FormulaNode& node) {
        int sheet = ResolveSheet(node.first.sheet, ownSheet);
        if (sheet < 0)
            return;
        if (node.kind == FormulaNode::Kind::Reference) {
            PushIfStale(sheet, node.first.col, node.first.row, stack);
            return;
        }
        // Only the cells that exist in the range can be stale formulas.
        CellBlock block{std::min(node.first.col, node.last.col), std::min(node.first.row, node.last.row),
                        std::max(node.first.col, node.last.col), std::max(node.first.row, node.last.row)};
        const Sheet& target = workbook_.SheetAt(sheet);
        std::uint32_t id = target.Id();
        target.ForEachCellIn(block, [&](std::int32_t col, std::int32_t row, const Cell& cell) {
            if (cell.HasFormula() && (cell.flags & Cell::Stale) && !(cell.flags & Cell::Evaluating))
                stack.emplace_back(Key(id, col, row), false);
        });
    });
}

// Computes a stale cell after everything stale it reads. The explicit stack lets a long chain of
// formulas run without deep recursion. If C1 reads B1 and both are stale, C1 is put back as
// expanded with B1 above it, so B1 is computed first.
void Recalculator::EnsureCurrent(int sheet, std::int32_t col, std::int32_t row)
{
    if (held_)
        return;
    std::vector<std::pair<std::uint64_t, bool>> stack;
    PushIfStale(sheet, col, row, stack);
    while (!stack.empty()) {
        auto [key, expanded] = stack.back();
        stack.pop_back();
        int cellSheet = 0;
        std::int32_t cellCol = 0;
        std::int32_t cellRow = 0;
        Cell* cell = CellOf(key, &cellSheet, &cellCol, &cellRow);
        if (cell == nullptr || !cell->HasFormula())
            continue;
        if (expanded) {
            Compute(key);
            continue;
        }
        // Already current, or on the stack below (a cycle, answered when it is computed).
        if (!(cell->flags & Cell::Stale) || (cell->flags & Cell::Evaluating))
            continue;
        cell->flags |= Cell::Evaluating;
        FormulaTree tree = cell->FindExtra()->tree;
        // The cell goes back beneath its precedents, so it comes up again only once they have been
        // dealt with. A precedent pushed by two formulas is computed once; its second entry is no
        // longer stale.
        stack.emplace_back(key, true);
        PushStalePrecedents(cellSheet, *tree, stack);
    }
}

// Stores the result and clears both flags together, so the cell counts as current from then on.
// For A1 and B1 reading each other, B1 is computed while A1 is still marked Evaluating, and so
// meets the circular error when it reads A1.
void Recalculator::Compute(std::uint64_t key)
{
    int sheet = 0;
    std::int32_t col = 0;
    std::int32_t row = 0;
    Cell* cell = CellOf(key, &sheet, &col, &row);
    if (cell == nullptr || !cell->HasFormula())
        return;
    FormulaTree tree = cell->FindExtra()->tree; // kept alive should a custom function replace the formula
    cell->flags |= Cell::Evaluating;
    CellValue value = FormulaEvaluator(*this, sheet, col, row).Evaluate(*tree);
    // The earlier pointer may be dangling: a custom function called during evaluation can change
    // the sheet, so the cell is looked up again.
    cell = CellOf(key, &sheet, &col, &row);
    if (cell == nullptr)
        return;
    cell->SetValue(std::move(value));
    cell->flags &= static_cast<std::uint8_t>(~(Cell::Stale | Cell::Evaluating));
}

// A reference without a sheet name means the sheet of the formula itself. Callers treat a negative
// result as no such sheet.
int Recalculator::ResolveSheet(const std::wstring& name, int ownSheet)
{
    return name.empty() ? ownSheet : workbook_.FindSheet(name);
}

CellValue Recalculator::ValueAt(int sheet, std::int32_t col, std::int32_t row)
{
    Cell* cell = workbook_.SheetAt(sheet).Find(col, row);
    if (cell == nullptr)
        return CellValue::Empty();
    if (cell->HasFormula()) {
        // Tested before Stale because a cell under evaluation carries both flags. EnsureCurrent
        // would skip such a cell, and its outdated value would be returned in place of the
        // circular error.
        if (cell->flags & Cell::Evaluating)
            return CellValue::FromError(FormulaError::Circular);
        if (cell->flags & Cell::Stale) {
            EnsureCurrent(sheet, col, row);
            // Looked up again because the evaluation may have moved or removed the cell. While
            // held_ is set EnsureCurrent does nothing, and the last stored value is given.
            cell = workbook_.SheetAt(sheet).Find(col, row);
            if (cell == nullptr)
                return CellValue::Empty();
        }
    }
    return cell->Value();
}

void Recalculator::ForEachValueIn(int sheet, const CellBlock& block, const std::function<void(const CellValue&)>& visit)
{
    // Current values are visited as the walk meets them. From the first formula that must be
    // worked out on, the addresses are gathered and visited after the walk, in the same order:
    // working a formula out may change the sheet being walked.
    std::vector<std::pair<std::int32_t, std::int32_t>> later;
    workbook_.SheetAt(sheet).ForEachCellIn(block, [&](std::int32_t col, std::int32_t row, const Cell& cell) {
        const bool formula = cell.HasFormula();
        if (!cell.HasValue() && !formula)
            return;
        // Once one address has been put off, even current cells behind it are put off, or they
        // would be visited ahead of it.
        if (later.empty() && !(formula && (cell.flags & Cell::Stale) && !(cell.flags & Cell::Evaluating))) {
            CellValue value = formula && (cell.flags & Cell::Evaluating) ? CellValue::FromError(FormulaError::Circular)
                                                                         : cell.Value();
            if (!value.IsEmpty())
                visit(value);
            return;
        }
        later.emplace_back(col, row);
    });
    for (auto [col, row] : later) {
        CellValue value = ValueAt(sheet, col, row);
        if (!value.IsEmpty())
            visit(value);
    }
}

// The node belongs to the workbook's name table, so the pointer is good only while that definition
// stays in place. Null covers both an unknown name and one without a tree.
const FormulaNode* Recalculator::NameDefinition(const std::wstring& name)
{
    auto found = workbook_.names_.find(name);
    return found != workbook_.names_.end() && found->second.tree ? found->second.tree.get() : nullptr;
}

bool Recalculator::IsCustomFunction(const std::wstring& name)
{
    return workbook_.functions_.count(name) != 0;
}

// Without a handler a custom function yields an empty value, not an error. The handler runs in the
// middle of an evaluation, which is why Compute and ValueAt do not keep cell pointers across one.
CellValue Recalculator::CallCustomFunction(const std::wstring& name, const std::vector<CellValue>& arguments, int sheet,
                                           std::int32_t col, std::int32_t row)
{
    if (workbook_.handler_ == nullptr)
        return CellValue::Empty();
    return workbook_.handler_->CallCustomFunction(name, arguments, sheet, col, row);
}

} // namespace rux::spread
