/*
 * Fills one set of task properties either from a map topic or from a Gantt task, and converts task
 * colours to other forms. A topic is read in stages: its own fields, ink, custom attributes and
 * then colour, where the attributes adjust or complete what the earlier stages set. A Gantt task
 * is read in one pass steered by a bit mask. Both loads return S_OK even when a read fails
 * partway; the fields read before that keep their new values and the rest stay as they were.
 * Attribute pairs are appended to the list, not replaced.
 */
#include "adapters/mm6/map/RuxTaskProperties.h"

#include "adapters/mm6/lookup/TaskColors.h"
#include "adapters/mm6/map/TopicInk.h"

#include "common/settings/LogScope.h"
#include "common/settings/TraceLog.h"
#include "common/text/TextValues.h"
#include "platform/oleaut/text/ComBstr.h"

#include <cmath>
#include <cstdint>
#include <cwchar>

using rux::common::LogScope;
using rux::common::ParseBool;
using rux::common::ParseHtmlColor;
using rux::common::ParseInteger;
using rux::common::WriteLogLine;

namespace rux::mm6adapter {

namespace {

std::wstring Text(const CComBSTR& text)
{
    return text.m_str ? std::wstring(text.m_str) : std::wstring();
}

// An attribute of the namespace; false when the read failed.
bool ReadAttribute(IMindMapAttributes* attributes, const std::wstring& name, std::wstring& value)
{
    CComBSTR text;
    // On failure value is left alone; on success a null text is stored as an empty one.
    if (FAILED(attributes->GetAttributeValue(CComBSTR(name), &text)))
        return false;
    value = Text(text);
    return true;
}

// The modes are the values of iMatchColors that take the bar colour from the topic. Any other mode
// fails without touching color.
HRESULT ColorObject(IMindMapTopic* topic, LONG mode, CComPtr<IMindMapColor>& color)
{
    switch (mode) {
    case 1: return topic->get_TextColor(&color);
    case 2: return topic->get_FillColor(&color);
    case 3: return topic->get_LineColor(&color);
    default: return E_INVALIDARG;
    }
}

} // namespace

// The lowest byte is red, as in a COLORREF, so 0x00CC8040 gives "#4080cc". Each part is masked to
// one byte and takes two digits, so the text and its closing null fill the eight characters
// exactly.
std::wstring ColorText(LONG color)
{
    wchar_t text[8];
    std::swprintf(text, 8, L"#%02x%02x%02x", unsigned(color & 0xFF), unsigned((color >> 8) & 0xFF),
                  unsigned((color >> 16) & 0xFF));
    return text;
}

// Swaps red and blue, keeps green in place and sets full opacity: 0x00CC8040 becomes 0xFF4080CC.
// The work is done unsigned so that the shifts do not involve a sign bit; the top byte of the
// input is dropped.
LONG ArgbFromTaskColor(LONG color)
{
    const std::uint32_t value = static_cast<std::uint32_t>(color);
    return static_cast<LONG>(0xFF000000u | ((value & 0xFF) << 16) | (value & 0xFF00) | ((value >> 16) & 0xFF));
}

// The namespace decides which custom attributes ReadTopicAttributes sees. The colour mode decides
// whether the colour comes from the stored "Color" attribute (0) or from the topic itself (1 to
// 3).
RuxTaskProperties::RuxTaskProperties(std::wstring namespaceUri, bool autocorrectDates, LONG matchColors)
    : bsNamespaceUri(std::move(namespaceUri)), iMatchColors(matchColors), fAutocorrectDates(autocorrectDates)
{
}

HRESULT RuxTaskProperties::LoadFromTopic(IMindMapTopic* topic)
{
    LogScope scope(L"RuxTaskProperties::LoadFromTopic");
    CComPtr<IMindMapTask> information;
    CComBSTR name;
    // The name is fetched together with the task information before anything is stored, so a topic
    // that fails here leaves the object unchanged.
    if (!topic || FAILED(topic->get_Task(&information)) || FAILED(topic->get_Text(&name)))
        return S_OK;
    bsName = Text(name);
    topic_ = topic;
    WriteLogLine(L"Getting Task from MM: %s", bsName.c_str());
    // Cleared here because the ink step in ReadTopicFields only ever sets it to true.
    vbHasInk = false;
    VARIANT_BOOL filtered = VARIANT_FALSE;
    if (FAILED(topic->get_IsFiltered(&filtered)))
        return S_OK;
    vbFiltered = filtered != VARIANT_FALSE;
    ReadTopicFields(topic, information);
    return S_OK;
}

// Steps that end the reading when they fail, from the task information on.
void RuxTaskProperties::ReadTopicFields(IMindMapTopic* topic, IMindMapTask* information)
{
    double hours = 0;
    if (FAILED(information->get_Priority(&nPriority)) || FAILED(information->get_StartDate(&dtStart)) ||
        FAILED(information->get_DueDate(&dtEnd)) || FAILED(information->get_DurationHours(&hours)))
        return;
    // The map gives hours, and they are kept as days of 24 hours whatever the display unit is: 36
    // hours become 1.5.
    dDuration = hours / 24.0;
    CComPtr<IMindMapNotes> notes;
    CComBSTR notesText;
    if (FAILED(topic->get_Notes(&notes)) || FAILED(notes->get_Text(&notesText)))
        return;
    bsNotes = Text(notesText);
    if (FAILED(topic->get_Attachments(&pMmAttachments)))
        return;
    CComPtr<IMindMapHyperlink> link;
    CComBSTR address, title, arguments;
    // Title and arguments count only together with an address. Without one all three link fields
    // end up empty, which lets ReadTopicAttributes fill them from the stored attributes.
    if (SUCCEEDED(topic->get_Hyperlink(&link)) && link && SUCCEEDED(link->get_Address(&address)) && address.Length()) {
        link->get_Title(&title);
        link->get_Arguments(&arguments);
    }
    bsLink = Text(address);
    bsLinkName = address.Length() ? Text(title) : std::wstring();
    bsLinkArguments = address.Length() ? Text(arguments) : std::wstring();
    LONG unit = 0;
    if (FAILED(information->get_DurationUnit(&unit)) || FAILED(information->get_Complete(&nPercentComplete)))
        return;
    // Only 1 and 3 are told apart; every other value is taken as days.
    nDurationUnit = unit == 1 ? duHour : unit == 3 ? duWeek : duDay;
    CComBSTR xml;
    // Fetching the XML is skipped once the flag is false. As the text of a topic covers everything
    // below it, a negative answer for this topic holds for its subtopics too.
    if (subtreeMayHoldInk && SUCCEEDED(topic->get_Xml(&xml))) {
        // The text holds the whole subtree: it is parsed only when an ink element may be in it.
        const std::wstring_view text(xml.m_str != nullptr ? xml.m_str : L"");
        subtreeMayHoldInk = MayHoldTopicInk(text);
        TopicInkData ink;
        if (subtreeMayHoldInk && ReadTopicInk(text, ink) && ink.hasInk) {
            vbHasInk = true;
            bsInkData = ink.ink;
            bsSketchData = ink.sketch;
        }
    }
    // Runs after the fields above because it rounds the dates and fills only those link fields
    // that are still empty.
    ReadTopicAttributes(topic);
    ReadTopicColor(topic);
    VARIANT_BOOL collapsed = VARIANT_FALSE;
    if (SUCCEEDED(topic->get_Collapsed(&collapsed)))
        vbCollapsed = collapsed != VARIANT_FALSE;
}

void RuxTaskProperties::ReadTopicAttributes(IMindMapTopic* topic)
{
    CComPtr<IMindMapAttributes> attributes;
    std::wstring text;
    if (FAILED(topic->get_Attributes(CComBSTR(bsNamespaceUri), &attributes)) ||
        !ReadAttribute(attributes, L"CountOfAttributes", text))
        return;
    LONG count = 0;
    ParseInteger(text.c_str(), count);
    // The stored count is not trusted: the pairs end at the first one without a name.
    for (LONG n = 0; n < count; ++n) {
        std::wstring name, value;
        // The pairs are stored under numbered names, "NameOfAttribute0" with "ValueOfAttribute0"
        // and so on. A failed read ends the whole function, while an empty name only ends the
        // list.
        if (!ReadAttribute(attributes, L"NameOfAttribute" + std::to_wstring(n), name) ||
            !ReadAttribute(attributes, L"ValueOfAttribute" + std::to_wstring(n), value))
            return;
        if (name.empty())
            break;
        lstAttributes.emplace_back(std::move(name), std::move(value));
    }
    // Can only add the filtered state: a topic that the map itself reports as filtered stays so
    // whatever the attribute says. The comparison is exact, so "true" does not count.
    if (ReadAttribute(attributes, L"Filtered", text) && text == L"TRUE")
        vbFiltered = true;
    if (!ReadAttribute(attributes, L"AlreadyDefined", text))
        return;
    // An empty "AlreadyDefined" drops the time of day, because the whole part of a date value is
    // the day: 45000.75 becomes 45000.
    if (text.empty()) {
        dtStart = std::floor(dtStart);
        dtEnd = std::floor(dtEnd);
    }
    // Each field is judged by itself, so a hyperlink with an address but no title keeps its
    // address and still takes "LinkName" from the attributes. Fields that already hold text are
    // not read at all.
    for (auto [field, name] : {std::pair{&bsLink, L"Link"}, std::pair{&bsLinkName, L"LinkName"},
                               std::pair{&bsLinkArguments, L"LinkArguments"}})
        if (field->empty() && !ReadAttribute(attributes, name, *field))
            return;
    static const std::wstring kUserProps[4] = {L"UserProp1", L"UserProp2", L"UserProp3", L"UserProp4"};
    for (int n = 0; n < 4; ++n)
        if (!ReadAttribute(attributes, kUserProps[n], bsUserProp[n]))
            return;
    VARIANT_BOOL milestone = VARIANT_FALSE;
    if (ReadAttribute(attributes, L"IsMilestone", text) && ParseBool(text.c_str(), milestone))
        vbIsMilestone = milestone != VARIANT_FALSE;
    // Applies only in mode 0, so it never competes with ReadTopicColor, which does nothing in that
    // mode. The length check admits only texts as long as "#rrggbb", the form that ColorText
    // writes.
    if (iMatchColors == 0 && ReadAttribute(attributes, L"Color", text)) {
        CComBSTR color(text);
        COLORREF value = 0;
        if (text.size() == 7 && ParseHtmlColor(color, value))
            nColor = long(value);
    }
}

void RuxTaskProperties::ReadTopicColor(IMindMapTopic* topic)
{
    CComPtr<IMindMapColor> color;
    if (iMatchColors < 1 || iMatchColors > 3 || FAILED(ColorObject(topic, iMatchColors, color)) || !color)
        return;
    VARIANT_BOOL automatic = VARIANT_FALSE;
    LONG argb = 0;
    // An automatic colour is not asked for its value; argb then stays 0 and the flag tells
    // BarColorFromMapColor which case it has.
    if (FAILED(color->get_IsAutomatic(&automatic)) || (automatic == VARIANT_FALSE && FAILED(color->get_Value(&argb))))
        return;
    nColor = BarColorFromMapColor(argb, automatic != VARIANT_FALSE);
}

HRESULT RuxTaskProperties::LoadFromTask(ITask* task, LONG mask)
{
    LogScope scope(L"RuxTaskProperties::LoadFromTask");
    // The mask is recorded even without a task, and it tells what was asked for, not what was read
    // successfully.
    nProperties = mask;
    if (task)
        ReadTaskFields(task, mask);
    return S_OK;
}

// Reads in a fixed order and mostly returns at the first failed call, so a failure in an early
// field also leaves out the later ones. The ink flag at the start is read whatever the mask says.
void RuxTaskProperties::ReadTaskFields(ITask* task, LONG mask)
{
    VARIANT_BOOL flag = VARIANT_FALSE;
    if (FAILED(task->get_BitmappedTask(&flag)))
        return;
    vbHasInk = flag != VARIANT_FALSE;
    CComBSTR text;
    if (mask & tpName) {
        if (FAILED(task->get_Name(&text)))
            return;
        bsName = Text(text);
        WriteLogLine(L"Getting Task from Gantt: %s", bsName.c_str());
    }
    RuxPriority priority = prNone;
    if ((mask & tpPriority) && FAILED(task->get_Priority(&priority)))
        return;
    // Assigned even when the priority was not asked for, in which case it becomes prNone.
    nPriority = priority;
    if (((mask & tpStartDate) && FAILED(task->get_StartDate(&dtStart))) ||
        ((mask & tpEndDate) && FAILED(task->get_EndDate(&dtEnd))))
        return;
    // Either bit loads duration, unit and milestone flag together, so a duration is not left
    // beside a unit from somewhere else.
    if (mask & (tpDuration | tpDurationUnit)) {
        RuxDurationUnit unit = duDay;
        if (FAILED(task->get_IsMilestone(&flag)) || FAILED(task->get_Duration(&dDuration)) ||
            FAILED(task->get_DurationUnit(&unit)))
            return;
        vbIsMilestone = flag != VARIANT_FALSE;
        nDurationUnit = unit;
    }
    if ((mask & tpPercentComplete) && FAILED(task->get_PercentComplete(&nPercentComplete)))
        return;
    if (mask & tpFiltered) {
        if (FAILED(task->get_Filtered(&flag)))
            return;
        vbFiltered = flag != VARIANT_FALSE;
    }
    if (mask & tpLink) {
        CComBSTR link, name, arguments;
        if (FAILED(task->get_Link(&link)) || FAILED(task->get_LinkName(&name)) ||
            FAILED(task->get_LinkArguments(&arguments)))
            return;
        bsLink = Text(link);
        bsLinkName = Text(name);
        bsLinkArguments = Text(arguments);
    }
    if (mask & tpNotes) {
        CComBSTR notes;
        if (FAILED(task->get_Notes(&notes)))
            return;
        bsNotes = Text(notes);
    }
    // The colour is optional: when the appearance is missing or cannot be read, nColor stays as it
    // was and the reading goes on.
    if (mask & tpAppearance) {
        CComPtr<ITaskAppearance> appearance;
        if (SUCCEEDED(task->get_Appearance(&appearance)) && appearance)
            appearance->get_Color(&nColor);
    }
    CComPtr<IAttributes> attributes;
    // Any one of the three bits brings in both texts. The ink has its own property, while the
    // sketch is kept as the task attribute "TabletNoteData".
    if (mask & (tpBitmappedTask | tpTabletData | tpAttributes)) {
        CComBSTR ink, sketch;
        if (FAILED(task->get_Attributes(&attributes)) || FAILED(task->get_TabletData(&ink)) ||
            FAILED(attributes->GetAttribute(CComBSTR(L"TabletNoteData"), &sketch)))
            return;
        bsInkData = Text(ink);
        bsSketchData = Text(sketch);
    }
    if (mask & tpUserProperty) {
        for (short n = 0; n < 4; ++n) {
            CComBSTR value;
            if (FAILED(task->get_UserProperty(n, &value)))
                return;
            bsUserProp[n] = Text(value);
        }
    }
    LONG count = 0;
    if (mask & tpAttributes) {
        // The block for the ink may have filled this pointer already. A CComPtr has to be empty
        // before its address is passed as an output again, or the reference it holds would be
        // lost.
        attributes.Release();
        if (FAILED(task->get_Attributes(&attributes)) || FAILED(attributes->get_Count(&count)))
            return;
        for (LONG n = 0; n < count; ++n) {
            CComBSTR name, value;
            if (FAILED(attributes->Item(n, &name, &value)))
                return;
            lstAttributes.emplace_back(Text(name), Text(value));
        }
    }
    // Comes last, and a failure here merely leaves vbCollapsed unchanged.
    if (mask & tpCollapsed) {
        if (SUCCEEDED(task->get_Collapsed(&flag)))
            vbCollapsed = flag != VARIANT_FALSE;
    }
}

} // namespace rux::mm6adapter
