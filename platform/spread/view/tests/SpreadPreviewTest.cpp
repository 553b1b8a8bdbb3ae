// The print preview control over a sheet window: the zoom choices a preview
// dialog makes, pages in view, the current page kept within the pages with
// PageChanged, and the pages drawn in its window.

#include "platform/spread/control/tests/SpreadDispatch.h"
#include "platform/spread/control/tests/SpreadEventLog.h"

#include "platform/spread/control/SpreadControl.h"
#include "platform/spread/view/PreviewWindow.h"
#include "platform/spread/view/SpreadPreview.h"
#include "platform/win/tests/SyntheticInput.h"
#include "platform/win/windows/PaintApi.h"
#include "platform/win/windows/Window.h"

#include <gtest/gtest.h>

namespace rux::spread {
namespace {

using namespace testing;
using Log = std::vector<std::wstring>;

// Drives a preview control against a sheet control that lives in the same host window. The fixture
// fills 200 rows, hosts the sheet, connects an event log to the preview and then hands the preview
// the sheet's window handle, so the sheet window has to exist first. The log class answers the
// preview's event interface and inherits its recording. The tests put properties by dispatch and
// read back the pages in view, the current page with its events, and the painted pixels.
class PreviewEventLog : public EventLog {
public:
    HRESULT QueryInterface(REFIID riid, void** object) override
    {
        // Events arrive through IDispatch, so that pointer is handed out for the event interface
        // too, with the reference COM requires the callee to add.
        if (riid == ISpreadPreviewEvents::iid) {
            *object = static_cast<IDispatch*>(this);
            AddRef();
            return S_OK;
        }
        return EventLog::QueryInterface(riid, object);
    }
};

HWND MakeHost()
{
    // The class is registered once per process, because it outlives each test's window and a
    // second registration under the same name would fail.
    static const bool registered = [] {
        WNDCLASSW host;
        host.lpfnWndProc = &DefWindowProcW;
        host.lpszClassName = L"PreviewTestHost";
        return RegisterClassW(&host) != 0;
    }();
    (void)registered;
    return CreateWindowExW(0, L"PreviewTestHost", L"host", WS_VISIBLE, 0, 0, 800, 600, nullptr, nullptr, nullptr,
                           nullptr);
}

CComVariant Long(LONG value)
{
    return CComVariant(value);
}

class SpreadPreviewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        host = MakeHost();
        sheet = MakeComObject<SpreadControl>();
        for (std::int32_t row = 1; row <= 200; ++row)
            sheet->Book().SetCellText(0, 1, row, std::to_wstring(row), nullptr);
        // Window handles cross dispatch as LONG values, so they are converted on the way in and on
        // the way out.
        sheetWindow = HandleFromLong<HWND>(
            AsLong(Call(sheet, 601, {Long(HandleToLong(host)), Long(0), Long(0), Long(300), Long(200)})));
        preview = MakeComObject<SpreadPreview>();
        sink = MakeComObject<PreviewEventLog>();
        CComPtr<IConnectionPoint> point;
        ASSERT_EQ(preview->FindConnectionPoint(ISpreadPreviewEvents::iid, &point), S_OK);
        point->Advise(sink.p, &cookie);
        ASSERT_EQ(Put(preview, 6, Long(HandleToLong(sheetWindow))), S_OK);
    }
    void TearDown() override
    {
        // The preview goes before the sheet it shows, and both before the host window. Events
        // still queued are then handled here and not in the next test.
        preview.Release();
        sheet.Release();
        DestroyWindow(host);
        rux::win::testing::ProcessEvents();
    }

    HWND host = nullptr;
    HWND sheetWindow = nullptr;
    CComPtr<SpreadControl> sheet;
    CComPtr<SpreadPreview> preview;
    CComPtr<PreviewEventLog> sink;
    DWORD cookie = 0;
};

