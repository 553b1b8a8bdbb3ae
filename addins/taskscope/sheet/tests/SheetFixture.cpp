/*
 * Runs each sheet test against a real chart control hosted in a popup window, with DocumentDouble
 * in the document's place. The suite first registers the control modules; SetUp then points
 * XDG_DATA_HOME at a fresh folder, creates the control and fills the shared context from which the
 * SheetContext is built. Tests change tasks through the control's tree and read the outcome back
 * through the cell helpers, which work by moving the sheet's current column and row. TearDown
 * undoes all this in an order that matters. TestImage is separate: a bitmap for checking drawn
 * pixels.
 */
#include "addins/taskscope/sheet/tests/SheetFixture.h"

#include "addins/taskscope/sheet/SheetColumns.h"
#include "addins/taskscope/sheet/SheetFiller.h"
#include "platform/com/activation/ModuleExports.h"
#include "platform/gdi/objects/Gdi.h"
#include "platform/host/ControlHost.h"
#include "platform/oleaut/variant/ComVariant.h"
#include "platform/win/windows/WindowApi.h"

#include <cstdlib>
#include <cwchar>
#include <filesystem>
#include <string>

#include <dlfcn.h>
#include <unistd.h>

namespace rux::taskscope::tests {

namespace {

// Stops at the first module that can't be loaded, has no DllRegisterServer or fails to register.
// RTLD_NOW makes an unresolved symbol fail here instead of at a later call.
HRESULT RegisterModules(const std::filesystem::path& folder)
{
    for (const char* file : {"libruxspread.so", "RuxGanttChartControl.so"}) {
        void* module = dlopen((folder / file).string().c_str(), RTLD_NOW | RTLD_LOCAL);
        if (module == nullptr)
            return E_FAIL;
        auto registerServer = reinterpret_cast<DllRegisterServerFunction>(dlsym(module, "DllRegisterServer"));
        if (registerServer == nullptr)
            return E_FAIL;
        if (HRESULT hr = registerServer(); FAILED(hr))
            return hr;
    }
    return S_OK;
}

} // namespace

TestImage::TestImage(int width, int height) : width_(width), height_(height)
{
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    bitmap_ = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits_, nullptr, 0);
    dc_ = CreateCompatibleDC(nullptr);
    // The previous bitmap is kept because the destructor must select it back: GDI doesn't delete a
    // bitmap that is still selected into a device context.
    old_ = SelectObject(dc_, bitmap_);
    Clear();
}

TestImage::~TestImage()
{
    SelectObject(dc_, old_);
    DeleteDC(dc_);
    DeleteObject(bitmap_);
}

