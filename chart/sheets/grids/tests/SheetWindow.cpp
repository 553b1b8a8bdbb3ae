/*
 * Hosts a spreadsheet control in a real window and drives it with synthetic input. The constructor
 * makes the host window and has the control create its own window there. Clicks go straight to the
 * control's window at a cell's centre, but keys go to whatever has the focus, so the sheet must
 * have the focus before Type or PressKey is used.
 */
#include "chart/sheets/grids/tests/SheetWindow.h"

#include "chart/sheets/grids/SpreadCalls.h"
#include "platform/spread/view/SpreadView.h"
#include "platform/win/tests/HostWindow.h"
#include "platform/win/tests/SyntheticInput.h"
#include "platform/win/windows/WindowApi.h"

#include <cwctype>

namespace rux::sheets {

namespace {

constexpr DISPID kCreateWindow = 601;
constexpr int kWidth = 900;
constexpr int kHeight = 400;

} // namespace

SheetWindow::SheetWindow(rux::spread::SpreadControl& spread) : spread_(spread)
{
    host_ = rux::win::testing::CreateHostWindow(kWidth, kHeight);
    CComVariant handle;
    SpreadCalls(&spread_).Call(kCreateWindow, {I4(HandleToLong(host_)), I4(0), I4(0), I4(kWidth), I4(kHeight)},
                               &handle);
    // The handle comes back as a 32-bit long, which loses nothing because Windows handles have
    // only 32 significant bits.
    sheet_ = HandleFromLong<HWND>(VariantAsLong(handle));
}

SheetWindow::~SheetWindow()
{
    DestroyWindow(host_);
    rux::win::testing::ProcessEvents();
}

QPoint SheetWindow::CellCentre(LONG col, LONG row) const
{
    return spread_.View()->CellRect(col, row).center();
}

void SheetWindow::ClickCell(LONG col, LONG row)
{
    rux::win::testing::SendClick(sheet_, CellCentre(col, row));
}

void SheetWindow::Type(const std::wstring& text)
{
    for (const wchar_t character : text) {
        const wchar_t typed[] = {character, 0};
        // For letters and digits the upper-case character is also the virtual-key code: 'a' is
        // pressed as key 65 with the text "a".
        rux::win::testing::PressKeyInFocus(int(std::towupper(character)), typed);
    }
}

void SheetWindow::PressKey(int virtualKey)
{
    rux::win::testing::PressKeyInFocus(virtualKey);
}

} // namespace rux::sheets