TEST_F(SpreadPreviewTest, ZoomChoicesSetThePagesInView)
{
    struct Case {
        LONG mode;
        LONG across;
        LONG down;
        LONG inView;
    };
    // Only mode 5 multiplies across by down, so 3x2 shows 6 pages. The other modes show one page
    // whatever the two values are, as the 3x2 row with mode 3 proves.
    const Case cases[] = {{2, 1, 1, 1}, {3, 3, 2, 1}, {4, 1, 1, 1}, {0, 2, 2, 1},
                          {5, 2, 1, 2}, {5, 3, 1, 3}, {5, 2, 2, 4}, {5, 3, 2, 6}};
    for (const Case& c : cases) {
        Put(preview, 17, Long(c.across));
        Put(preview, 18, Long(c.down));
        ASSERT_EQ(Put(preview, 12, Long(c.mode)), S_OK);
        EXPECT_EQ(AsLong(Get(preview, 23)), c.inView) << "mode " << c.mode << " " << c.across << "x" << c.down;
    }
    EXPECT_FAILED(Put(preview, 12, Long(9)));
    EXPECT_FAILED(Put(preview, 11, Long(0)));
    // Zoom state 3 switches between the whole page and the actual size.
    Put(preview, 12, Long(0));
    // Starting from mode 0, the first put leads to mode 2 at 100 and the second leads back to 0.
    Put(preview, 21, Long(3));
    EXPECT_EQ(AsLong(Get(preview, 12)), 2);
    EXPECT_EQ(AsLong(Get(preview, 11)), 100);
    Put(preview, 21, Long(3));
    EXPECT_EQ(AsLong(Get(preview, 12)), 0);
}

TEST_F(SpreadPreviewTest, CurrentPageStaysWithinThePagesAndReportsChanges)
{
    const LONG pages = AsLong(Get(sheet, 284));
    // With more than two pages, page 2 and the last page differ, so the events expected below can
    // be told apart.
    ASSERT_GT(pages, 2);
    EXPECT_EQ(AsLong(Get(preview, 22)), 1);
    Put(preview, 22, Long(2));
    Put(preview, 22, Long(2));
    // A page past the end becomes the last page and one below the start becomes page 1. Four puts
    // leave three events, since putting page 2 again changes nothing.
    Put(preview, 22, Long(pages + 3));
    EXPECT_EQ(AsLong(Get(preview, 22)), pages);
    Put(preview, 22, Long(-1));
    EXPECT_EQ(AsLong(Get(preview, 22)), 1);
    EXPECT_EQ(sink->Take(), (Log{L"1(2)", L"1(" + std::to_wstring(pages) + L")", L"1(1)"}));
    // A window that is no sheet window is refused.
    EXPECT_FAILED(Put(preview, 6, Long(HandleToLong(host))));
}

TEST_F(SpreadPreviewTest, WindowDrawsPagesOnTheGround)
{
    HWND window = HandleFromLong<HWND>(
        AsLong(Call(preview, 601, {Long(HandleToLong(host)), Long(0), Long(0), Long(600), Long(500)})));
    ASSERT_TRUE(IsWindow(window));
    EXPECT_EQ(AsLong(Get(preview, -515)), HandleToLong(window));
    Put(preview, 17, Long(2));
    Put(preview, 18, Long(1));
    Put(preview, 12, Long(5));
    // Paints at once, so the image read below already holds the pages.
    UpdateWindow(window);
    auto object = win::FindWindowObject(window);
    ASSERT_NE(object, nullptr);
    const QImage& image = object->surface.image;
    EXPECT_EQ(image.pixelColor(2, 2), QColor(128, 128, 128));
    for (int slot = 0; slot < 2; ++slot) {
        // Three pixels in from the page's corner is clear of its edge but still close to it, so
        // white there shows the page's own ground.
        QPointF origin = preview->Window()->PageOrigin(slot);
        EXPECT_EQ(image.pixelColor((origin + QPointF(3, 3)).toPoint()), QColor(Qt::white)) << "page in slot " << slot;
    }
}

} // namespace
} // namespace rux::spread
