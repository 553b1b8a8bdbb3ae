/*
 * Turns a task's duration, note and attachments into what its row shows, using the options, unit
 * names and pictures held in the shared state. PrepareRowValues has to load those after a sheet is
 * bound, since the later calls only read them. While a DurationHoursScope is open, the duration
 * texts use hours read once instead of going to the document for each task.
 */
#include "addins/taskscope/sheet/RowValues.h"

#include "addins/taskscope/formatting/CellValues.h"

namespace rux::taskscope {

namespace {

// The second picture loaded is the marker; with fewer than two it is null, so a short list is not
// indexed past its end.
IDispatch* Marker(const std::vector<CComPtr<IDispatch>>& pictures)
{
    return pictures.size() > 1 ? pictures[1].p : nullptr;
}

} // namespace

void PrepareRowValues(SheetContext& context)
{
    TaskscopeContext& shared = context.shared;
    shared.pictures = CellPictures{};
    LoadCellPictures(context.sheet, shared.pictures);
    shared.unitNames = LoadDurationUnitNames(context.document);
    ReadViewOptions(context.document, shared.options);
}

CComBSTR DurationText(SheetContext& context, ITask* task)
{
    double duration = 0;
    RuxDurationUnit unit = duDay;
    task->get_Duration(&duration);
    task->get_DurationUnit(&unit);
    return DurationTextOf(context, duration, unit);
}

CComBSTR DurationTextOf(SheetContext& context, double duration, RuxDurationUnit unit)
{
    const LONG format = context.shared.options.durationFormat;
    if (context.durationHours.read)
        return FormatDuration(context.durationHours.hours, duration, unit, format, context.shared.unitNames);
    return FormatDuration(context.document, duration, unit, format, context.shared.unitNames);
}

DurationHoursScope::DurationHoursScope(SheetContext& context) : context_(context), outer_(context.durationHours.read)
{
    if (!outer_)
        context.durationHours = {true, ReadHoursPerUnit(ParametersMapOf(context.document))};
}

DurationHoursScope::~DurationHoursScope()
{
    // Only the scope that read the hours drops them, so an inner one ending leaves them for the
    // rest of the outer one.
    if (!outer_)
        context_.durationHours = {};
}

HRESULT SetNoteCell(SheetContext& context, ITask* task, LONG row)
{
    return SetMarkerCell(context.sheet, L"Note", row, HasTaskNote(task), Marker(context.shared.pictures.note));
}

HRESULT SetAttachmentCell(SheetContext& context, ITask* task, LONG row)
{
    return SetMarkerCell(context.sheet, L"Attachments", row, HasTaskAttachments(task),
                         Marker(context.shared.pictures.attachment));
}

} // namespace rux::taskscope
