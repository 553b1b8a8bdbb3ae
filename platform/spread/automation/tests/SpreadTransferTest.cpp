// Pictures from a module's own art (LoadResPicture) and blocks through the
// system clipboard (the copy and paste methods), offscreen.

#include "platform/spread/control/tests/SpreadDispatch.h"

#include "platform/base/ModuleInstance.h"
#include "platform/gdi/devices/GdiInterop.h"
#include "platform/gdi/objects/Gdi.h"
#include "platform/gdi/pictures/ArtResources.h"
#include "platform/gdi/pictures/OlePicture.h"
#include "platform/spread/control/SpreadControl.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>

#include <gtest/gtest.h>

namespace rux::spread {
namespace {

using namespace testing;

// Dispatch ids of the control members these tests call by number, as a late-bound caller would, so
// dispatch and argument checking are exercised too.
constexpr DISPID kLoadResPicture = 515;
constexpr DISPID kCellPicture = 178;
constexpr DISPID kClipboardCopy = 466;
constexpr DISPID kClipboardPaste = 468;

// GoogleTest builds a new fixture object for each test, so no sheet, picture or selection passes
// from one test to the next. The system clipboard is outside the fixture and does carry over,
// which is why the paste steps set its text first.
class SpreadTransferTest : public ::testing::Test {
protected:
    void SetUp() override { control = MakeComObject<SpreadControl>(); }

    // Hands back the raw HRESULT instead of asserting on it, because one test needs the call to
    // succeed and the other needs it to fail.
    HRESULT LoadPicture(std::vector<CComVariant> arguments, CComVariant* result)
    {
        return Invoke(control, kLoadResPicture, DISPATCH_METHOD, std::move(arguments), result);
    }

    // Goes from the variant to IPicture, from there to the bitmap handle, and from the handle to
    // its pixels. It gives null when the variant holds no object, the object is no picture or the
    // handle cannot be had, so callers assert on the pointer before they dereference it.
    const QImage* PicturePixels(const VARIANT& value)
    {
        CComQIPtr<IPicture> picture(value.vt == VT_DISPATCH ? value.pdispVal : nullptr);
        OLE_HANDLE handle = 0;
        if (!picture || FAILED(picture->get_Handle(&handle)))
            return nullptr;
        return gdi::BitmapPixels(HandleFromNumber<HBITMAP>(handle));
    }

    CComPtr<SpreadControl> control;
};

TEST_F(SpreadTransferTest, LoadResPictureGivesTheModulesBitmapAsAPictureObject)
{
    // The module handle travels as a 32-bit integer argument, hence the narrowing before the call.
    const LONG chart = HandleToLong(ModuleInstance("chart"));
    CComVariant picture;
    ASSERT_EQ(
        LoadPicture({CComVariant(static_cast<int>(chart)), CComVariant(L"#102"), CComVariant(L"#2"), CComVariant(1)},
                    &picture),
        S_OK);
    ASSERT_EQ(picture.vt, VT_DISPATCH);
    const QImage* pixels = PicturePixels(picture);
    ASSERT_NE(pixels, nullptr);
    // The same art loaded directly by number, 102 for the "#102" above, gives the pixels to
    // compare with. This handle belongs to the test, which deletes it after the comparison.
    HBITMAP expected = gdi::LoadBitmapResource("chart", 102);
    ASSERT_NE(expected, nullptr);
    EXPECT_EQ(*pixels, *gdi::BitmapPixels(expected));
    DeleteObject(expected);

    // A picture cell hands back the very object it was given, so callers can tell their pictures apart.
    Put(control, 22, CComVariant(2));
    Put(control, 102, CComVariant(3));
    ASSERT_EQ(Put(control, kCellPicture, picture), S_OK);
    CComVariant kept = Get(control, kCellPicture);
    ASSERT_EQ(kept.vt, VT_DISPATCH);
    // COM promises one IUnknown pointer per object, while other interface pointers of the same
    // object may differ, so both sides are queried for IUnknown before the comparison.
    EXPECT_EQ(CComQIPtr<IUnknown>(kept.pdispVal).p, CComQIPtr<IUnknown>(picture.pdispVal).p);
}

TEST_F(SpreadTransferTest, LoadResPictureRefusesWhatNamesNoBitmapOfAModule)
{
    const int chart = static_cast<int>(HandleToLong(ModuleInstance("chart")));
    struct Case {
        const char* what;
        std::vector<CComVariant> arguments;
    };
    // Each case departs from the accepted call (module, "#102", "#2", 1) in one argument, so a
    // refusal can be put down to that argument. For instance 70000 exceeds 65535, and cut to 16
    // bits it would become 4464 and ask for other art.
    const Case cases[] = {
        {"a number the module has no art for",
         {CComVariant(chart), CComVariant(L"#205"), CComVariant(L"#2"), CComVariant(1)}},
        {"a name rather than a number",
         {CComVariant(chart), CComVariant(L"Arrow"), CComVariant(L"#2"), CComVariant(1)}},
        {"number 0", {CComVariant(chart), CComVariant(L"#0"), CComVariant(L"#2"), CComVariant(1)}},
        {"a number beyond 16 bits", {CComVariant(chart), CComVariant(L"#70000"), CComVariant(L"#2"), CComVariant(1)}},
        {"digits after the number", {CComVariant(chart), CComVariant(L"#10x"), CComVariant(L"#2"), CComVariant(1)}},
        {"an icon resource", {CComVariant(chart), CComVariant(L"#102"), CComVariant(L"#3"), CComVariant(1)}},
        {"a PNG picture type", {CComVariant(chart), CComVariant(L"#102"), CComVariant(L"#2"), CComVariant(4)}},
        {"no module", {CComVariant(0), CComVariant(L"#102"), CComVariant(L"#2"), CComVariant(1)}},
        {"a handle that names no module",
         {CComVariant(12345), CComVariant(L"#102"), CComVariant(L"#2"), CComVariant(1)}},
        {"too few arguments", {CComVariant(chart), CComVariant(L"#102"), CComVariant(L"#2")}},
    };
    for (const Case& refused : cases) {
        // A fresh variant for each case shows that a refused call leaves the result empty. The
        // expectations do not stop the loop, and the case's description tells which one failed.
        CComVariant result;
        EXPECT_FAILED(LoadPicture(refused.arguments, &result)) << refused.what;
        EXPECT_EQ(result.vt, VT_EMPTY) << refused.what;
    }
}

TEST_F(SpreadTransferTest, CopyAndPasteMethodsGoThroughTheSystemClipboardOnTheWorkingSheet)
{
    // The checks below depend on these two puts: the members then act on the sheet at index 1,
    // while index 0 stays the shown one.
    ASSERT_EQ(Put(control, 381, CComVariant(2)), S_OK);
    ASSERT_EQ(Put(control, 405, CComVariant(2)), S_OK);
    // SetCellText takes sheet, column, row, so "2" lands in B1 and the formula in A2, where it
    // shows 2 * 3 = 6. The text at column 3, row 4 sets the used extent that the whole-row copy
    // runs into.
    control->Book().SetCellText(1, 1, 1, L"a", nullptr);
    control->Book().SetCellText(1, 2, 1, L"2", nullptr);
    control->Book().SetCellText(1, 1, 2, L"=B1*3", nullptr);
    control->Book().SetCellText(1, 3, 4, L"far", nullptr);

    // The block copied as the sheet window's copy key does: tabs and CR LF, texts as shown.
    ASSERT_EQ(Invoke(control, 482, DISPATCH_METHOD, {CComVariant(1), CComVariant(1), CComVariant(2), CComVariant(2)}),
              S_OK);
    ASSERT_EQ(Invoke(control, kClipboardCopy, DISPATCH_METHOD, {}), S_OK);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("a\t2\r\n6\t"));
    EXPECT_EQ(control->Book().TextAt(0, 1, 1), L""); // the shown sheet is not the one copied

