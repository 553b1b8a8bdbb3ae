/*
 * Turns a spreadsheet control into a tool bar in which each button is a cell of row 1. Cell
 * properties go to the cell that Address selected last, so the methods select a cell before they
 * put or read its properties. The kButtons table ties a column to its text key and pictures, and
 * Build and the picture lookups work from it. The class keeps no button state of its own: Tip and
 * ButtonAt read type, lock and text back from the cells.
 */
#include "app/options/sheetpreview/PreviewToolBar.h"

#include "platform/dialogs/DialogEnvironment.h"
#include "platform/gdi/objects/Gdi.h"
#include "platform/gdi/pictures/ArtResources.h"
#include "platform/gdi/pictures/OlePicture.h"

namespace rux::options {

namespace {

namespace M = SheetMember;
namespace C = ToolBarColumn;

constexpr COLORREF kGreyText = RGB(128, 128, 128);
constexpr COLORREF kGround = RGB(192, 192, 192);

struct ButtonInfo {
    LONG column;
    const wchar_t* key;
    int usable;
    // 0 means there is no such picture; SetPicture(0) then clears the cell's picture.
    int unusable;
    LONG align;
};

constexpr ButtonInfo kButtons[] = {
    {C::Next, L"sppNext", 132, 139, 2}, {C::Previous, L"sppPrevious", 133, 138, 3}, {C::Zoom, L"sppZoom", 134, 0, 3},
    {C::Print, L"sppPrint", 135, 0, 3}, {C::Setup, L"sppSetup", 137, 0, 3},         {C::Close, L"sppClose", 136, 0, 3},
};

// Returns null for a column that holds no button, such as the counter or a separator; the lookups
// below turn that into 0 or an empty text.
const ButtonInfo* Button(LONG column)
{
    for (const ButtonInfo& button : kButtons)
        if (button.column == column)
            return &button;
    return nullptr;
}

CComVariant Long(LONG value)
{
    return CComVariant(value);
}

} // namespace

int UsablePicture(LONG column)
{
    const ButtonInfo* button = Button(column);
    return button ? button->usable : 0;
}

int UnusablePicture(LONG column)
{
    const ButtonInfo* button = Button(column);
    return button ? button->unusable : 0;
}

const wchar_t* ButtonKey(LONG column)
{
    const ButtonInfo* button = Button(column);
    return button ? button->key : L"";
}

// The selection stays in the control until the next Address. Tip and ButtonAt move it too, so no
// caller may count on an earlier one.
void PreviewToolBar::Address(LONG column, LONG row)
{
    calls_.Put(M::Col, Long(column));
    calls_.Put(M::Row, Long(row));
}

void PreviewToolBar::SetPicture(int bitmap)
{
    if (bitmap == 0) {
        calls_.Put(M::ButtonPicture, CComVariant());
        return;
    }
    PICTDESC description;
    description.bmp.hbitmap = gdi::LoadBitmapResource("app", bitmap);
    CComPtr<IDispatch> picture;
    if (description.bmp.hbitmap == nullptr ||
        FAILED(OleCreatePictureIndirect(&description, IID_IDispatch, TRUE, reinterpret_cast<void**>(&picture)))) {
        // With TRUE above, the picture object owns the bitmap once it is made and deletes it
        // itself. Only after a failure is the bitmap still ours to delete.
        if (description.bmp.hbitmap != nullptr)
            DeleteObject(description.bmp.hbitmap);
        return;
    }
    calls_.Put(M::ButtonPicture, CComVariant(picture.p));
}

// Sets up the grid first and the button cells second. It can run again on a finished tool bar, as
// after page setup, and then puts the buttons back to their starting look.
void PreviewToolBar::Build()
{
    calls_.Put(48, CComVariant(true));
    Address(-1, -1);
    // Has to come before the button loop, which unlocks each button's own cell again.
    calls_.Put(M::Lock, CComVariant(true));
    calls_.Put(68, Long(1));                       // one row
    calls_.Put(220, CComVariant(15.0), {Long(1)}); // its height
    calls_.Put(67, Long(17));                      // seventeen columns
    // The odd columns 1 to 15 are the narrow gaps; the buttons and the counter sit in even
    // columns.
    for (LONG column = 1; column < 17; column += 2)
        calls_.Put(217, CComVariant(0.3), {Long(column)}); // the separators
    calls_.Put(217, CComVariant(15.0), {Long(C::Counter)});
    calls_.Put(377, CComVariant(false));
    calls_.Put(379, CComVariant(false));
    calls_.Put(110, Long(0));
    calls_.Put(75, CComVariant(true));
    Address(-1, -1);
    calls_.Put(-513, Long(0));
    calls_.Put(-501, Long(LONG(kGround)));
    calls_.Put(209, CComVariant(L"MS San Serif"));
    calls_.Put(210, CComVariant(8.0f));
    calls_.Put(207, CComVariant(false));
    for (const ButtonInfo& button : kButtons) {
        Address(button.column, 1);
        calls_.Put(M::Lock, CComVariant(false));
        calls_.Put(M::CellType, Long(M::ButtonCell));
        calls_.Put(M::ButtonText, CComVariant(dialogs::TranslateText(button.key).c_str()));
        // Previous starts grey with its unusable picture, but its cell is unlocked like the
        // others. The dialog therefore follows Build with MakeUnusable for this column, which
        // locks it.
        const bool previous = button.column == C::Previous;
        calls_.Put(M::ButtonTextColor, Long(previous ? LONG(kGreyText) : 0));
        SetPicture(previous ? button.unusable : button.usable);
        calls_.Put(M::ButtonPictureAlign, Long(button.align));
        if (button.column == C::Setup)
            calls_.Put(217, CComVariant(15.0), {Long(C::Setup)});
        if (button.column == C::Close)
            calls_.Put(217, CComVariant(10.0), {Long(C::Close)});
    }
    calls_.Put(277, Long(2));
    calls_.Call(302, {CComVariant(L"MS Sans Serif"), Long(8), Long(0), Long(0), Long(1048575), Long(0)});
    calls_.Put(29, Long(5));
    calls_.Put(28, Long(2));
    calls_.Put(74, CComVariant(true));
}

void PreviewToolBar::MakeUnusable(LONG column)
{
    Address(column, 1);
    calls_.Put(M::Lock, CComVariant(true));
    calls_.Put(M::ButtonTextColor, Long(LONG(kGreyText)));
    calls_.Put(M::Protect, CComVariant(true));
    SetPicture(UnusablePicture(column));
}

void PreviewToolBar::MakeUsable(LONG column)
{
    Address(column, 1);
    calls_.Put(M::Lock, CComVariant(false));
    calls_.Put(M::ButtonTextColor, Long(0));
    calls_.Put(M::Protect, CComVariant(false));
    // SetPicture leaves the cell as it is when a bitmap can't be loaded; clearing first keeps the
    // unusable picture from staying on a usable button.
    SetPicture(0);
    SetPicture(UsablePicture(column));
}

void PreviewToolBar::WriteCounter(LONG page, LONG pageCount)
{
    const std::wstring text = dialogs::TranslateText(L"sppPageOf") + L" " + std::to_wstring(page) + L" " +
                              dialogs::TranslateText(L"sppOf") + L" " + std::to_wstring(pageCount);
    // This call names its column and row itself, so it needs no Address.
    calls_.Call(M::SetText, {Long(C::Counter), Long(1), CComVariant(text.c_str())});
}

// A locked button gives no tip, since only an unlocked one has its text returned.
std::wstring PreviewToolBar::Tip(LONG column, LONG row)
{
    Address(column, row);
    const LONG type = calls_.GetLong(M::CellType, -1);
    if (type == M::ButtonCell && calls_.GetLong(M::Lock, 1) == 0)
        return calls_.GetText(M::ButtonText);
    if (type == M::EditCell)
        return calls_.GetText(M::Text);
    return {};
}

// Goes by the cell type alone; the lock is not looked at here.
LONG PreviewToolBar::ButtonAt(LONG column, LONG row)
{
    Address(column, row);
    return calls_.GetLong(M::CellType, -1) == M::ButtonCell ? column : 0;
}

} // namespace rux::options
