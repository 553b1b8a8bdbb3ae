/*
 * Tests the resource pool file from end to end, through the pool's own save, load and merge
 * members and the real file code behind them. SaveSourcePool fills the source control and writes a
 * file, which a test then reads into the target control. Both sides are compared by turning
 * documents, employments and resource properties into text. Other tests read hand-written or
 * unusable files and check what the target takes from them, or make a save fail.
 */
#include "chart/sheets/files/tests/FileTestSupport.h"
#include "chart/sheets/files/tests/FilesControlDouble.h"

#include "chart/model/calendars/RuxCalendars.h"
#include "platform/xml/XmlDocument.h"

#include <gtest/gtest.h>

#include <vector>

#include <sys/stat.h>
#include <unistd.h>

using rux::model::IdOf;
using rux::model::RuxResourcesPool;

namespace rux::sheets {

namespace {

constexpr double Mon = 39181; // Monday 9 April 2007

CComBSTR B(const std::wstring& text)
{
    return CComBSTR(text);
}

std::wstring Text(BSTR text)
{
    return text ? std::wstring(text) : std::wstring();
}

class PoolFilesTest : public ::testing::Test {
protected:
    TemporaryFolder folder;
    // Source and target have separate models, so whatever the target holds after a read came
    // through the file or was put there by the test.
    CComPtr<FilesControlDouble> source{new FilesControlDouble};
    CComPtr<FilesControlDouble> target{new FilesControlDouble};

    std::wstring Path(const char* name) { return (folder / name).wstring(); }
    // Creates the file as well as naming it, because loading a pool drops the documents whose
    // files do not exist.
    std::wstring Existing(const char* name)
    {
        WriteText(folder / name, "project");
        return Path(name);
    }

    // Lists the documents in pool order as guid=path. The calls pass no position, so the pool
    // itself remembers it, and two walks over one pool must not be mixed.
    static std::vector<std::wstring> Documents(IResourcesPool* pool)
    {
        std::vector<std::wstring> entries;
        CComBSTR guid, fileName;
        for (HRESULT hr = pool->GetFirstProjectFile(&guid, &fileName); hr == S_OK;
             hr = pool->GetNextProjectFile(&guid, &fileName)) {
            entries.push_back(Text(guid) + L"=" + Text(fileName));
            // The next call stores new strings in the same two variables, so the old ones have to
            // be released first.
            guid.Empty();
            fileName.Empty();
        }
        return entries;
    }

    // Every employment of the resource as one line.
    static std::vector<std::wstring> Employments(IResource* resource)
    {
        std::vector<std::wstring> lines;
        CComPtr<IEmployments> employments;
        resource->get_Employments(&employments);
        LONG count = 0;
        employments->get_Count(&count);
        for (LONG i = 0; i < count; ++i) {
            CComPtr<IEmployment> e;
            employments->Item(i, &e);
            CComBSTR guid, name, tablet;
            LONG task = 0, id = 0, unit = 0;
            DATE start = 0, end = 0;
            double duration = 0;
            VARIANT_BOOL bitmapped = 0, filtered = 0;
            // All eleven values go into one line, so a single string comparison covers a whole
            // employment and a mismatch can be read in the test output.
            e->get_DocumentGuid(&guid), e->get_TaskID(&task), e->get_ID(&id), e->get_TaskName(&name);
            e->get_StartDate(&start), e->get_EndDate(&end), e->get_Duration(&duration);
            e->get_BitmappedTask(&bitmapped), e->get_TaskTabletData(&tablet), e->get_FilteredTask(&filtered);
            e->get_Unit(&unit);
            // to_wstring prints six decimals, so the dates are compared to a millionth of a day,
            // which is about a tenth of a second.
            lines.push_back(Text(guid) + L" " + std::to_wstring(task) + L" " + std::to_wstring(id) + L" " + Text(name) +
                            L" " + std::to_wstring(start) + L" " + std::to_wstring(end) + L" " +
                            std::to_wstring(duration) + L" " + std::to_wstring(bitmapped) + L" " + Text(tablet) + L" " +
                            std::to_wstring(filtered) + L" " + std::to_wstring(unit));
        }
        return lines;
    }

