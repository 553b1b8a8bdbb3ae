/*
 * Builds the surroundings each add-in test runs in and wraps the COM calls that tests repeat.
 * SetUpTestSuite registers the built modules first, because SetUp creates the chart control by its
 * ProgID. SetUp then makes the frame window, the control inside it, the document over the control
 * and the application holding that document. A test connects its add-in, fires document events and
 * reads the sheets back through the control's grids. TearDown takes this apart with the control
 * last, since the document points to it without a reference.
 */
#include "addins/sheets/tests/SheetAddinFixture.h"

#include "addins/sheets/frame/SheetAttributes.h"
#include "platform/host/ControlHost.h"
#include "platform/oleaut/variant/SafeArray.h"
#include "platform/win/tests/BuiltModule.h"
#include "platform/win/windows/WindowApi.h"

namespace rux::sheets::tests {

void SheetAddinFixture::SetUpTestSuite()
{
    // A function-local static runs once per process, while the test framework calls this for each
    // suite built on the fixture. The result is kept, so a failed registration fails every one of
    // those suites.
    static const HRESULT registered = [] {
        HRESULT hr = rux::win::testing::RegisterBuiltModule("libruxspread.so");
        return FAILED(hr) ? hr : rux::win::testing::RegisterBuiltModule("RuxGanttChartControl.so");
    }();
    ASSERT_EQ(registered, S_OK);
}

void SheetAddinFixture::SetUp()
{
    // Registering the same class name again would fail, so this is done once and the outcome is
    // checked before each test.
    static const bool windowClass = [] {
        WNDCLASSW description{};
        description.lpfnWndProc = DefWindowProcW;
        description.lpszClassName = L"RuxSheetAddinTest.Frame";
        return RegisterClassW(&description) != 0;
    }();
    ASSERT_TRUE(windowClass);
    // The frame is created without WS_VISIBLE and so stays hidden; its size matches the rectangle
    // given to the control below.
    frame = CreateWindowExW(0, L"RuxSheetAddinTest.Frame", L"", WS_POPUP, 0, 0, 900, 600, nullptr, nullptr, nullptr,
                            nullptr);
    HWND host = nullptr;
    // A failure here leaves SetUp at once. The test body is then skipped but TearDown still runs,
    // so it has to cope with members that were not filled.
    ASSERT_EQ(ControlHost::Create(frame, RECT{0, 0, 900, 600}, WS_CHILD | WS_VISIBLE, 0, 1, L"RuxGanttChart2.Control",
                                  IGanttChartControl::iid, reinterpret_cast<void**>(&control), &host),
              S_OK);
    control->get_TaskTree(&tree);
    control->get_Grids(&grids);
    document = MakeComObject<DocumentDouble>(control.p);
    application = MakeComObject<ApplicationDouble>();
    application->document = document;
}

void SheetAddinFixture::TearDown()
{
    // The application holds a reference to the document, so it goes first; the document in turn
    // must be gone before the control.
    application.Release();
    document.Release();
    grids.Release();
    tree.Release();
    // Destroying the frame also destroys the control's child window, while the reference still
    // held here keeps the control object alive until that is over.
    if (frame != nullptr)
        DestroyWindow(frame);
    control.Release();
}

// Connects as if at host startup. The add-in is passed as its own instance object, and the custom
// array is null. The add-in's result is returned for the test to judge.
HRESULT SheetAddinFixture::Connect(_IDTExtensibility2* addin)
{
    SAFEARRAY* custom = nullptr;
    return addin->OnConnection(application, ext_cm_Startup, addin, &custom);
}

HRESULT SheetAddinFixture::Disconnect(_IDTExtensibility2* addin)
{
    SAFEARRAY* custom = nullptr;
    return addin->OnDisconnection(ext_dm_UserClosed, &custom);
}

// Only the event is sent; no file is opened. Sheets the add-in should find have to be in the
// control already, for example through LoadSheets.
void SheetAddinFixture::FireFileOpen()
{
    document->events.ForEachSink<IDispatch>(
        [](IDispatch* sink) { return _IDocumentEventsCall::FileOpen(sink, CComBSTR(L"test.rux3")); });
}

void SheetAddinFixture::FireFileSave()
{
    document->events.ForEachSink<IDispatch>(
        [](IDispatch* sink) { return _IDocumentEventsCall::FileSave(sink, CComBSTR(L"test.rux3")); });
}

void SheetAddinFixture::FireFileClose()
{
    document->events.ForEachSink<IDispatch>(
        [](IDispatch* sink) { return _IDocumentEventsCall::FileClose(sink, CComBSTR(L"test.rux3")); });
}

void SheetAddinFixture::FireCreateNewDocument()
{
    document->events.ForEachSink<IDispatch>(
        [](IDispatch* sink) { return _IDocumentEventsCall::CreateNewDocument(sink); });
}

// Without a parent the id stays 0. The check is an EXPECT because ASSERT cannot be used in a
// function that returns a value, so after a failure the pointer may be null.
CComPtr<ITask> SheetAddinFixture::AddTask(ITask* parent, const wchar_t* name)
{
    LONG parentId = 0;
    if (parent != nullptr)
        parent->get_ID(&parentId);
    CComPtr<ITask> task;
    EXPECT_EQ(tree->AddTask(parentId, -1, CComBSTR(name), &task), S_OK);
    return task;
}

CComPtr<IResource> SheetAddinFixture::AddResource(const wchar_t* name)
{
    CComPtr<IResources> resources;
    CComPtr<IResource> resource;
    control->get_Resources(&resources);
    EXPECT_EQ(resources->Add(CComBSTR(name), &resource), S_OK);
    return resource;
}

void SheetAddinFixture::Assign(ITask* task, IResource* resource)
{
    CComPtr<ITaskResources> assignments;
    CComPtr<ITaskResource> assignment;
    task->get_Resources(&assignments);
    EXPECT_EQ(assignments->Add(resource, &assignment), S_OK);
}

// The tree links tasks by id, so both are looked up first. The order matters: predecessor, then
// successor.
void SheetAddinFixture::Link(ITask* predecessor, ITask* successor, RuxDependencyType type)
{
    LONG from = 0, to = 0;
    predecessor->get_ID(&from);
    successor->get_ID(&to);
    EXPECT_EQ(tree->DependencyLink(from, to, type), S_OK);
}

std::vector<CComPtr<IGrid>> SheetAddinFixture::TaggedSheets(const wchar_t* tag) const
{
    std::vector<CComPtr<IGrid>> found;
    LONG count = 0;
    grids->get_Count(&count);
    // Grids are numbered from 1, so three sheets are read at 1, 2 and 3. A sheet that cannot be
    // fetched is skipped.
    for (LONG index = 1; index <= count; ++index) {
        CComPtr<IGrid> sheet;
        if (SUCCEEDED(grids->Item(index, &sheet)) && sheet && IsTaggedSheet(sheet, tag))
            found.push_back(sheet);
    }
    return found;
}

LONG SheetAddinFixture::SheetCount() const
{
    LONG count = 0;
    grids->get_Count(&count);
    return count;
}

// Text is read from the sheet's current cell, so this moves it to the given column and row and
// leaves it there. A test that depends on the current cell must set it again.
std::wstring SheetAddinFixture::Cell(IGrid* sheet, LONG col, LONG row)
{
    sheet->put_Col(col);
    sheet->put_Row(row);
    CComBSTR text;
    sheet->get_Text(&text);
    return text.m_str == nullptr ? std::wstring() : std::wstring(text.m_str, text.Length());
}

std::wstring SheetAddinFixture::NameOf(IGrid* sheet)
{
    CComBSTR name;
    sheet->get_SheetName(&name);
    return name.m_str == nullptr ? std::wstring() : std::wstring(name.m_str, name.Length());
}

// Moves the current cell just as Cell does.
bool SheetAddinFixture::Bold(IGrid* sheet, LONG col, LONG row)
{
    sheet->put_Col(col);
    sheet->put_Row(row);
    VARIANT_BOOL bold = VARIANT_FALSE;
    sheet->get_FontBold(&bold);
    return bold == VARIANT_TRUE;
}

SheetAddinFixture::SavedSheets SheetAddinFixture::SaveSheets() const
{
    SavedSheets saved;
    CComBSTR buffer;
    grids->get_GridBuffer(&buffer);
    saved.workbook.assign(buffer.m_str != nullptr ? buffer.m_str : L"", buffer.Length());
    LONG count = 0;
    grids->get_Count(&count);
    for (LONG number = 1; number <= count; ++number) {
        // The entry is added before anything can fail, so position always equals sheet number
        // minus one. If the second of three sheets cannot be read, entry 1 stays empty and the
        // third sheet's attributes still land in entry 2, where LoadSheets looks for them.
        auto& pairs = saved.attributes.emplace_back();
        CComPtr<IGrid> sheet;
        CComPtr<IAttributes> attributes;
        LONG names = 0;
        if (FAILED(grids->Item(number, &sheet)) || !sheet || FAILED(sheet->get_Attributes(&attributes)) ||
            FAILED(attributes->get_Count(&names)))
            continue;
        // Attributes count from 0, unlike the sheets around them.
        for (LONG at = 0; at < names; ++at) {
            CComBSTR name, value;
            attributes->Item(at, &name, &value);
            pairs.emplace_back(name.m_str ? name.m_str : L"", value.m_str ? value.m_str : L"");
        }
    }
    return saved;
}

// The workbook goes in first because the attributes are set on the sheets it brings. Entry 0
// belongs to sheet 1, and an entry whose sheet cannot be fetched is passed over.
void SheetAddinFixture::LoadSheets(const SavedSheets& saved)
{
    ASSERT_EQ(grids->put_GridBuffer(CComBSTR(saved.workbook)), S_OK);
    for (size_t at = 0; at < saved.attributes.size(); ++at) {
        CComPtr<IGrid> sheet;
        CComPtr<IAttributes> attributes;
        if (FAILED(grids->Item(static_cast<LONG>(at + 1), &sheet)) || !sheet ||
            FAILED(sheet->get_Attributes(&attributes)))
            continue;
        for (const auto& [name, value] : saved.attributes[at])
            attributes->SetAttribute(CComBSTR(name), CComBSTR(value));
    }
}

} // namespace rux::sheets::tests