    // Whole rows stop at the last used column and row.
    ASSERT_EQ(Invoke(control, 482, DISPATCH_METHOD, {CComVariant(-1), CComVariant(3), CComVariant(-1), CComVariant(4)}),
              S_OK);
    ASSERT_EQ(Invoke(control, kClipboardCopy, DISPATCH_METHOD, {}), S_OK);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("\t\t\r\n\t\tfar"));

    // Text from elsewhere, with bare line ends, pastes at the working sheet's active cell.
    QGuiApplication::clipboard()->setText(QStringLiteral("x\ty\n=B1+1\tz\n"));
    // The four pasted cells start at column 4, row 6. "=B1+1" lands one row down and shows 2 + 1 =
    // 3, and the closing line end must not start a row 8.
    ASSERT_EQ(Invoke(control, 480, DISPATCH_METHOD, {CComVariant(4), CComVariant(6)}), S_OK);
    ASSERT_EQ(Invoke(control, kClipboardPaste, DISPATCH_METHOD, {}), S_OK);
    EXPECT_EQ(control->Book().TextAt(1, 4, 6), L"x");
    EXPECT_EQ(control->Book().TextAt(1, 5, 6), L"y");
    EXPECT_EQ(control->Book().TextAt(1, 4, 7), L"3");
    EXPECT_EQ(control->Book().TextAt(1, 5, 7), L"z");
    EXPECT_EQ(control->Book().TextAt(1, 4, 8), L"");
    EXPECT_EQ(control->Book().TextAt(0, 4, 6), L"");

    // A formula that does not parse refuses the whole paste and leaves the cells as they were.
    QGuiApplication::clipboard()->setText(QStringLiteral("new\t=SUM(\r\nmore"));
    // The active cell goes back to A1, so a paste that wrote before it checked would replace "a"
    // with "new" and the formula in A2 with "more".
    ASSERT_EQ(Invoke(control, 480, DISPATCH_METHOD, {CComVariant(1), CComVariant(1)}), S_OK);
    EXPECT_FAILED(Invoke(control, kClipboardPaste, DISPATCH_METHOD, {}));
    EXPECT_EQ(control->Book().TextAt(1, 1, 1), L"a");
    EXPECT_EQ(control->Book().TextAt(1, 1, 2), L"6");

    // Copy takes no parameters, so a surplus argument must be refused and not ignored.
    EXPECT_FAILED(Invoke(control, kClipboardCopy, DISPATCH_METHOD, {CComVariant(1)}));
}

} // namespace
} // namespace rux::spread
