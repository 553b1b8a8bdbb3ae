#include "addins/taskscope/edit/CellWriteBack.h"

#include "addins/taskscope/edit/DependInput.h"
#include "addins/taskscope/edit/DurationInput.h"
#include "addins/taskscope/edit/ResourcesInput.h"
#include "addins/taskscope/formatting/DateTexts.h"
#include "addins/taskscope/sheet/RowEvents.h"
#include "addins/taskscope/sheet/TypedText.h"
#include "common/text/PercentChoices.h"
#include "common/text/TextValues.h"
#include "platform/oleaut/text/ComBstr.h"
#include "platform/oleaut/text/ShownNumbers.h"

#include <cmath>
#include <limits>
#include <optional>
#include <utility>

using rux::common::ParseInteger;
using rux::common::PercentChoiceToValue;

namespace rux::taskscope {

namespace {

std::wstring Text(const CComBSTR& text)
{
    return text.m_str == nullptr ? std::wstring() : std::wstring(text.m_str, text.Length());
}

constexpr const wchar_t* kNotTaken = L"sCellValueNotTaken";

// A text the column cannot read: refused with the message that says why, nothing written.
CellWrite Refused(const wchar_t* messageKey, const std::wstring& text)
{
    return CellWrite{S_OK, CellRefusal{messageKey, text}};
}

// A setter's result: a value the task does not take is refused with the message that says why.
CellWrite Written(HRESULT hr, const wchar_t* messageKey, const std::wstring& text)
{
    if (FAILED(hr))
        return CellWrite{hr, CellRefusal{messageKey, text}};
    return CellWrite{hr, {}};
}

CellWrite WriteDuration(SheetContext& context, const std::wstring& text, ITask* task)
{
    const std::optional<DurationInput> duration = ParseDurationText(context, text);
    if (!duration)
        return Refused(L"sCellNotDuration", text);
    if (HRESULT hr = task->put_DurationUnit(duration->unit); FAILED(hr))
        return Written(hr, kNotTaken, text);
    return Written(task->put_Duration(duration->days), kNotTaken, text);
}

// The whole percent a typed number stands for, none when it is a fraction of a percent. A fraction of the
// whole counts as whole hundredths only when the number typed is exactly so many hundredths: 0.57 is 57,
// 0.255 is none.
std::optional<double> WholePercent(double read, bool fraction)
{
    if (!fraction)
        return read == std::floor(read) ? std::optional<double>(read) : std::nullopt;
    const double hundredths = std::round(read * 100);
    return hundredths / 100 == read ? std::optional<double>(hundredths) : std::nullopt;
}

CellWrite WritePercent(SheetContext& context, const std::wstring& text, ITask* task)
{
    constexpr const wchar_t* notPercent = L"sCellNotPercent";
    if (context.shared.options.showPercentDoneAsImage) {
        CComPtr<IDispatch> picture;
        if (HRESULT hr = context.sheet->get_TypePictPicture(&picture); FAILED(hr))
            return CellWrite{hr, {}};
        const LONG choice = PercentPictureToChoice(context.shared.pictures, picture);
        // A picture that is no percent step says nothing about progress.
        if (choice < 0)
            return {};
        return Written(task->put_PercentComplete(PercentChoiceToValue(static_cast<int>(choice))), notPercent, text);
    }
    // Read as typed, "50%" or "50", and whole: a fraction of a percent is refused, not rounded. A bare
    // number below one is a fraction of the whole, 0.5 for 50 %.
    std::wstring number = TrimText(text);
    const bool percentSign = !number.empty() && number.back() == L'%';
    if (percentSign)
        number.pop_back();
    // Typed with the user's decimal mark, as the view shows numbers.
    const std::optional<double> read = ReadTypedNumber(number);
    if (!read)
        return Refused(notPercent, text);
    const std::optional<double> percent = WholePercent(*read, !percentSign && std::fabs(*read) < 1);
    if (!percent)
        return Refused(notPercent, text);
    // A value beyond every percent is left for the model to refuse.
    constexpr LONG most = std::numeric_limits<LONG>::max();
    constexpr LONG least = std::numeric_limits<LONG>::min();
    const LONG value = *percent >= most ? most : *percent <= least ? least : static_cast<LONG>(*percent);
    return Written(task->put_PercentComplete(value), notPercent, text);
}

CellWrite WritePriority(SheetContext& context, const std::wstring& text, ITask* task)
{
    constexpr const wchar_t* notPriority = L"sCellNotPriority";
    if (context.shared.options.showPriorityAsImage) {
        CComPtr<IDispatch> picture;
        if (HRESULT hr = context.sheet->get_TypePictPicture(&picture); FAILED(hr))
            return CellWrite{hr, {}};
        const LONG value = PriorityPictureToValue(context.shared.pictures, picture);
        return Written(task->put_Priority(static_cast<RuxPriority>(value)), notPriority, text);
    }
    // A whole number as typed: "7.5" is refused, not rounded to the 8 its cell shows.
    LONG value = 0;
    if (!ParseInteger(text.c_str(), value))
        return Refused(notPriority, text);
    return Written(task->put_Priority(static_cast<RuxPriority>(value)), notPriority, text);
}

// A date in the order the column shows dates, its time of day cut off; any other text is refused.
CellWrite WriteDate(SheetContext& context, const std::wstring& text, ITask* task, bool start)
{
    const std::optional<DATE> date = ReadTaskDate(context.document, text);
    if (!date)
        return Refused(L"sCellNotDate", text);
    const DATE day = std::floor(*date);
    return Written(start ? task->put_StartDate(day) : task->put_EndDate(day), kNotTaken, text);
}

CellWrite WritePredecessors(SheetContext& context, const std::wstring& text, ITask* task)
{
    std::wstring refused;
    const HRESULT hr = SetTaskPredecessorsFromText(context, text, task, refused);
    if (FAILED(hr))
        return CellWrite{hr, CellRefusal{kNotTaken, text}};
    if (!refused.empty())
        return Refused(L"sCellNotPredecessor", refused);
    return {};
}

// The task properties whose fill writes the column's cell; 0 for a column no edit reaches.
LONG PropertiesOfColumn(const std::wstring& column)
{
    static const std::pair<const wchar_t*, LONG> properties[] = {
        {L"Task Name", tpName},
        {L"Duration", tpDuration | tpDurationUnit},
        {L"Percent Done", tpPercentComplete},
        {L"Priority", tpPriority},
        {L"Start Date", tpStartDate},
        {L"End Date", tpEndDate},
        {L"Depend", tpDependencies},
        {L"Resources", tpResources},
        {L"Link", tpLink},
        {L"User1", tpUserProperty},
        {L"User2", tpUserProperty},
        {L"User3", tpUserProperty},
        {L"User4", tpUserProperty},
    };
    for (const auto& [id, bits] : properties)
        if (column == id)
            return bits;
    return 0;
}

} // namespace

std::wstring ColumnIdAt(IGrid* sheet, LONG col)
{
    CComBSTR id;
    if (col < 1 || FAILED(sheet->put_Col(col)) || FAILED(sheet->get_ColID(&id)))
        return {};
    return Text(id);
}

CellWrite WriteBackCell(SheetContext& context, LONG col, LONG row, ITask* task,
                        const std::optional<std::wstring>& typed)
{
    IGrid* sheet = context.sheet;
    const std::wstring column = ColumnIdAt(sheet, col);
    CComBSTR cellText;
    if (FAILED(sheet->put_Col(col)) || FAILED(sheet->put_Row(row)) || FAILED(sheet->get_Text(&cellText)))
        return {};
    // A number cell shows a typed number rounded to its places: these columns read what was typed.
    const bool readsTyped = typed && (column == L"Percent Done" || column == L"Priority");
    const std::wstring text = readsTyped ? *typed : Text(cellText);
    if (column == L"Task Name")
        return Written(task->put_Name(CComBSTR(text.c_str())), kNotTaken, text);
    if (column == L"Duration")
        return WriteDuration(context, text, task);
    if (column == L"Percent Done")
        return WritePercent(context, text, task);
    if (column == L"Priority")
        return WritePriority(context, text, task);
    if (column == L"Start Date" || column == L"End Date")
        return WriteDate(context, text, task, column == L"Start Date");
    if (column == L"Depend")
        return WritePredecessors(context, text, task);
    if (column == L"Resources")
        return Written(SetTaskResourcesFromText(context, text, task), kNotTaken, text);
    if (column == L"Link")
        return Written(task->CreateLink(CComBSTR(text.c_str()), CComBSTR(text.c_str()), CComBSTR(L"")), kNotTaken,
                       text);
    for (short user = 0; user < 4; ++user)
        if (column == L"User" + std::to_wstring(user + 1))
            return Written(task->put_UserProperty(user, CComBSTR(text.c_str())), kNotTaken, text);
    return {};
}

void ShowTaskCell(SheetContext& context, const std::wstring& column, ITask* task)
{
    if (const LONG bits = PropertiesOfColumn(column); bits != 0)
        UpdateTaskRow(context, task, bits);
}

} // namespace rux::taskscope