void TestImage::Clear()
{
    const RECT all{0, 0, width_, height_};
    FillRect(dc_, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
}

// Pixels of 32 bits leave no padding between rows, so at width 20 the pixel (10, 7) is element 7 *
// 20 + 10 = 150. The mask drops the unused high byte. Coordinates aren't checked and must lie
// within the picture.
bool TestImage::Black(int x, int y) const
{
    return (static_cast<const std::uint32_t*>(bits_)[y * width_ + x] & 0xFFFFFF) == 0;
}

void SheetFixture::SetUpTestSuite()
{
    // The static runs the registration once per process; later suites see the same result.
    static const HRESULT registered = RegisterModules(std::getenv("RUX_BINARY_DIR"));
    ASSERT_EQ(registered, S_OK);
}

void SheetFixture::SetUp()
{
    // Registered once per process, since a second registration of the same class name would fail.
    static const bool windowClass = [] {
        WNDCLASSW description{};
        description.lpfnWndProc = DefWindowProcW;
        description.lpszClassName = L"RuxTaskscopeTest.Frame";
        return RegisterClassW(&description) != 0;
    }();
    ASSERT_TRUE(windowClass);
    if (const char* kept = std::getenv("XDG_DATA_HOME"))
        keptUserData = kept;
    std::string pattern = (std::filesystem::temp_directory_path() / "rux-taskscope-XXXXXX").string();
    // mkdtemp overwrites the X's in place, so pattern holds the real folder name afterwards.
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    userData = pattern;
    setenv("XDG_DATA_HOME", userData.c_str(), 1);
    frame = CreateWindowExW(0, L"RuxTaskscopeTest.Frame", L"", WS_POPUP, 0, 0, 900, 600, nullptr, nullptr, nullptr,
                            nullptr);
    HWND host = nullptr;
    ASSERT_EQ(ControlHost::Create(frame, RECT{0, 0, 900, 600}, WS_CHILD | WS_VISIBLE, 0, 1, L"RuxGanttChart2.Control",
                                  IGanttChartControl::iid, reinterpret_cast<void**>(&control), &host),
              S_OK);
    document = MakeComObject<DocumentDouble>(control.p);
    control->get_TaskTree(&tree);
    control->get_Grids(&grids);
    shared.document = document;
    shared.taskTree = tree;
    shared.sheets = grids;
    grids->get_Fields(&shared.fields);
    shared.sheetName = L"Project";
    shared.options.showPercentDoneAsImage = false;
    shared.options.showPriorityAsImage = false;
    context = std::make_unique<SheetContext>(shared);
}

// Runs even when an assertion stopped SetUp, hence the checks for a missing frame and folder. The
// context and the sheet references go before the window, and the folder goes last because the
// control still writes there as its window is destroyed.
void SheetFixture::TearDown()
{
    context.reset();
    shared.sheetEvents.Unadvise();
    shared.sheet.Release();
    shared.fields.Release();
    shared.sheets.Release();
    shared.taskTree.Release();
    shared.document.Release();
    grids.Release();
    tree.Release();
    document.Release();
    if (frame != nullptr)
        DestroyWindow(frame);
    control.Release();
    if (keptUserData)
        setenv("XDG_DATA_HOME", keptUserData->c_str(), 1);
    else
        unsetenv("XDG_DATA_HOME");
    if (!userData.empty())
        std::filesystem::remove_all(userData);
}

// Changes only the control's tree; a test with an open sheet must report the task itself, as with
// OnTaskNew. A null parent gives a top-level task, index 0 the first place and -1 the last.
CComPtr<ITask> SheetFixture::AddTask(ITask* parent, const wchar_t* name, LONG index)
{
    CComPtr<ITask> task;
    EXPECT_EQ(tree->AddTask(parent != nullptr ? IdOf(parent) : 0, index, CComBSTR(name), &task), S_OK);
    return task;
}

LONG SheetFixture::IdOf(ITask* task) const
{
    LONG id = 0;
    task->get_ID(&id);
    return id;
}

// The sheet reads through a single current cell, so its position is saved and put back. A null
// text reads as empty.
std::wstring SheetFixture::Cell(LONG col, LONG row) const
{
    IGrid* sheet = context->sheet;
    LONG keptCol = 0, keptRow = 0;
    sheet->get_Col(&keptCol);
    sheet->get_Row(&keptRow);
    sheet->put_Col(col);
    sheet->put_Row(row);
    CComBSTR text;
    sheet->get_Text(&text);
    sheet->put_Col(keptCol);
    sheet->put_Row(keptRow);
    return text.m_str == nullptr ? std::wstring() : std::wstring(text.m_str);
}

std::wstring SheetFixture::Cell(const wchar_t* column, LONG row) const
{
    return Cell(ColumnOf(context->sheet, column), row);
}

// Unlike Cell, leaves the sheet's current column and row on the cell asked about.
CellTypeConstants SheetFixture::TypeOf(const wchar_t* column, LONG row) const
{
    IGrid* sheet = context->sheet;
    sheet->put_Col(ColumnOf(sheet, column));
    sheet->put_Row(row);
    CellTypeConstants type = CellTypeEdit;
    sheet->get_CellType(&type);
    return type;
}

// Leaves the current row moved to the one asked about.
bool SheetFixture::Hidden(LONG row) const
{
    context->sheet->put_Row(row);
    VARIANT_BOOL hidden = VARIANT_FALSE;
    context->sheet->get_RowHidden(&hidden);
    return hidden == VARIANT_TRUE;
}

std::vector<std::wstring> SheetFixture::RowNames() const
{
    std::vector<std::wstring> names;
    // Row 0 holds the headings. Rows hidden by a collapsed ancestor are counted too.
    for (LONG row = 1; row <= context->rows.Count(); ++row)
        names.push_back(Cell(L"Task Name", row));
    return names;
}

CComPtr<IGrid> SheetFixture::AddSheet(const wchar_t* name, const wchar_t* progId)
{
    CComPtr<IGrid> sheet;
    EXPECT_EQ(grids->Add(CComBSTR(name), &sheet), S_OK);
    CComPtr<IAttributes> attributes;
    sheet->get_Attributes(&attributes);
    if (progId != nullptr)
        attributes->SetAttribute(CComBSTR(L"ProgID"), CComBSTR(progId));
    return sheet;
}

LONG SheetFixture::SheetCount() const
{
    LONG count = 0;
    grids->get_Count(&count);
    return count;
}

} // namespace rux::taskscope::tests