    // Joins the resource's properties, its four user fields and the name of its calendar. The ID
    // is left out, because a resource loaded into another model may get a different one.
    static std::wstring Properties(IResource* resource)
    {
        CComBSTR name, unit, email, group, code;
        double cost = 0;
        LONG load = 0;
        resource->get_Name(&name), resource->get_Unit(&unit), resource->get_EMail(&email);
        resource->get_Group(&group), resource->get_Code(&code), resource->get_Cost(&cost), resource->get_Load(&load);
        std::wstring line = Text(name) + L"|" + Text(unit) + L"|" + Text(email) + L"|" + Text(group) + L"|" +
                            Text(code) + L"|" + std::to_wstring(cost) + L"|" + std::to_wstring(load);
        for (LONG i = 0; i < 4; ++i) {
            CComBSTR field;
            resource->get_UserField(i, &field);
            line += L"|" + Text(field);
        }
        CComPtr<ICalendar> calendar;
        CComBSTR calendarName;
        // A resource without a calendar gives an empty last part.
        if (SUCCEEDED(resource->get_Calendar(&calendar)) && calendar)
            calendar->get_Name(&calendarName);
        return line + L"|" + Text(calendarName);
    }

    // Adds an employment in which only the document, task and task name vary. The ID is ten times
    // the task, so task 3 gets ID 30 and a mix-up of the two numbers would show.
    static void Employ(IResource* resource, const wchar_t* guid, LONG task, const wchar_t* taskName)
    {
        CComPtr<IEmployments> employments;
        CComPtr<IEmployment> e;
        resource->get_Employments(&employments);
        employments->Add(&e);
        e->put_DocumentGuid(B(guid));
        e->put_TaskID(task);
        e->put_ID(task * 10);
        e->put_TaskName(B(taskName));
        // Dates count days, with the time of day as the fraction: Mon + 0.375 is Monday 9:00, and
        // Mon + 2.75 is Wednesday 18:00.
        e->put_StartDate(Mon + 0.375);
        e->put_EndDate(Mon + 2.75);
        e->put_Duration(2.125);
        e->put_BitmappedTask(VARIANT_TRUE);
        e->put_TaskTabletData(B(L"ink"));
        e->put_Unit(50);
    }

    // Searches by name, since the ID of the same resource can differ between the two controls.
    CComPtr<IResource> Resource(FilesControlDouble* control, const wchar_t* name)
    {
        CComPtr<IResource> resource;
        control->model->resources.ItemByName(B(name), &resource);
        return resource;
    }

