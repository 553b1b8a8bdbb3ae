#pragma once
// What the sheet half of the project view works on: the add-in's shared state
// (host objects, bound sheet, rows, options, pictures), under the names the
// sheet code uses, and what only the sheet half keeps: the sortable flag, the
// caption map, the two row fonts and the ink pictures.

#include "addins/taskscope/TaskscopeContext.h"
#include "addins/taskscope/formatting/DateTextCache.h"
#include "addins/taskscope/rows/TaskIdTable.h"
#include "addins/taskscope/sheet/FillProgress.h"
#include "addins/taskscope/sheet/InkNames.h"
#include "addins/taskscope/sheet/PendingTasks.h"
#include "addins/taskscope/sheet/ResourceNameCounts.h"
#include "addins/taskscope/sheet/ResourceNameIndex.h"
#include "addins/taskscope/sheet/SliceTimer.h"
#include "addins/taskscope/tree/TreeView.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace rux::taskscope {

struct TaskFont {
    std::wstring name;
    float size = 0;
    OLE_COLOR back = 0;
    OLE_COLOR fore = 0;
    bool bold = false;
    bool italic = false;
    bool underline = false;
};

bool SameTaskFont(const TaskFont& first, const TaskFont& second);

struct SheetContext {
    explicit SheetContext(TaskscopeContext& context)
        : shared(context), document(context.document), tree(context.taskTree), grids(context.sheets),
          fields(context.fields), sheet(context.sheet), sheetId(context.sheetId), nextRow(context.nextRow),
          documentOpen(context.documentOpen), rows(context.rows)
    {
    }
    SheetContext(const SheetContext&) = delete;
    SheetContext& operator=(const SheetContext&) = delete;

    TaskscopeContext& shared;
    CComPtr<IDocumentData>& document;
    CComPtr<ITaskTree>& tree;
    CComPtr<IGrids>& grids;
    CComPtr<IFields>& fields;
    CComPtr<IGrid>& sheet;
    LONG& sheetId;
    LONG& nextRow;
    bool& documentOpen;
    RowList& rows;

    bool sortable = false;
    // The file whose opening the rows were last filled for, as an absolute path; empty when they show no
    // named document's opening, or after the rows were emptied.
    std::wstring filledFor;
    // Column identifier to the field number whose caption it shows.
    std::map<std::wstring, LONG> columnFields;
    TaskFont groupFont;
    TaskFont taskFont;
    InkNames inkNames;
    // Host transactions open; the changed tasks with their change bits, and the groups whose cost or
    // resources cells wait for the last to end, so that each row is written once however often it changed.
    int transactionDepth = 0;
    PendingTasks pendingRows;
    PendingTasks pendingCosts;
    PendingTasks pendingResources;
    // The room the flush of the waiting rows works in, kept from one transaction's end to the next: sized
    // by the rows, it would otherwise be memory fresh from the system at every flush.
    struct FlushRoom {
        std::vector<std::pair<LONG, LONG>> tasks;
        std::vector<std::pair<LONG, LONG>> order;
        // By row, the bits of the row's task; all zero between flushes.
        std::vector<LONG> bitsByRow;
    } flushRoom;
    // By task identifier, each row's cost as last computed, and whether its Cost cell shows it.
    struct RowCost {
        double fixed = 0;
        double variable = 0;
        bool shown = false;
    };
    TaskIdTable<RowCost> costs;
    // The tasks whose Depend cell was last given a text, and whether those cells wait for the end of the
    // host's transaction: a deleted task's links go before its row does, so the texts naming it are found
    // here rather than through its successors.
    PendingTasks dependRows;
    bool dependRowsWait = false;
    // The Resources texts' names, by leaf and counted by group.
    ResourceNameCounts resourceNames;
    // The string last handed to the sheet for a Resources cell, written over for the next: a top group's
    // text can run to hundreds of kilobytes, which a fresh string per change would take from fresh pages.
    CComBSTR resourcesText;
    // The document's resources by name, for the names typed into Resources cells.
    ResourceNameIndex resourceIndex;
    // The hours per duration unit while a fill or a flush writes many Duration cells, read once at its start.
    struct DurationHours {
        bool read = false;
        std::optional<HoursPerUnit> hours;
    } durationHours;
    // The Start and End texts while a fill slice writes many of them.
    DateTextCache dateTexts;
    // The text a "Resources" cell held when it became a list: the chosen name is added to it.
    std::wstring pendingResourcesText;
    // The handler the sheet's events go to while a sheet is bound; none in tests that drive the sheet directly.
    _IGridEventsHandler* sheetHandler = nullptr;

    // How much of a fill an opening does at once, and each later slice: rows or steps after them, and
    // milliseconds, whichever ends first; 0 bounds nothing. By default an opening fills the sheet whole.
    struct FillSlices {
        LONG firstUnits = 0;
        int firstMilliseconds = 0;
        LONG units = 0;
        int milliseconds = 0;
    } fillSlices;
    // The fill under way in slices, none between fills, and the timer that runs its slices between the
    // program's inputs; the timer goes first, with the fill or with the context.
    std::unique_ptr<FillProgress> fill;
    SliceTimer fillTimer;
    // Counts the fills started and cancelled, so that a slice tells whether its fill is still the one.
    unsigned fillGeneration = 0;

    TreeView Tree() { return TreeView{sheet, tree, rows}; }
};

} // namespace rux::taskscope
