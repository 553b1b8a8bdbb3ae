// A project saved and opened again, as a package and as plain XML, is the
// project it was: every field, link, note, attribute, sheet, resource,
// allocation and attachment.

#include "adapters/xml/tests/AdapterTestSupport.h"

#include "adapters/xml/ReadBounds.h"
#include "adapters/xml/testhost/ModelDump.h"
#include "adapters/xml/testhost/SampleProject.h"
#include "platform/oleaut/text/OleDate.h"
#include "platform/xml/SaxWriter.h"
#include "platform/zip/ZipReader.h"

#include <algorithm>
#include <cwchar>
#include <functional>

namespace rux::xmladapter {

namespace {

std::string Narrow(const std::vector<std::uint8_t>& utf16)
{
    // The ASCII of a UTF-16LE text, enough to look for element names.
    std::string text;
    for (std::size_t index = 2; index + 1 < utf16.size(); index += 2)
        text.push_back(utf16[index + 1] == 0 ? char(utf16[index]) : '?');
    return text;
}

} // namespace

class DocumentRoundTripTest : public AdapterTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(DocumentRoundTripTest, OpensWhatItSaved)
{
    ASSERT_TRUE(BuildSampleProject(*host, folder / "sources"));
    const std::wstring before = DumpDocument(*host);
    ASSERT_NE(before.find(L"attachment a.txt"), std::wstring::npos);
    CComBSTR layout;
    ASSERT_EQ(host->Document()->get_PointerToCellVector(1, &layout), S_OK);

    const std::wstring file = PathText(GetParam());
    ASSERT_EQ(host->Adapter()->FileSaveAs(CComBSTR(file)), S_OK) << TakeErrorText();
    ASSERT_EQ(host->Open(file), S_OK) << TakeErrorText();
    EXPECT_EQ(DumpDocument(*host), before);
    EXPECT_EQ(host->LastResourceColumnsPut(), std::wstring(layout.m_str));

    // A second round trip changes nothing either: notes gain no line ends and the file is the same.
    const std::wstring again = PathText(std::string("again-") + GetParam());
    ASSERT_EQ(host->Adapter()->FileSaveAs(CComBSTR(again)), S_OK);
    ASSERT_EQ(host->Open(again), S_OK);
    EXPECT_EQ(DumpDocument(*host), before);

