// Writing the carried task data to a topic of the map or to a task of the
// Gantt document.

#include "adapters/mm6/map/RuxTaskProperties.h"

#include "adapters/mm6/attachments/TopicAttachments.h"
#include "adapters/mm6/attachments/WorkingFolder.h"
#include "adapters/mm6/map/TopicInk.h"
#include "common/settings/LogScope.h"
#include "common/settings/TraceLog.h"
#include "platform/oleaut/text/ComBstr.h"
#include "platform/oleaut/text/OleDate.h"

#include <cmath>
#include <filesystem>

using rux::common::LogScope;
using rux::common::WriteLogLine;

namespace rux::mm6adapter {

namespace {

// The mask bits that need the topic's task information.
constexpr LONG kTaskInformationBits = tpPriority | tpStartDate | tpEndDate | tpDuration | tpPercentComplete |
                                      tpDurationUnit;

// A CComBSTR that was never filled holds a null pointer, from which std::wstring must not be
// built; it becomes an empty string here.
std::wstring Text(const CComBSTR& text)
{
    return text.m_str ? std::wstring(text.m_str) : std::wstring();
}

void Write(IMindMapAttributes* attributes, const std::wstring& name, const std::wstring& value)
{
    attributes->SetAttributeValue(CComBSTR(name), CComBSTR(value));
}

// Gives the unit only. The amount travels separately, as SaveToTopic puts the duration in hours
// whatever the unit is.
LONG MapUnitCode(LONG unit)
{
    switch (unit) {
    case duHour: return 1;
    case duWeek: return 3;
    default: return 2; // days, and months and years in hours shown as days
    }
}

// Failures are dropped: the error_code overloads do not throw, so a file that cannot be removed
// does not stop ReplaceAttachments.
void DeleteWorkingFile(const std::filesystem::path& file)
{
    if (file.empty())
        return;
    std::error_code error;
    if (!std::filesystem::exists(file, error))
        return;
    // Windows refuses to delete a read-only file, so write permission is added before the removal.
    std::filesystem::permissions(file, std::filesystem::perms::owner_write, std::filesystem::perm_options::add, error);
    std::filesystem::remove(file, error);
}

} // namespace

// Writes what nProperties names, the mask kept by LoadFromTask; with a mask of 0 only
// "AlreadyDefined" is set. An early return leaves the values already written in the topic.
HRESULT RuxTaskProperties::SaveToTopic(IMindMapTopic* topic)
{
    LogScope scope(L"RuxTaskProperties::SaveToTopic");
    WriteLogLine(L"Saving Task to MM: %s", bsName.c_str());
    if (!topic)
        return E_POINTER;
    CComPtr<IMindMapAttributes> attributes;
    HRESULT hr = topic->get_Attributes(CComBSTR(bsNamespaceUri), &attributes);
    if (FAILED(hr))
        return hr;
    Write(attributes, L"AlreadyDefined", L"TRUE");
    const LONG mask = nProperties;
    CComPtr<IMindMapTask> information;
    // The pointer stays null when none of these bits is set. The uses of it below are unchecked,
    // so a new one needs its bit in kTaskInformationBits.
    if ((mask & kTaskInformationBits) && FAILED(hr = topic->get_Task(&information)))
        return hr;
    if (mask & tpName)
        topic->put_Text(CComBSTR(bsName));
    if (mask & tpPriority)
        information->put_Priority(nPriority);
    if (mask & tpStartDate)
        information->put_StartDate(dtStart);
    if (mask & tpEndDate)
        information->put_DueDate(dtEnd);
    // Either bit writes hours, unit and milestone flag together. Hours are rounded to the nearest
    // whole one: 1.3 days is 31.2 hours, plus 0.5 is 31.7, and floor gives 31.
    if (mask & (tpDuration | tpDurationUnit)) {
        information->put_DurationHours(std::floor(dDuration * 24 + 0.5));
        information->put_DurationUnit(MapUnitCode(nDurationUnit));
        Write(attributes, L"IsMilestone", vbIsMilestone ? L"1" : L"0");
    }
    if (mask & tpPercentComplete)
        information->put_Complete(nPercentComplete);
    if (mask & tpNotes) {
        CComPtr<IMindMapNotes> notes;
        if (FAILED(hr = topic->get_Notes(&notes)))
            return hr;
        notes->put_Text(CComBSTR(bsNotes));
    }
    // Must come after the name: WriteTopicInk empties the text of an ink topic, and a later
    // put_Text would bring bsName back.
    if (mask & (tpBitmappedTask | tpTabletData))
        WriteTopicInk(topic);
    if (mask & tpLink)
        WriteTopicLink(topic);
    if (mask & tpAppearance)
        WriteTopicColor(topic, attributes);
    if (mask & tpAttributes) {
        // The count goes with entries numbered from 0: two attributes give "2", NameOfAttribute0
        // and NameOfAttribute1. Older entries with higher numbers are not deleted, so the count
        // marks where the list ends.
        Write(attributes, L"CountOfAttributes", std::to_wstring(lstAttributes.size()));
        for (std::size_t n = 0; n < lstAttributes.size(); ++n) {
            Write(attributes, L"NameOfAttribute" + std::to_wstring(n), lstAttributes[n].first);
            Write(attributes, L"ValueOfAttribute" + std::to_wstring(n), lstAttributes[n].second);
        }
    }
    // These names count from 1 while the array counts from 0, so bsUserProp[0] is stored as
    // "UserProp1".
    if (mask & tpUserProperty)
        for (int n = 0; n < 4; ++n)
            Write(attributes, L"UserProp" + std::to_wstring(n + 1), bsUserProp[n]);
    if (mask & tpFiltered)
        Write(attributes, L"Filtered", vbFiltered ? L"TRUE" : L"FALSE");
    if (mask & tpCollapsed)
        topic->put_Collapsed(vbCollapsed ? VARIANT_TRUE : VARIANT_FALSE);
    return S_OK;
}

// An ink task's text is empty and its XML carries the ink; any other task's XML
// loses ink it had. The text is cleared before the XML is taken, so that the
// XML written back keeps it empty.
void RuxTaskProperties::WriteTopicInk(IMindMapTopic* topic)
{
    if (vbHasInk)
        topic->put_Text(CComBSTR(L""));
    CComBSTR xml;
    if (FAILED(topic->get_Xml(&xml)))
        return;
    // RemoveTopicInk sets the flag to true but never back to false, so it is cleared first;
    // otherwise a topic without ink would have its XML put back for nothing.
    nXmlChanged = false;
    WriteLogLine(L"GetXml_InkDeleted start: %s", Text(xml).c_str());
    const std::wstring without = RemoveTopicInk(Text(xml), nXmlChanged);
    WriteLogLine(L"GetXml_InkDeleted end: %s", without.c_str());
    if (nXmlChanged)
        topic->put_Xml(CComBSTR(without));
    if (!vbHasInk)
        return;
    // The new ink goes into the text already freed of the old, which makes this a replacement. The
    // flag still carries the removal's result, so after a removal the XML is put again even if the
    // insertion found no place.
    const std::wstring with = InsertTopicInk(without, bsInkData, bsSketchData, nXmlChanged);
    WriteLogLine(L"GetXml end: %s", with.c_str());
    if (nXmlChanged)
        topic->put_Xml(CComBSTR(with));
}

// Keeps the link twice, as the topic's own hyperlink and as attributes. Failures on either side
// are not reported to SaveToTopic.
void RuxTaskProperties::WriteTopicLink(IMindMapTopic* topic)
{
    CComPtr<IMindMapHyperlink> link;
    if (SUCCEEDED(topic->get_Hyperlink(&link)) && link) {
        CComBSTR address;
        // The old address is removed before the new one is added, so an empty bsLink simply clears
        // the hyperlink.
        if (SUCCEEDED(link->get_Address(&address)) && address.Length())
            link->Delete();
        if (!bsLink.empty() && SUCCEEDED(link->Add(CComBSTR(bsLink)))) {
            link->put_Title(CComBSTR(bsLinkName));
            link->put_Arguments(CComBSTR(bsLinkArguments));
            link->put_Absolute(VARIANT_TRUE);
        }
    }
    CComPtr<IMindMapAttributes> attributes;
    if (FAILED(topic->get_Attributes(CComBSTR(bsNamespaceUri), &attributes)))
        return;
    // Written even when the hyperlink could not be set or bsLink is empty; empty strings then
    // replace the values of an earlier link.
    Write(attributes, L"Link", bsLink);
    Write(attributes, L"LinkName", bsLinkName);
    Write(attributes, L"LinkArguments", bsLinkArguments);
}

// With iMatchColors 0 the colour is kept as an attribute and the topic's look is untouched.
// Otherwise it becomes the colour of the text (1), the fill (2) or, for any other value, the line.
void RuxTaskProperties::WriteTopicColor(IMindMapTopic* topic, IMindMapAttributes* attributes)
{
    if (iMatchColors == 0) {
        // The automatic colour has no "#rrggbb" form: as black it would come back black.
        const bool ownColor = nColor != kAutomaticColor && nColor != -1;
        Write(attributes, L"Color", ownColor ? ColorText(nColor) : std::wstring());
        return;
    }
    CComPtr<IMindMapColor> color;
    HRESULT hr = iMatchColors == 1   ? topic->get_TextColor(&color)
                 : iMatchColors == 2 ? topic->get_FillColor(&color)
                                     : topic->get_LineColor(&color);
    if (FAILED(hr) || !color)
        return;
    // The automatic colour is a marker and not an RGB value, so it must not reach the conversion.
    // A real colour has its bytes reordered: red, 0x000000FF in the task, becomes 0xFFFF0000 in
    // the map.
    if (nColor == kAutomaticColor)
        color->put_IsAutomatic(VARIANT_TRUE);
    else
        color->put_Value(ArgbFromTaskColor(nColor));
}

// Attachments come first, so that their failure ends the save before the name or any other field
// is changed. The results of the single put calls are not checked.
HRESULT RuxTaskProperties::SaveToTask(ITask* task, LONG flags)
{
    LogScope scope(L"RuxTaskProperties::SaveToTask");
    WriteLogLine(L"Saving Task to Gantt: %s", bsName.c_str());
    if (!task)
        return E_POINTER;
    HRESULT hr = S_OK;
    if ((flags & 1) && FAILED(hr = ReplaceAttachments(task)))
        return hr;
    task->put_Name(CComBSTR(bsName));
    task->put_Priority(RuxPriority(nPriority));
    task->put_Filtered(vbFiltered ? VARIANT_TRUE : VARIANT_FALSE);
    task->CreateLink(CComBSTR(bsLinkName), CComBSTR(bsLink), CComBSTR(bsLinkArguments));
    for (short n = 0; n < 4; ++n)
        task->put_UserProperty(n, CComBSTR(bsUserProp[n]));
    task->put_Notes(CComBSTR(bsNotes));

    CComPtr<IAttributes> attributes;
    if (FAILED(hr = task->get_Attributes(&attributes)))
        return hr;
    // The carried list replaces the task's attributes entirely. "TabletNoteData" is an attribute
    // too, so it has to be set after this call or it would be wiped.
    attributes->DeleteAll();
    for (const auto& [name, value] : lstAttributes)
        attributes->SetAttribute(CComBSTR(name), CComBSTR(value));
    task->put_BitmappedTask(vbHasInk ? VARIANT_TRUE : VARIANT_FALSE);
    attributes->SetAttribute(CComBSTR(L"TabletNoteData"), CComBSTR(bsSketchData));
    // Without ink the stored TabletData is left as it is; only the BitmappedTask flag is turned
    // off.
    if (vbHasInk)
        task->put_TabletData(CComBSTR(bsInkData));
    WriteTaskDates(task);
    task->put_DurationUnit(RuxDurationUnit(nDurationUnit));
    task->put_PercentComplete(nPercentComplete);
    task->put_IsMilestone(vbIsMilestone ? VARIANT_TRUE : VARIANT_FALSE);
    // A topic without a colour of its own leaves the bar's colour as it is.
    CComPtr<ITaskAppearance> appearance;
    if (nColor != -1 && SUCCEEDED(task->get_Appearance(&appearance)) && appearance)
        appearance->put_Color(nColor);
    task->put_Collapsed(vbCollapsed ? VARIANT_TRUE : VARIANT_FALSE);
    return S_OK;
}

// A missing start is today; the end follows the duration when there is one,
// else the stored end as the autocorrection setting wants it.
void RuxTaskProperties::WriteTaskDates(ITask* task)
{
    // dtStart is overwritten below, yet the last branch must know whether the topic had a start of
    // its own.
    const DATE readStart = dtStart;
    if (dtStart == 0)
        dtStart = LocalTodayAsOleDate();
    task->put_StartDate(dtStart);
    // A duration wins over a stored end, which is then ignored. Without one and without
    // autocorrection the end is written even if it is 0. With autocorrection a 0 end is skipped,
    // and a real one goes through put_EndDateWithDuration when the start was filled in with today.
    if (dDuration != 0)
        task->put_Duration(dDuration);
    else if (!fAutocorrectDates)
        task->put_EndDate(dtEnd);
    else if (dtEnd != 0)
        readStart != 0 ? task->put_EndDate(dtEnd) : task->put_EndDateWithDuration(dtEnd);
}

// The task's attachments and their working files go; the topic's take their place.
HRESULT RuxTaskProperties::ReplaceAttachments(ITask* task)
{
    // Checked before anything is removed, since both the deletion and the copying need the working
    // folder.
    if (!adapterState)
        return E_POINTER;
    CComPtr<IAttachments> attachments;
    HRESULT hr = task->get_Attachments(&attachments);
    if (FAILED(hr))
        return hr;
    LONG count = 0;
    attachments->get_Count(&count);
    // Runs from the last to the first because each removal shifts the later items down; going
    // upwards would skip every second one. If get_Count fails, count stays 0 and nothing is
    // removed.
    for (LONG index = count - 1; index >= 0; --index) {
        CComPtr<IAttachment> attachment;
        CComBSTR id;
        // The file's path is built from the ID, which has to be read while the attachment is still
        // in the list. If it cannot be read, the attachment is removed but its file stays.
        if (SUCCEEDED(attachments->Item(index, &attachment)) && SUCCEEDED(attachment->get_ID(&id)))
            DeleteWorkingFile(WorkingFile(*adapterState, Text(id)));
        attachments->Remove(index);
    }
    // Without a topic that was read, there is nothing to copy and the task ends up with no
    // attachments.
    return topic_ ? CopyMmAttachmentsToTask(*adapterState, task, topic_) : S_OK;
}

} // namespace rux::mm6adapter
