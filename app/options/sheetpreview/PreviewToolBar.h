#pragma once
// The sheet preview's tool bar: a one-row spreadsheet of button cells (Next,
// Previous, Zoom, Print, Setup, Close) with a page counter between them,
// separated by narrow empty columns. It builds the cells, makes a button
// usable or not (locked, greyed, with its own picture for either state) and
// writes the counter.

#include "app/options/sheetpreview/DispatchCalls.h"

#include <string>

namespace rux::options {

namespace ToolBarColumn {
inline constexpr LONG Next = 2;
inline constexpr LONG Previous = 4;
inline constexpr LONG Zoom = 6;
inline constexpr LONG Print = 8;
inline constexpr LONG Setup = 10;
inline constexpr LONG Counter = 14;
inline constexpr LONG Close = 16;
} // namespace ToolBarColumn

// The spreadsheet's members the tool bar uses.
namespace SheetMember {
inline constexpr DISPID Col = 22;
inline constexpr DISPID Row = 102;
inline constexpr DISPID Lock = 64;
inline constexpr DISPID Protect = 97;
inline constexpr DISPID CellType = 18;
inline constexpr DISPID Text = -517;
inline constexpr DISPID SetText = 269;
inline constexpr DISPID ButtonText = 138;
inline constexpr DISPID ButtonTextColor = 139;
inline constexpr DISPID ButtonPicture = 135;
inline constexpr DISPID ButtonPictureAlign = 130;
inline constexpr LONG ButtonCell = 7;
inline constexpr LONG EditCell = 1;
} // namespace SheetMember

class PreviewToolBar {
public:
    explicit PreviewToolBar(IDispatch* toolBar) : calls_(toolBar) {}

    void Build();
    void MakeUsable(LONG column);
    void MakeUnusable(LONG column);
    void WriteCounter(LONG page, LONG pageCount);
    // The button text shown as a tip for a usable button cell, else the text of a text cell; empty for none.
    std::wstring Tip(LONG column, LONG row);
    // The button of a clicked cell; 0 when the cell is no button.
    LONG ButtonAt(LONG column, LONG row);

private:
    void Address(LONG column, LONG row);
    void SetPicture(int bitmap);

    DispatchCalls calls_;
};

// The usable and the unusable picture of a button (0 when it has none).
int UsablePicture(LONG column);
int UnusablePicture(LONG column);
// The key of a button's text.
const wchar_t* ButtonKey(LONG column);

} // namespace rux::options