    // A pool with a calendar of its own (the default), two documents and a resource employed in them.
    std::wstring SaveSourcePool()
    {
        // This calendar exists only in the source. Its name, GUID, one hour of the week, one
        // special day and the default mark are set here so that the test can look for each of them
        // after the load.
        CComPtr<ICalendar> shift;
        source->model->calendars->Add(B(L"Shift"), &shift);
        shift->put_GUID(B(L"{SHIFT}"));
        shift->SetHourInTemplateWeek(6, 22, VARIANT_TRUE);
        // SelectDate chooses the day that put_WorkingDay then changes, so the two calls must stay
        // in this order.
        shift->SelectDate(Mon);
        shift->put_WorkingDay(wdNotWorking);
        source->defaultCalendar = shift;

        source->pool->SetFileNameByGuid(B(L"{A}"), B(Existing("a.gantt")));
        source->pool->SetFileNameByGuid(B(L"{B}"), B(Existing("b.gantt")));
        CComPtr<IResource> ann = source->model->AddResource(L"Ann");
        ann->put_Cost(12.75);
        ann->put_Load(80);
        ann->put_Unit(B(L"daily"));
        ann->put_EMail(B(L"ann@example.org"));
        ann->put_Group(B(L"Build & <test>"));
        ann->put_Code(B(L"A1"));
        ann->put_UserField(3, B(L"fourth"));
        ann->put_Calendar(shift);
        Employ(ann, L"{A}", 3, L"Walls");
        Employ(ann, L"{B}", 4, L"Roof");
        Employ(ann, L"{Z}", 5, L"Unknown document"); // not in the pool: not written
        CComPtr<IResource> unassigned;
        // The model already has this resource. It is written under an element of its own and does
        // not appear in the resource count that the other tests check.
        source->model->resources.get_UnassignedResource(&unassigned);
        Employ(unassigned, L"{A}", 7, L"Nobody's");

        const std::wstring file = Path("team.pool");
        // An EXPECT and not an ASSERT, because the fatal form can only be used in functions that
        // return void.
        EXPECT_EQ(source->pool->SaveResourcesPool(B(file)), S_OK);
        return file;
    }
};

TEST_F(PoolFilesTest, SavedPoolLoadsIntoAnotherModel)
{
    const std::wstring file = SaveSourcePool();
    target->model->AddResource(L"Bob"); // takes ID 1, so Ann gets a new one

    ASSERT_EQ(target->pool->LoadResourcesPool(B(file)), S_OK);

    EXPECT_EQ(Documents(target->pool), Documents(source->pool));
    CComPtr<IResource> ann = Resource(target, L"Ann");
    ASSERT_TRUE(ann);
    EXPECT_NE(IdOf(ann), IdOf(Resource(source, L"Ann")));
    EXPECT_EQ(Properties(ann), Properties(Resource(source, L"Ann")));
    // The lines come in the order of adding, so the employment for {Z} is the last one, and
    // pop_back removes just that one.
    std::vector<std::wstring> want = Employments(Resource(source, L"Ann"));
    want.pop_back(); // the unknown document's employment was not written
    EXPECT_EQ(Employments(ann), want);
    CComPtr<IResource> sourceUnassigned, targetUnassigned;
    source->model->resources.get_UnassignedResource(&sourceUnassigned);
    target->model->resources.get_UnassignedResource(&targetUnassigned);
    EXPECT_EQ(Employments(targetUnassigned), Employments(sourceUnassigned));

    // The pool's calendar came with its GUID, week, days and default mark; same-named ones were kept.
    LONG count = 0;
    target->model->calendars->get_Count(&count);
    // Both models start with Standard and Night, so only Shift is new: 2 + 1 = 3. A count of 5
    // would mean that the two had been added again.
    EXPECT_EQ(count, 3);
    ASSERT_TRUE(target->defaultCalendar);
    CComBSTR name, guid;
    target->defaultCalendar->get_Name(&name);
    target->defaultCalendar->get_GUID(&guid);
    EXPECT_EQ(Text(name), L"Shift");
    EXPECT_EQ(Text(guid), L"{SHIFT}");
    VARIANT_BOOL working = VARIANT_FALSE;
    target->defaultCalendar->GetHourInTemplateWeek(6, 22, &working);
    EXPECT_EQ(working, VARIANT_TRUE);
    target->defaultCalendar->SelectDate(Mon);
    // Starts as another value than the expected one, so a day that did not come through the file
    // cannot pass. The date has to be selected first, because get_WorkingDay reports on the
    // selected day.
    RuxWorkingDay type = wdDefault;
    target->defaultCalendar->get_WorkingDay(&type);
    EXPECT_EQ(type, wdNotWorking);

    // The file: root in "Parameters", sections in order, pool period names.
    rux::xml::XmlDocument document;
    ASSERT_TRUE(document.LoadFile(file, 1 << 20));
    rux::xml::XmlNode root = document.DocumentElement();
    EXPECT_EQ(root.NamespaceUri(), L"Parameters");
    std::vector<std::wstring> sections;
    for (const auto& child : root.ChildElements())
        sections.push_back(child.Name());
    // The order is part of the format: the reader accepts an employment only if its document is
    // already known, so the documents have to stand before the resources.
    EXPECT_EQ(sections,
              (std::vector<std::wstring>{L"Calendars", L"Document", L"Document", L"UnassignedResource", L"Resource"}));
    EXPECT_NE(ReadText(file).find("CalendarFrom1="), std::string::npos);
}

// Resources are matched by name without regard to case. The data of Ann goes into ANN, which keeps
// its own spelling but takes the cost 12.75 in place of 1. Two merges and then a load must still
// leave one resource with two employments.
TEST_F(PoolFilesTest, ReadingAPoolAgainAddsNoResourceAndNoEmployment)
{
    const std::wstring file = SaveSourcePool();
    CComPtr<IResource> ann = target->model->AddResource(L"ANN"); // same name in other letters
    ann->put_Cost(1);
    // The second round meets the employments that the first one added and has to recognise them.
    for (int round = 0; round < 2; ++round)
        ASSERT_EQ(target->pool->MergeResourcesPool(B(file)), S_OK);

    LONG count = 0;
    target->model->resources.get_Count(&count);
    EXPECT_EQ(count, 1);
    CComBSTR name;
    ann->get_Name(&name);
    EXPECT_EQ(Text(name), L"ANN");
    double cost = 0;
    ann->get_Cost(&cost);
    EXPECT_EQ(cost, 12.75);
    EXPECT_EQ(Employments(ann).size(), 2u);
    target->pool->LoadResourcesPool(B(file));
    EXPECT_EQ(Employments(ann).size(), 2u);
}

TEST_F(PoolFilesTest, LoadDropsDocumentsWhoseFilesAreGoneAndMergeKeepsThem)
{
    const std::wstring file = SaveSourcePool();
    // Removed only after the save, so the pool file still lists the document. The merge runs first
    // and takes both documents; the load into the same target then leaves only {A}.
    std::filesystem::remove(folder / "b.gantt");
    target->pool->MergeResourcesPool(B(file));
    EXPECT_EQ(Documents(target->pool).size(), 2u);
    target->pool->LoadResourcesPool(B(file));
    EXPECT_EQ(Documents(target->pool), (std::vector<std::wstring>{L"{A}=" + Path("a.gantt")}));
}

// The file is read in its own order. Cy's employment names {L} before the Document element has
// introduced it and is left out; Di's comes after that element and is kept.
TEST_F(PoolFilesTest, DocumentsAfterTheResourcesComeTooLateForTheirEmployments)
{
    // The document's path is that of the pool file itself, which is sure to exist; a load would
    // drop a document whose file is missing.
    WriteText(folder / "late.pool",
              "<Root xmlns='Parameters'><Resource name='Cy'><Employment document_guid='{L}' task_id='1'/></Resource>"
              "<Document guid='{L}' file-name='" +
                  (folder / "late.pool").string() +
                  "'/>"
                  "<Resource name='Di'><Employment document_guid='{L}' task_id='2'/></Resource></Root>");
    target->pool->LoadResourcesPool(B(Path("late.pool")));
    EXPECT_EQ(Employments(Resource(target, L"Cy")).size(), 0u);
    EXPECT_EQ(Employments(Resource(target, L"Di")).size(), 1u);
}

// Each unusable file must leave the documents and the resource count as they were. The result is
// still S_OK, so a caller cannot learn from it that nothing was read.
TEST_F(PoolFilesTest, FilesThatDoNotLoadChangeNothing)
{
    // One document and one resource are in place beforehand, so a reader that emptied the pool
    // before it found the file unusable would be caught.
    target->pool->SetFileNameByGuid(B(L"{KEEP}"), B(Existing("keep.gantt")));
    target->model->AddResource(L"Eve");
    const std::vector<std::wstring> documents = Documents(target->pool);
    struct Case {
        const char* what;
        const char* text; // null: no file
    };
    // The last three are well-formed XML but not pools: one holds parameters, one has another root
    // element, and one mixes a Resource with an element that does not belong in a pool.
    for (const Case& c : {Case{"missing", nullptr}, Case{"empty", ""}, Case{"not well-formed", "<Root><Resource"},
                          Case{"binary", "\xff\xfe\x00<\x01"},
                          Case{"parameters file", "<Root xmlns='Parameters'><MainParams DateFormat='1'/></Root>"},
                          Case{"other XML", "<project><Resource name='Zed'/></project>"},
                          Case{"pool elements among others", "<Root><Resource name='Zed'/><Fonts/></Root>"}}) {
        if (c.text != nullptr)
            WriteText(folder / "bad.pool", std::string(c.text, c.text + std::char_traits<char>::length(c.text)));
        else
            std::filesystem::remove(folder / "bad.pool");
        // Member pointers run the same checks for loading and for merging, against the same file.
        for (auto member : {&RuxResourcesPool::LoadResourcesPool, &RuxResourcesPool::MergeResourcesPool}) {
            EXPECT_EQ((target->pool->*member)(B(Path("bad.pool"))), S_OK) << c.what;
            EXPECT_EQ(Documents(target->pool), documents) << c.what;
            LONG count = 0;
            target->model->resources.get_Count(&count);
            EXPECT_EQ(count, 1) << c.what;
        }
    }
    // A named pipe is refused at once: reading it would wait for a writer for ever.
    std::filesystem::remove(folder / "bad.pool");
    // mkfifo fails if the name is taken, which is why the last case's file is removed first.
    ASSERT_EQ(::mkfifo((folder / "bad.pool").c_str(), 0600), 0);
    for (auto member : {&RuxResourcesPool::LoadResourcesPool, &RuxResourcesPool::MergeResourcesPool})
        EXPECT_EQ((target->pool->*member)(B(Path("bad.pool"))), S_OK);
    EXPECT_EQ(Documents(target->pool), documents);
}

TEST_F(PoolFilesTest, SaveThatCannotWriteSaysSoAndKeepsTheOldFile)
{
    WriteText(folder / "old.pool", "old");
    EXPECT_EQ(source->pool->SaveResourcesPool(B(Path("missing-folder/x.pool"))), E_FAIL);
    // Without write permission on the folder no file can be created, renamed or removed in it, yet
    // old.pool itself could still be opened for writing. A save that overwrote the old file in
    // place would succeed, so the expected failure also shows that saving does not work that way.
    std::filesystem::permissions(folder.Path(),
                                 std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    const HRESULT hr = source->pool->SaveResourcesPool(B(Path("old.pool")));
    // Restored before the checks and before the fixture goes, because the folder's destructor
    // could not delete the contents otherwise.
    std::filesystem::permissions(folder.Path(), std::filesystem::perms::owner_all);
    if (::geteuid() != 0) { // the super-user writes anyway
        EXPECT_EQ(hr, E_FAIL);
    }
    // Depends on the result and not on the user, so whenever the save fails the old text must
    // still be there.
    if (FAILED(hr)) {
        EXPECT_EQ(ReadText(folder / "old.pool"), "old");
    }
}

} // namespace

} // namespace rux::sheets