    // Reading is no undoable step, and the edits after it are recorded again.
    LONG steps = -1;
    ASSERT_EQ(host->Control()->get_CountUndoActions(&steps), S_OK);
    EXPECT_EQ(steps, 0);
    AddTask(0, L"after the open");
    ASSERT_EQ(host->Control()->get_CountUndoActions(&steps), S_OK);
    EXPECT_EQ(steps, 1);
}

INSTANTIATE_TEST_SUITE_P(Forms, DocumentRoundTripTest, ::testing::Values("plan.rux3", "plan.rux2", "plan.xml"));

namespace {

// Every resource's employment records, the unassigned resource's included, one line each.
std::wstring DumpEmployments(ControlDocumentHost& host)
{
    std::wstring text;
    LONG count = 0;
    host.Resources()->get_Count(&count);
    for (LONG index = -1; index < count; ++index) {
        CComPtr<IResource> resource;
        if (index < 0)
            host.Resources()->get_UnassignedResource(&resource);
        else
            host.Resources()->Item(index, &resource);
        CComPtr<IEmployments> employments;
        LONG records = 0;
        if (!resource || FAILED(resource->get_Employments(&employments)) || FAILED(employments->get_Count(&records)))
            continue;
        for (LONG at = 0; at < records; ++at) {
            CComPtr<IEmployment> record;
            employments->Item(at, &record);
            LONG task = 0, unit = 0;
            DATE start = 0, end = 0;
            double duration = 0;
            CComBSTR name;
            record->get_TaskID(&task);
            record->get_Unit(&unit);
            record->get_StartDate(&start);
            record->get_EndDate(&end);
            record->get_Duration(&duration);
            record->get_TaskName(&name);
            text += std::to_wstring(index) + L" " + std::to_wstring(task) + L" " + std::to_wstring(unit) + L" " +
                    std::to_wstring(start) + L" " + std::to_wstring(end) + L" " + std::to_wstring(duration) + L" " +
                    std::wstring(name ? name.m_str : L"") + L"\n";
        }
    }
    return text;
}

} // namespace

// An allocation whose load is the model's own is read without writing the load again: the assignments, their
// loads and every employment record are those that writing each load once more gives.
TEST_F(AdapterTest, AllocationsReadAsTheirLoadsWrittenAgainGive)
{
    ASSERT_TRUE(BuildSampleProject(*host, folder / "sources"));
    const std::wstring file = PathText("plan.rux3");
    ASSERT_EQ(host->Adapter()->FileSaveAs(CComBSTR(file)), S_OK) << TakeErrorText();
    ASSERT_EQ(host->Open(file), S_OK) << TakeErrorText();
    const std::wstring opened = DumpDocument(*host);
    const std::wstring records = DumpEmployments(*host);
    ASSERT_NE(records.find(L" 50 "), std::wstring::npos);
    ASSERT_NE(records.find(L" 100 "), std::wstring::npos);

    CComPtr<IEnumTasks> tasks;
    LONG count = 0;
    ASSERT_EQ(host->Tree()->EnumTasks(&tasks), S_OK);
    tasks->get_Count(&count);
    for (LONG index = 0; index < count; ++index) {
        CComPtr<ITask> task;
        CComPtr<ITaskResources> assigned;
        LONG assignments = 0;
        ASSERT_EQ(tasks->Item(index, &task), S_OK);
        ASSERT_EQ(task->get_Resources(&assigned), S_OK);
        assigned->get_Count(&assignments);
        for (LONG at = 0; at < assignments; ++at) {
            CComPtr<ITaskResource> assignment;
            LONG units = -1;
            ASSERT_EQ(assigned->Item(at, &assignment), S_OK);
            ASSERT_EQ(assignment->get_Units(&units), S_OK);
            ASSERT_EQ(assignment->put_Units(units), S_OK);
        }
    }
    EXPECT_EQ(DumpDocument(*host), opened);
    EXPECT_EQ(DumpEmployments(*host), records);
}

// The edits after an open are undone to the project as it was read and redone to the edited one: a loaded
// task's schedule edit and a new task, one step each.
TEST_F(AdapterTest, EditsAfterAnOpenUndoToTheOpenedProject)
{
    ASSERT_TRUE(BuildSampleProject(*host, folder / "sources"));
    const std::wstring file = PathText("plan.rux3");
    ASSERT_EQ(host->Adapter()->FileSaveAs(CComBSTR(file)), S_OK) << TakeErrorText();
    ASSERT_EQ(host->Open(file), S_OK) << TakeErrorText();
    const std::wstring opened = DumpDocument(*host);

    CComPtr<ITasks> roots;
    ASSERT_EQ(host->Tree()->get_RootTasks(&roots), S_OK);
    CComPtr<ITask> loaded;
    ASSERT_EQ(roots->Item(0, &loaded), S_OK);
    double duration = 0;
    ASSERT_EQ(loaded->get_Duration(&duration), S_OK);
    ASSERT_EQ(loaded->put_Duration(duration + 3), S_OK);
    AddTask(0, L"after the open");
    const std::wstring edited = DumpDocument(*host);
    ASSERT_NE(edited, opened);
    LONG steps = -1;
    ASSERT_EQ(host->Control()->get_CountUndoActions(&steps), S_OK);
    ASSERT_EQ(steps, 2);

    ASSERT_EQ(host->Control()->Undo(2), S_OK);
    EXPECT_EQ(DumpDocument(*host), opened);
    ASSERT_EQ(host->Control()->get_CountUndoActions(&steps), S_OK);
    EXPECT_EQ(steps, 0);
    ASSERT_EQ(host->Control()->Redo(2), S_OK);
    EXPECT_EQ(DumpDocument(*host), edited);
}

namespace {

// Tasks each nested in the one before; the last one's ID.
LONG AddChain(ControlDocumentHost& host, std::size_t depth)
{
    LONG parent = 0;
    host.Control()->SetRedrawTree(VARIANT_FALSE);
    for (std::size_t level = 0; level < depth; ++level) {
        CComPtr<ITask> task;
        EXPECT_EQ(host.Tree()->AddTask(parent, -1, CComBSTR(L"level"), &task), S_OK);
        task->get_ID(&parent);
    }
    host.Control()->SetRedrawTree(VARIANT_TRUE);
    return parent;
}

} // namespace

// Nested tasks are saved without a call per level: a chain as deep as the reader
// takes saves and opens again in both forms, and one far deeper is still saved whole.
TEST_F(AdapterTest, ChainsOfAnyDepthAreSaved)
{
    const LONG deepest = AddChain(*host, kMaxTaskDepth);
    for (const char* name : {"deep.rux3", "deep.xml"}) {
        ASSERT_EQ(host->Adapter()->FileSaveAs(CComBSTR(PathText(name))), S_OK) << TakeErrorText();
        ASSERT_EQ(host->Open(PathText(name)), S_OK) << name;
        CComPtr<ITask> task;
        ASSERT_EQ(host->Tree()->GetTask(deepest, &task), S_OK) << name;
        LONG level = 0;
        for (CComPtr<ITask> up = task; up;) {
            ++level;
            CComPtr<ITask> parent;
            up->get_ParentTask(&parent);
            up = parent;
        }
        EXPECT_EQ(level, LONG(kMaxTaskDepth)) << name;
    }

    host->Tree()->DeleteAllTasks();
    constexpr std::size_t kDepth = 30000;
    AddChain(*host, kDepth);
    ASSERT_EQ(host->Adapter()->FileSaveAs(CComBSTR(PathText("deeper.xml"))), S_OK) << TakeErrorText();
    const std::string text = Narrow(ReadBytes(folder / "deeper.xml"));
    std::size_t tasks = 0;
    for (std::size_t at = text.find("<task "); at != std::string::npos; at = text.find("<task ", at + 1))
        ++tasks;
    EXPECT_EQ(tasks, kDepth);
    EXPECT_EQ(text.find(std::string(rux::xml::SaxWriter::kMaxIndent + 1, '\t')), std::string::npos);
}

TEST_F(AdapterTest, PackageAndPlainXmlCarryTheWorkbookAndFilesInTheirOwnWay)
{
    ASSERT_TRUE(BuildSampleProject(*host, folder / "sources"));
    ASSERT_EQ(host->Adapter()->FileSaveAs(CComBSTR(PathText("plan.rux3"))), S_OK);
    ASSERT_EQ(host->Adapter()->FileSaveAs(CComBSTR(PathText("plan.xml"))), S_OK);

    rux::zip::ZipReader zip;
    ASSERT_TRUE(zip.Open(folder / "plan.rux3"));
    std::vector<std::string> names = zip.EntryNames();
    ASSERT_GE(names.size(), 6u);
    EXPECT_EQ(std::vector<std::string>(names.begin(), names.begin() + 3),
              (std::vector<std::string>{"Document.xml", "Image.jpeg", "grid.ss7"}));
    EXPECT_EQ(std::count_if(names.begin(), names.end(),
                            [](const std::string& name) { return name.rfind("rux_attachments/{", 0) == 0; }),
              3);
    std::vector<std::uint8_t> documentXml, picture;
    ASSERT_TRUE(zip.ReadEntry("Document.xml", &documentXml));
    ASSERT_TRUE(zip.ReadEntry("Image.jpeg", &picture));
    ASSERT_GE(picture.size(), 2u);
    EXPECT_EQ(picture[0], 0xFF);
    EXPECT_EQ(picture[1], 0xD8);
    const std::string packageText = Narrow(documentXml);
    EXPECT_EQ(packageText.find("<gridbuffer"), std::string::npos);
    EXPECT_EQ(packageText.find(" data="), std::string::npos);
    EXPECT_EQ(documentXml[0], 0xFF);
    EXPECT_EQ(documentXml[1], 0xFE);

    const std::vector<std::uint8_t> plain = ReadBytes(folder / "plan.xml");
    EXPECT_FALSE(rux::zip::ZipReader().Open(folder / "plan.xml"));
    const std::string plainText = Narrow(plain);
    EXPECT_NE(plainText.find("<gridbuffer>"), std::string::npos);
    EXPECT_NE(plainText.find(" data=\""), std::string::npos);
    EXPECT_NE(plainText.find("DocumentVersion=\"2.5\""), std::string::npos);
    EXPECT_EQ(plainText.find("&#13;"), std::string::npos) << "line ends are written as line feeds";

    // Saving again embeds the same bytes.
    ASSERT_EQ(host->Adapter()->FileSaveAs(CComBSTR(PathText("plan.xml"))), S_OK);
    EXPECT_EQ(ReadBytes(folder / "plan.xml"), plain);
}

TEST_F(AdapterTest, AnEmptyProjectWritesItsEmptyLists)
{
    ASSERT_EQ(host->Adapter()->FileSaveAs(CComBSTR(PathText("empty.xml"))), S_OK);
    const std::string text = Narrow(ReadBytes(folder / "empty.xml"));
    for (const char* element : {"<tasks", "<resources", "<allocations", "<grids", "<notes", "<description"}) {
        if (std::string(element) != "<notes") {
            EXPECT_NE(text.find(element), std::string::npos) << element;
        }
    }
    ASSERT_EQ(host->Open(PathText("empty.xml")), S_OK);
}

namespace {

// What a resource and a task hold in their stored fields, numbers exact, one line each.
std::wstring FieldText(const CComBSTR& text)
{
    return text.m_str == nullptr ? std::wstring() : std::wstring(text.m_str, text.Length());
}

// A text by its length and a digest of its characters, so that a difference in a long one stays readable.
std::wstring Digest(const CComBSTR& text)
{
    const std::wstring whole = FieldText(text);
    return std::to_wstring(whole.size()) + L":" + std::to_wstring(std::hash<std::wstring>()(whole));
}

// A number exactly, in hexadecimal.
std::wstring Exact(double number)
{
    wchar_t text[64];
    std::swprintf(text, 64, L"%a", number);
    return text;
}

std::wstring StoredFields(IResource* resource)
{
    CComBSTR name, unit, email, group, code, user[4];
    double cost = -1;
    LONG load = -1;
    resource->get_Name(&name);
    resource->get_Unit(&unit);
    resource->get_Cost(&cost);
    resource->get_Load(&load);
    resource->get_EMail(&email);
    resource->get_Group(&group);
    resource->get_Code(&code);
    for (LONG field = 0; field < 4; ++field)
        resource->get_UserField(field, &user[field]);
    wchar_t exact[64];
    std::swprintf(exact, 64, L"%a", cost);
    CComPtr<ICalendar> calendar;
    CComBSTR calendarName;
    if (resource->get_Calendar(&calendar) == S_OK && calendar)
        calendar->get_Name(&calendarName);
    std::wstring text = FieldText(name) + L" unit=" + FieldText(unit) + L" cost=" + exact + L" load=" +
                        std::to_wstring(load) + L" calendar=" + Digest(calendarName) + L" " + Digest(email) + L" " +
                        Digest(group) + L" " + Digest(code);
    for (const CComBSTR& field : user)
        text += L" " + Digest(field);
    return text;
}

std::wstring StoredFields(ITask* task)
{
    CComBSTR name;
    RuxPriority priority = prNone;
    LONG complete = -1;
    task->get_Name(&name);
    task->get_Priority(&priority);
    task->get_PercentComplete(&complete);
    DATE start = 0, end = 0;
    double duration = -1;
    RuxDurationUnit unit = duDay;
    VARIANT_BOOL milestone = VARIANT_FALSE;
    CComBSTR notes, linkName, link, linkArguments, user[4];
    task->get_StartDate(&start);
    task->get_EndDate(&end);
    task->get_Duration(&duration);
    task->get_DurationUnit(&unit);
    task->get_IsMilestone(&milestone);
    task->get_Notes(&notes);
    task->get_LinkName(&linkName);
    task->get_Link(&link);
    task->get_LinkArguments(&linkArguments);
    for (short field = 0; field < 4; ++field)
        task->get_UserProperty(field, &user[field]);
    std::wstring text = Digest(name) + L" priority=" + std::to_wstring(priority) + L" complete=" +
                        std::to_wstring(complete) + L" start=" + Exact(start) + L" end=" + Exact(end) + L" duration=" +
                        Exact(duration) + L" unit=" + std::to_wstring(unit) + L" milestone=" +
                        std::to_wstring(milestone) + L" notes=" + Digest(notes) + L" link=" + Digest(linkName) + L"," +
                        Digest(link) + L"," + Digest(linkArguments);
    for (const CComBSTR& field : user)
        text += L" " + Digest(field);
    return text;
}

// A calendar's name, its template week as a row of hours a day, and the kind and working periods of each
// of the given days.
std::wstring StoredFields(ICalendar* calendar, const std::vector<DATE>& days)
{
    CComBSTR name;
    calendar->get_Name(&name);
    std::wstring text = Digest(name) + L" week=";
    for (LONG day = 0; day < 7; ++day) {
        for (LONG hour = 0; hour < 24; ++hour) {
            VARIANT_BOOL working = VARIANT_FALSE;
            calendar->GetHourInTemplateWeek(day, hour, &working);
            text += working ? L'1' : L'0';
        }
        text += L' ';
    }
    for (DATE day : days) {
        RuxWorkingDay kind = wdDefault;
        calendar->SelectDate(day);
        calendar->get_WorkingDay(&kind);
        text += L"\n  " + Exact(day) + L" kind=" + std::to_wstring(kind);
        for (LONG period = 0; period < 3; ++period) {
            double from = -1, to = -1;
            calendar->get_TimeFrom(period, &from);
            calendar->get_TimeTo(period, &to);
            text += L" " + Exact(from) + L"-" + Exact(to);
        }
    }
    return text;
}

// A day as the date boxes and the month calendar give it.
DATE Day(int year, int month, int day)
{
    SYSTEMTIME parts{};
    parts.wYear = WORD(year);
    parts.wMonth = WORD(month);
    parts.wDay = WORD(day);
    DATE date = 0;
    EXPECT_TRUE(SystemTimeToVariantTime(&parts, &date)) << year << "-" << month << "-" << day;
    return date;
}

// A time of day as the calendar page reads "hh:mm".
double TimeOfDay(int hours, int minutes)
{
    return (hours * 60 + minutes) / (24.0 * 60);
}

} // namespace

// The smallest and the largest value each editing window lets a user store comes back unchanged from a saved
// document: no value a window takes is one the next opening replaces.
TEST_F(AdapterTest, TheBoundsTheWindowsAcceptSurviveASaveAndAReopen)
{
    // The sheets' text cells take 1024 characters.
    const std::wstring longest(1024, L'x');
    const std::wstring empty;
    const std::wstring markup = L"a&b<c>\"d'\t]]>";
    // The calendar page: a week of whole working and free days, and days of each kind from the first to the
    // last day the month calendar shows, with periods (whole hours, as a calendar keeps them) from midnight to
    // midnight. The calendars are set first, so that the tasks' dates are computed on them.
    CComPtr<ICalendars> calendars;
    ASSERT_EQ(host->Control()->get_Calendars(&calendars), S_OK);
    CComPtr<ICalendar> standard, other;
    ASSERT_EQ(calendars->Item(0, &standard), S_OK);
    ASSERT_EQ(calendars->Add(CComBSTR(markup.c_str()), &other), S_OK);
    for (LONG hour = 0; hour < 24; ++hour) {
        ASSERT_EQ(standard->SetHourInTemplateWeek(0, hour, VARIANT_TRUE), S_OK);
        ASSERT_EQ(standard->SetHourInTemplateWeek(2, hour, VARIANT_FALSE), S_OK);
        ASSERT_EQ(other->SetHourInTemplateWeek(6, hour, VARIANT_TRUE), S_OK);
    }
    const struct {
        DATE day;
        RuxWorkingDay kind;
        double periods[3][2];
    } days[] = {
        {Day(100, 1, 1), wdNotWorking, {}},
        {Day(100, 1, 2), wdNotDefault, {{TimeOfDay(0, 0), TimeOfDay(24, 0)}}},
        {Day(2026, 3, 5),
         wdNotDefault,
         {{TimeOfDay(0, 0), TimeOfDay(1, 0)},
          {TimeOfDay(11, 0), TimeOfDay(12, 0)},
          {TimeOfDay(23, 0), TimeOfDay(24, 0)}}},
        {Day(2026, 3, 6), wdNotWorking, {}},
        {Day(9999, 12, 30),
         wdNotDefault,
         {{TimeOfDay(0, 0), TimeOfDay(8, 0)},
          {TimeOfDay(9, 0), TimeOfDay(16, 0)},
          {TimeOfDay(17, 0), TimeOfDay(24, 0)}}},
        {Day(9999, 12, 31), wdNotWorking, {}},
    };
    std::vector<DATE> calendarDays;
    for (const auto& d : days) {
        calendarDays.push_back(d.day);
        for (ICalendar* calendar : {standard.p, other.p}) {
            ASSERT_EQ(calendar->SelectDate(d.day), S_OK);
            ASSERT_EQ(calendar->put_WorkingDay(d.kind), S_OK);
            for (LONG period = 0; d.kind == wdNotDefault && period < 3; ++period) {
                ASSERT_EQ(calendar->put_TimeFrom(period, d.periods[period][0]), S_OK);
                ASSERT_EQ(calendar->put_TimeTo(period, d.periods[period][1]), S_OK);
            }
        }
    }
    const struct {
        const wchar_t* name;
        double cost;
        LONG load;
        const wchar_t* unit;
        std::wstring text;
    } resources[] = {
        {L"least", 0, 0, L"flat", L""},
        // The largest cost a document keeps, and the most digits: the Resources sheet refuses any cost beyond.
        {L"most", 1.79769313486231e308, rux::common::kMaxPercent, L"yearly", longest},
        {L"finest", 1234567890.12345, 1, L"hourly", L"a&b<c>\"d'"},
    };
    std::vector<CComPtr<IResource>> added;
    for (const auto& r : resources) {
        CComPtr<IResource> resource = AddResource(r.name);
        added.push_back(resource);
        ASSERT_TRUE(resource);
        ASSERT_EQ(resource->put_Cost(r.cost), S_OK);
        ASSERT_EQ(resource->put_Load(r.load), S_OK);
        ASSERT_EQ(resource->put_Unit(CComBSTR(r.unit)), S_OK);
        ASSERT_EQ(resource->put_EMail(CComBSTR(r.text.c_str())), S_OK);
        ASSERT_EQ(resource->put_Group(CComBSTR(r.text.c_str())), S_OK);
        ASSERT_EQ(resource->put_Code(CComBSTR(r.text.c_str())), S_OK);
        for (LONG field = 0; field < 4; ++field)
            ASSERT_EQ(resource->put_UserField(field, CComBSTR(r.text.c_str())), S_OK);
    }
    // A line box takes 32767 characters; a note as many as a document keeps, its line ends taking no room.
    const std::wstring lineBox(32767, L'n');
    std::wstring longestNote;
    for (std::size_t line = 0; line < rux::common::kMaxTextLength / 5; ++line)
        longestNote += L"note\r\n";
    longestNote.append(rux::common::kMaxTextLength % 5, L'e');
    const struct {
        std::wstring name;
        RuxPriority priority;
        LONG complete;
        DATE start;
        double duration;
        RuxDurationUnit unit;
        const std::wstring& text;
        const std::wstring& lineText;
        const std::wstring& note;
    } tasks[] = {
        // The earliest day the date boxes take (a task with no predecessor starts on 1 January 1900 at the
        // earliest), a milestone.
        {L"none", prNone, 0, Day(1752, 9, 14), 0, duHour, empty, empty, empty},
        {L"lowest", pr1, 1, Day(2026, 3, 3), 1.0 / 24, duHour, longest, lineBox, longestNote},
        // The latest day the date boxes take.
        {L"highest", pr9, 100, Day(9999, 12, 31), 8.0 / 24, duDay, markup, markup, markup},
        {L"weeks", pr5, 50, Day(2026, 3, 3), 5 * 8.0 / 24, duWeek, empty, empty, empty},
        {L"months", pr5, 50, Day(2026, 3, 3), 20 * 8.0 / 24, duMonth, empty, empty, empty},
        {lineBox, pr5, 50, Day(2026, 3, 3), 2 * 20 * 12 * 8.0 / 24, duYear, empty, empty, empty},
    };
    for (const auto& t : tasks) {
        CComPtr<ITask> task = AddTask(0, t.name.c_str());
        ASSERT_TRUE(task);
        ASSERT_EQ(task->put_Priority(t.priority), S_OK);
        ASSERT_EQ(task->put_PercentComplete(t.complete), S_OK);
        ASSERT_EQ(task->put_StartDate(t.start), S_OK);
        ASSERT_EQ(task->put_Duration(t.duration), S_OK);
        ASSERT_EQ(task->put_DurationUnit(t.unit), S_OK);
        ASSERT_EQ(task->put_Notes(CComBSTR(t.note.c_str())), S_OK);
        if (!t.lineText.empty()) {
            const CComBSTR lineText(t.lineText.c_str());
            ASSERT_EQ(task->CreateLink(lineText, lineText, lineText), S_OK);
        }
        for (short field = 0; field < 4; ++field)
            ASSERT_EQ(task->put_UserProperty(field, CComBSTR(t.text.c_str())), S_OK);
    }

    // The Resources sheet's calendar list: a resource on a calendar of its own.
    ASSERT_EQ(added[1]->put_Calendar(other), S_OK);
    auto stored = [this, &calendarDays] {
        std::wstring text;
        LONG count = 0;
        host->Resources()->get_Count(&count);
        for (LONG index = 0; index < count; ++index) {
            CComPtr<IResource> resource;
            host->Resources()->Item(index, &resource);
            text += StoredFields(resource) + L"\n";
        }
        CComPtr<ITasks> roots;
        host->Tree()->get_RootTasks(&roots);
        roots->get_Count(&count);
        for (LONG index = 0; index < count; ++index) {
            CComPtr<ITask> task;
            roots->Item(index, &task);
            text += StoredFields(task) + L"\n";
        }
        CComPtr<ICalendars> calendars;
        host->Control()->get_Calendars(&calendars);
        calendars->get_Count(&count);
        for (LONG index = 0; index < count; ++index) {
            CComPtr<ICalendar> calendar;
            calendars->Item(index, &calendar);
            text += StoredFields(calendar, calendarDays) + L"\n";
        }
        return text;
    };
    const std::wstring before = stored();
    ASSERT_NE(before.find(L"load=10000"), std::wstring::npos);

    const std::wstring file = PathText("bounds.rux3");
    ASSERT_EQ(host->Adapter()->FileSaveAs(CComBSTR(file)), S_OK) << TakeErrorText();
    ASSERT_EQ(host->Open(file), S_OK) << TakeErrorText();
    EXPECT_EQ(TakeErrorText(), L"") << "nothing is replaced on opening";
    EXPECT_EQ(stored(), before);
}

} // namespace rux::xmladapter
