/*
 * Places the visible tasks as bar records, either for the rows on screen or for one printed page.
 * Measure reads the task tree into shapes_; AddScreenRow then turns shapes into records through
 * the date scale and RowBounds, and BuildLinks picks the links that meet those rows. Rebuild does
 * measuring and placing together, while printing calls PreparePrint once and PlacePage for each
 * page. BuildLinks relies on the rows placed last, so it has to follow either of them.
 */
#include "chart/control/ganttpane/bars/ChartLayout.h"

#include "chart/control/ganttpane/bars/ChartSizes.h"
#include "chart/control/ganttpane/bars/TaskFacts.h"
#include "platform/com/activation/ComPtr.h"

#include <algorithm>

namespace rux::control {

// Leaves shapes_ alone, so that the next Measure can update the measured tasks instead of starting
// afresh.
void ChartLayout::Clear()
{
    records_.clear();
    rows_.clear();
    links_.clear();
    knownColors_.clear();
    firstRow_ = 0;
}

void ChartLayout::ForgetTasks()
{
    Clear();
    shapes_.Clear();
}

bool ChartLayout::Measure(const ChartLayoutInput& input)
{
    Clear();
    input_ = input;
    CComPtr<ITaskTree> tree;
    if (!input.control || FAILED(input.control->get_TaskTree(&tree)) || !tree) {
        shapes_.Clear();
        return false;
    }
    VARIANT_BOOL criticalPath = VARIANT_FALSE;
    tree->get_CriticalPath(&criticalPath);
    criticalPathShown_ = criticalPath != VARIANT_FALSE;
    VARIANT_BOOL costView = VARIANT_FALSE;
    input.control->get_ViewAsResourceCost(&costView);
    costView_ = costView != VARIANT_FALSE;
    defaultColor_ = TaskFacts::DefaultTaskColor(tree);

    CComPtr<IEnumTasks> tasks;
    // A failed enumeration still reaches Update, as a null enumerator, and Measure reports
    // success.
    if (FAILED(tree->EnumVisibleTasks(&tasks)))
        tasks = nullptr;
    shapes_.Update(tasks, input.subperiod);
    return true;
}

void ChartLayout::Rebuild(const ChartLayoutInput& input)
{
    // Must come before any row is placed: while page_ is set, RowBounds answers with page
    // positions instead of asking the control.
    page_.reset();
    if (!Measure(input))
        return;
    // Rows follow the task tree down, so the rows on screen are one run found by halving.
    firstRow_ = FirstRowBelowTop();
    for (std::size_t index = firstRow_; index < shapes_.Count(); ++index) {
        LONG top = 0, bottom = 0;
        // Rows run downwards, so the first one starting at or below the pane's height ends the
        // run.
        if (!RowBounds(index, top, bottom) || top >= input.paneHeight)
            break;
        AddScreenRow(index, defaultColor_, costView_);
    }
}

void ChartLayout::PreparePrint(const ChartLayoutInput& input)
{
    page_.reset();
    // The links between all rows are worked out here once, not by the first page.
    if (Measure(input))
        shapes_.Links();
}

void ChartLayout::PlacePage(const ChartDateScale& scale, const PrintRows& rows)
{
    // The old records hold pixel positions of the previous page, off-page link ends included. The
    // measured shapes are kept, which is why PreparePrint has to run before the first page.
    records_.clear();
    rows_.clear();
    links_.clear();
    input_.scale = scale;
    page_ = rows;
    firstRow_ = rows.first;
    for (std::size_t index = rows.first; index <= rows.last && index < shapes_.Count(); ++index)
        AddScreenRow(index, defaultColor_, costView_);
}

bool ChartLayout::RowBounds(std::size_t index, LONG& top, LONG& bottom) const
{
    if (page_) {
        // Millimetres on the page, from the page's first row down.
        const double offset = page_->topMarginMm - static_cast<double>(page_->first) * page_->stripeMm;
        // With first = 20, an 8 mm stripe and a 10 mm margin the offset is -150, so row 20 starts
        // at 10 mm and row 21 at 18 mm. A row's bottom and the next row's top are the same length
        // before rounding, so no gap opens between them.
        const double rowTop = offset + static_cast<double>(index) * page_->stripeMm;
        top = MmToPixels(rowTop, page_->pixels, page_->millimetres);
        bottom = MmToPixels(rowTop + page_->stripeMm, page_->pixels, page_->millimetres);
        return true;
    }
    ITask* task = shapes_.Task(index);
    top = bottom = 0;
    input_.control->GetTaskTreeItemBounds(task, &top, &bottom);
    top += input_.topMargin;
    bottom += input_.topMargin;
    // False means the row lies wholly above the chart's top; FirstRowBelowTop halves on this
    // answer, whereas PlacedRecord ignores it and uses the bounds anyway.
    return bottom > 0;
}

// Halving works because RowBounds is false for a run of leading rows and true from there on.
// Without a row below the top the result is Count(), and Rebuild then adds none.
std::size_t ChartLayout::FirstRowBelowTop() const
{
    std::size_t low = 0;
    std::size_t high = shapes_.Count();
    while (low < high) {
        const std::size_t middle = low + (high - low) / 2;
        LONG top = 0, bottom = 0;
        if (RowBounds(middle, top, bottom))
            high = middle;
        else
            low = middle + 1;
    }
    return low;
}

TaskBarRecord ChartLayout::PlacedRecord(std::size_t index) const
{
    ITask* task = shapes_.Task(index);
    const TaskShape& shape = shapes_.Shape(index);
    TaskBarRecord r;
    r.start = shape.start;
    r.end = shape.end;
    r.isMilestone = shape.isMilestone;
    r.hasSubtasks = shape.hasSubtasks;
    task->get_PercentComplete(&r.percentComplete);
    r.critical = TaskFacts::IsCritical(task);
    LONG top = 0, bottom = 0;
    RowBounds(index, top, bottom);
    r.rect = {input_.scale.DateToX(shape.shownStart), top, input_.scale.DateToX(shape.shownEnd), bottom};
    // A start and end on the same pixel would give an empty rectangle, so the row is made one
    // pixel wide.
    if (r.rect.right == r.rect.left)
        r.rect.right = r.rect.left + 1;
    return r;
}

void ChartLayout::AddScreenRow(std::size_t index, COLORREF defaultColor, bool costView)
{
    ITask* task = shapes_.Task(index);
    TaskBarRecord r = PlacedRecord(index);
    // Colours and labels are only ever drawn for rows on screen; records made
    // for rows off screen serve the links and keep the marker colour.
    const COLORREF own = TaskFacts::EffectiveTaskColor(task, knownColors_);
    r.color = own == kDefaultColorMarker ? defaultColor : own;
    if (r.Kind() == BarKind::Task)
        r.label = TaskFacts::BarLabelText(task, costView);
    // emplace keeps a record that already exists. Rows must therefore be added before Find is
    // asked for the same task, or the record without label and final colour would stay.
    records_.emplace(task, std::move(r));
    rows_.push_back(task);
}

const TaskBarRecord* ChartLayout::Find(ITask* task) const
{
    if (const auto found = records_.find(task); found != records_.end())
        return &found->second;
    const std::optional<std::size_t> index = shapes_.IndexOf(task);
    if (!index)
        return nullptr;
    // Made on first request and kept in records_. The map does not move its elements when it
    // grows, so pointers returned earlier hold until the records are cleared.
    return &records_.emplace(task, PlacedRecord(*index)).first->second;
}

void ChartLayout::BuildLinks()
{
    links_.clear();
    if (rows_.empty())
        return;
    const std::vector<LinkBetweenRows>& all = shapes_.Links();
    // The placed rows are one unbroken run, so the first index and the row count describe them
    // fully.
    for (std::size_t position : shapes_.LinksMeeting(firstRow_, firstRow_ + rows_.size())) {
        const LinkBetweenRows& link = all[position];
        links_.push_back({shapes_.Task(link.source), shapes_.Task(link.dependent), link.type});
    }
}

std::vector<const TaskBarRecord*> ChartLayout::RowRecords() const
{
    std::vector<const TaskBarRecord*> rows;
    rows.reserve(rows_.size());
    // at cannot miss, since AddScreenRow stores a record for each task it appends to rows_.
    for (ITask* task : rows_)
        rows.push_back(&records_.at(task));
    return rows;
}

} // namespace rux::control
