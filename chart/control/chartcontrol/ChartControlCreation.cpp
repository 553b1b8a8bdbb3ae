// The creation sequence of the chart control's window: the pages, the sheets,
// the standard calendar, the Gantt chart pane, the stored parameters, the tab
// control, the two title strips and the task tree with its splitter. Each step
// writes its trace line first, so the log of a failed creation ends with the
// step that failed.

#include "chart/control/chartcontrol/RuxGanttChartControl.h"
#include "chart/control/chartcontrol/SheetCollectionSite.h"

#include "chart/control/ganttpane/RuxGanttChartPane.h"
#include "chart/model/calendars/RuxCalendars.h"
#include "chart/model/pool/RuxResourcesPool.h"
#include "common/settings/TraceLog.h"
#include "common/settings/Translator.h"
#include "platform/controls/CommonControls.h"
#include "platform/dispatch/DispatchCall.h"
#include "platform/gdi/objects/Gdi.h"
#include "platform/gdi/pictures/ArtResources.h"
#include "platform/host/ControlHost.h"
#include "platform/oleaut/variant/ComVariant.h"

#include <map>
#include <string>

using rux::common::Translator;
using rux::common::WriteLogLine;

namespace rux::control {

namespace {

// Tab, title and hosted controls notify their direct parent, which for those on a page is the page
// and not the control's window. This procedure passes WM_NOTIFY and WM_DRAWITEM one level up,
// where they are answered. The parent's result goes back for WM_NOTIFY, because some notifications
// depend on it; WM_DRAWITEM is reported as handled whatever the parent returns. Other messages get
// the default treatment.
LRESULT PageProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    HWND parent = GetParent(window);
    switch (message) {
    case WM_NOTIFY: return parent != nullptr ? SendMessageW(parent, message, wParam, lParam) : 0;
    case WM_DRAWITEM:
        if (parent == nullptr)
            break;
        SendMessageW(parent, message, wParam, lParam);
        return TRUE;
    default: break;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

// Window classes are registered once per process: a second control (after the
// first one's window went, or beside it) finds them registered and goes on.
bool RegisterOnce(const wchar_t* name, WNDPROC procedure, HBRUSH background)
{
    // The map keeps the outcome as well as the name: a class whose registration failed stays false
    // and is not tried again. The procedure and background of a later call with the same name are
    // ignored.
    static std::map<std::wstring, bool> registered;
    const auto [entry, first] = registered.try_emplace(name, false);
    if (first) {
        WNDCLASSW windowClass{};
        windowClass.lpfnWndProc = procedure;
        windowClass.hbrBackground = background;
        windowClass.lpszClassName = name;
        entry->second = RegisterClassW(&windowClass) != 0;
    }
    return entry->second;
}

// Takes edges and hands on sizes: RECT{0, 0, 100, 30} gives a window 100 wide and 30 high. For a
// child window the menu argument carries the control id, which goes through INT_PTR to reach
// pointer width.
HWND CreateChild(const wchar_t* className, DWORD exStyle, DWORD style, const RECT& rect, HWND parent, int id)
{
    return CreateWindowExW(exStyle, className, L"", style, rect.left, rect.top, rect.right - rect.left,
                           rect.bottom - rect.top, parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), nullptr,
                           nullptr);
}

// The callers in CreateGridList ignore the result, so a property the spreadsheet refuses does not
// stop the creation.
HRESULT PutProperty(IDispatch* target, DISPID id, CComVariant value)
{
    return DispatchCall(target, id, DISPATCH_PROPERTYPUT, &value, 1, nullptr);
}

// An image list of 16-pixel cells from the chart library's picture and its mask; null when either is missing.
HIMAGELIST LoadImageList(int picture, int mask, int initial, int grow)
{
    HBITMAP image = rux::gdi::LoadBitmapResource("chart", picture);
    HBITMAP imageMask = rux::gdi::LoadBitmapResource("chart", mask);
    HIMAGELIST list = nullptr;
    if (image != nullptr && imageMask != nullptr) {
        list = ImageList_Create(16, 16, ILC_COLOR32 | ILC_MASK, initial, grow);
        // ImageList_Add answers -1 on failure; the empty list is then destroyed, so the caller
        // gets either a filled list or null.
        if (list != nullptr && ImageList_Add(list, image, imageMask) < 0) {
            ImageList_Destroy(list);
            list = nullptr;
        }
    }
    // The image list holds its own copies of the pixels, so both bitmaps are deleted on success
    // and failure alike. One may be null while the other was loaded.
    if (image != nullptr)
        DeleteObject(image);
    if (imageMask != nullptr)
        DeleteObject(imageMask);
    return list;
}

// A positive height asks for the cell height and a negative one for the character height, so 26
// and -11 are measured differently. If no font can be made, the stock GUI font stands in and the
// caller still has one to set.
HFONT CreateFace(LONG height, const wchar_t* face)
{
    HFONT font = CreateFontW(height, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, 0, 0, 0, 0, face);
    return font != nullptr ? font : static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
}

} // namespace

// The steps, each a member so that the sequence reads as the table it follows.
class ChartControlCreation {
public:
    explicit ChartControlCreation(RuxGanttChartControl& control) : c(control) {}

    bool CreatePages()
    {
        if (!RegisterOnce(RuxGanttChartControl::PageClassName, PageProcedure, nullptr))
            return false;
        // A placeholder size; RepositionPanes lays the panes out at the end of OnCreate.
        const RECT rect{0, 0, 100, 100};
        c.chartPage_ = CreateChild(RuxGanttChartControl::PageClassName, 0,
                                   WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, rect, c.window_,
                                   RuxGanttChartControl::ChartPageId);
        // Unlike the chart page, this one is made without WS_VISIBLE, since the chart page is
        // shown first.
        c.sheetPage_ = CreateChild(RuxGanttChartControl::PageClassName, 0, WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN,
                                   rect, c.window_, RuxGanttChartControl::SheetPageId);
        return c.chartPage_ != nullptr && c.sheetPage_ != nullptr;
    }

    bool CreateGridList()
    {
        CComPtr<IUnknown> spread;
        // The control starts at y = 30, directly below the title strip that CreateTitles later
        // makes from 0 to 30 on the same page.
        const HRESULT created = ControlHost::Create(
            c.sheetPage_, RECT{0, 30, 100, 100}, WS_CHILD | WS_VISIBLE, 0, RuxGanttChartControl::SpreadsheetId,
            RuxGanttChartControl::SpreadsheetProgId, IID_IUnknown, reinterpret_cast<void**>(&spread), &c.spreadHost_);
        if (c.spreadHost_ == nullptr)
            return false;
        // Logged before the result is tested, so the trace holds the failure code as well as the
        // step.
        WriteLogLine(L"RuxGanttChartControl::CreateGridListControlRes = %d", static_cast<int>(created));
        if (FAILED(created) ||
            FAILED(spread->QueryInterface(kSpreadsheetDispatch, reinterpret_cast<void**>(&c.spreadsheet_))))
            return false;
        WriteLogLine(L"RuxGanttChartControl::CreateGridEvents");
        const HRESULT sheets = c.sheets_.Create();
        WriteLogLine(L"RuxGanttChartControl::EndCreateGridEvents %d", static_cast<int>(sheets));
        if (FAILED(sheets))
            return false;
        WriteLogLine(L"RuxGanttChartControl::SetTaskTree");
        WriteLogLine(L"RuxGanttChartControl::SetResources");
        WriteLogLine(L"RuxGanttChartControl::SetGanttChartControl");
        c.sheets_.SetOwner(c.sheetsOwner_);
        IDispatch* sheet = c.spreadsheet_;
        // The casts choose the variant's type: 2L travels as a 32-bit integer, the short values as
        // 16-bit ones.
        PutProperty(sheet, 386, CComVariant(2L));
        PutProperty(sheet, 381, CComVariant(static_cast<short>(2)));
        // Ids 9 and 385 are put once after 405 is set to 1 and again after it is set to 2. Keep
        // the order: without the change of 405 between them, the second pair would just overwrite
        // the first.
        PutProperty(sheet, 405, CComVariant(static_cast<short>(1)));
        PutProperty(sheet, 9, CComVariant(false));
        PutProperty(sheet, 385, CComVariant(Translator::Translate(L"sResourcesPage").c_str()));
        PutProperty(sheet, 405, CComVariant(static_cast<short>(2)));
        PutProperty(sheet, 9, CComVariant(false));
        PutProperty(sheet, 385, CComVariant(Translator::Translate(L"sField_NamesPage").c_str()));
        WriteLogLine(L"RuxGanttChartControl::AdviseEvents");
        // Set after the property puts above, so the sheets' host sink is not yet in place while
        // the pages are being named.
        c.sheets_.SetHostSink(c.spreadsheet_);
        return true;
    }

    // The collection gets its owner before the first calendar is added to it. The calendar's name
    // is translated once, here, and then belongs to the calendar like any other name.
    void AddStandardCalendar()
    {
        c.calendars_->SetOwner(&c.modelOwner_);
        CComPtr<ICalendar> standard;
        c.calendars_->Add(CComBSTR(Translator::Translate(L"sCalendarName").c_str()), &standard);
        c.put_DefaultCalendar(standard);
    }

    bool CreateGanttChartPane()
    {
        if (FAILED(ControlHost::Create(c.chartPage_, RECT{0, 0, 100, 100}, WS_CHILD | WS_VISIBLE, WS_EX_STATICEDGE,
                                       RuxGanttChartControl::PaneId, RuxGanttChartControl::PaneProgId,
                                       uuidof<IGanttChartPane>(), reinterpret_cast<void**>(&c.pane_), &c.paneHost_)))
            return false;
        // The pane learns its control before its events are connected and before its properties
        // are read or set.
        if (FAILED(c.pane_->SetGanttChartControl(&c)))
            return false;
        // Gives the pane's implementation class for direct use, or null when the hosted object is
        // not that class. Creation goes on either way, so users of paneObject_ must allow for
        // null.
        c.paneObject_ = dynamic_cast<RuxGanttChartPane*>(c.pane_.p);
        if (!c.childEvents_.ConnectPane(c.pane_))
            return false;
        c.pane_->get_TopMargin(&c.paneTopMargin_);
        return SUCCEEDED(c.pane_->put_PrintKoef(c.pagesAcross_));
    }

    // Returns nothing, so a resources pool that cannot be loaded does not stop the creation. The
    // pool's file name is asked for after the control's own parameters are opened, so that a name
    // set by them is the one loaded.
    void OpenParams()
    {
        c.OpenParams();
        CComBSTR poolFile;
        if (SUCCEEDED(c.pool_->get_FileName(&poolFile)))
            c.pool_->LoadResourcesPool(poolFile);
    }

    bool CreateTabControl()
    {
        c.tab_ = CreateChild(L"SysTabControl32", 0,
                             WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | TCS_FOCUSNEVER | TCS_MULTILINE | TCS_VERTICAL,
                             RECT{0, 0, 100, 100}, c.window_, RuxGanttChartControl::TabId);
        if (c.tab_ == nullptr)
            return false;
        // A zero mask makes the message apply to all extended styles, so the zero value clears
        // every one of them.
        SendMessageW(c.tab_, TCM_SETEXTENDEDSTYLE, 0, 0);
        c.tabImages_ = LoadImageList(513, 514, 4, 2);
        if (c.tabImages_ == nullptr)
            return false;
        // The tab control does not take ownership of the list, which is why it is kept in
        // tabImages_; the same goes for tabFont_ below.
        SendMessageW(c.tab_, TCM_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(c.tabImages_));
        const wchar_t* keys[] = {L"sTasksPage", L"sResourcesPage"};
        for (int index = 0; index < 2; ++index) {
            // TCITEMW wants a writable pointer, hence the local copy; it has to live until the
            // insert message returns.
            std::wstring text = Translator::Translate(keys[index]);
            TCITEMW item{};
            item.mask = TCIF_TEXT | TCIF_IMAGE;
            item.pszText = text.data();
            // The index serves as both tab position and image number: tasks are 0, resources 1.
            item.iImage = index;
            if (SendMessageW(c.tab_, TCM_INSERTITEMW, index, reinterpret_cast<LPARAM>(&item)) < 0)
                return false;
        }
        c.tabFont_ = CreateFace(14, L"");
        SendMessageW(c.tab_, WM_SETFONT, reinterpret_cast<WPARAM>(c.tabFont_), TRUE);
        // The chart takes the whole control; the tab strip is switched through the views.
        ShowWindow(c.tab_, SW_HIDE);
        return true;
    }

    // Writes a trace line for each of the two strips itself, so OnCreate writes none for this
    // step. Both strips are owner-drawn: their WM_DRAWITEM goes to the page and from there,
    // through PageProcedure, to the control's window.
    bool CreateTitles()
    {
        WriteLogLine(L"RuxGanttChartControl::CreateGanttChartTitleWnd");
        // The brush takes the button colour as it is now; a later change of the system colours
        // does not alter it.
        c.titleBrush_ = CreateSolidBrush(GetSysColor(COLOR_BTNFACE));
        c.chartTitle_ = CreateChild(L"STATIC", 0, WS_CHILD | WS_VISIBLE | SS_OWNERDRAW, RECT{0, 0, 10, 10},
                                    c.chartPage_, RuxGanttChartControl::ChartTitleId);
        if (c.chartTitle_ == nullptr)
            return false;
        c.chartTitleFont_ = CreateFace(-11, L"MS Shell Dlg 2");
        SendMessageW(c.chartTitle_, WM_SETFONT, reinterpret_cast<WPARAM>(c.chartTitleFont_), TRUE);
        WriteLogLine(L"RuxGanttChartControl::CreateGridTitleWnd");
        c.sheetTitle_ = CreateChild(L"STATIC", WS_EX_STATICEDGE, WS_CHILD | WS_VISIBLE | SS_OWNERDRAW,
                                    RECT{0, 0, 100, 30}, c.sheetPage_, RuxGanttChartControl::SheetTitleId);
        if (c.sheetTitle_ == nullptr)
            return false;
        c.sheetTitleFont_ = CreateFace(26, L"Time New Roman");
        SendMessageW(c.sheetTitle_, WM_SETFONT, reinterpret_cast<WPARAM>(c.sheetTitleFont_), TRUE);
        return true;
    }

    bool CreateTaskTreePane()
    {
        // COLOR_WINDOW + 1 is the Windows convention for naming a system colour in place of a
        // brush handle, so there is no brush to delete.
        if (!RegisterOnce(RuxGanttChartControl::TreeBackgroundClassName, DefWindowProcW,
                          reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_WINDOW + 1))))
            return false;
        c.treeBackground_ = CreateChild(RuxGanttChartControl::TreeBackgroundClassName, WS_EX_STATICEDGE,
                                        WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, RECT{0, 0, 200, 100}, c.chartPage_,
                                        RuxGanttChartControl::TreeBackgroundId);
        if (c.treeBackground_ == nullptr ||
            !c.treeWindow_.Create(c.treeBackground_, RECT{0, 0, 200, 100}, RuxGanttChartControl::TreeWindowId))
            return false;
        // One row for each tree column, added in table order. The row marked as tree is added with
        // a null owner; the others get treeOwner_.
        struct Column {
            const wchar_t* key;
            int width;
            bool tree;
            COLORREF background;
        };
        const Column columns[] = {{L"sPrior", 30, false, 0xF0F0F0},
                                  {L"sLink", 30, false, 0xFFFFFF},
                                  {L"sNotes", 35, false, 0xFFFFFF},
                                  {L"sAttach", 35, false, 0xFFFFFF},
                                  {L"sTree", 1000, true, 0xFFFFFF}};
        for (const Column& column : columns)
            c.treeWindow_.AddColumn(Translator::Translate(column.key), column.width, column.tree, column.background,
                                    column.tree ? nullptr : &c.treeOwner_);
        // The flags are indexed by the enum value less one, so the column with value 1 uses flag
        // 0. A column with value 0 would index out of range. This runs after the columns have been
        // added, as there is nothing to show or hide before.
        for (RuxGanttChartTaskTreeColumns column : {ttPriorColumn, ttLinkColumn, ttAttachmentsColumn, ttNotesColumn})
            c.SetTreeColumnVisible(column, c.treeColumnFlags_[static_cast<std::size_t>(column) - 1]);
        c.treeImages_ = LoadImageList(511, 512, 8, 4);
        if (c.treeImages_ == nullptr)
            return false;

        // The splitter is 4 pixels wide and starts where the tree pane ends: a width of 200 puts
        // it from 200 to 204.
        const LONG split = c.treePaneWidth_;
        if (FAILED(ControlHost::Create(c.chartPage_, RECT{split, 0, split + 4, 10}, WS_CHILD | WS_VISIBLE, 0,
                                       RuxGanttChartControl::SplitterId, RuxGanttChartControl::SplitterProgId,
                                       uuidof<ISplitter>(), reinterpret_cast<void**>(&c.splitter_), &c.splitterHost_)))
            return false;
        if (!c.childEvents_.ConnectSplitter(c.splitter_))
            return false;
        // Puts the host back to 4 by 10 at the split, whatever size it took while it was made. No
        // repaint is asked for, as RepositionPanes follows.
        MoveWindow(c.splitterHost_, split, 0, 4, 10, FALSE);
        return true;
    }

private:
    static constexpr IID kSpreadsheetDispatch = MakeGuid("71146830-020D-4D16-80FD-6ACE384B66DF");
    RuxGanttChartControl& c;
};

// Answering -1 to WM_CREATE makes Windows destroy the window and the creation call return null.
// The order of the steps matters: the pages are parents to what follows, and the parameters are
// opened after the sheets, calendar and pane they may touch exist.
LRESULT RuxGanttChartControl::OnCreate()
{
    ChartControlCreation steps(*this);
    WriteLogLine(L"RuxGanttChartControl::OnCreate");
    if (!steps.CreatePages())
        return -1;
    WriteLogLine(L"RuxGanttChartControl::CreateGridList");
    if (!steps.CreateGridList())
        return -1;
    WriteLogLine(L"RuxGanttChartControl::AddStandardCalendar");
    steps.AddStandardCalendar();
    WriteLogLine(L"RuxGanttChartControl::CreateGanttChartPane");
    if (!steps.CreateGanttChartPane())
        return -1;
    WriteLogLine(L"RuxGanttChartControl::OpenParams");
    steps.OpenParams();
    WriteLogLine(L"RuxGanttChartControl::CreateTabControl");
    if (!steps.CreateTabControl())
        return -1;
    if (!steps.CreateTitles())
        return -1;
    WriteLogLine(L"RuxGanttChartControl::CreateTaskTreePane");
    if (!steps.CreateTaskTreePane())
        return -1;
    // The background and skin are applied once the windows they may affect have been made.
    SetBackground(backgroundFile_);
    SetSkin(skinFolder_);
    // Steps such as adding the standard calendar go through the model; clearing here lets the user
    // start with nothing to undo.
    ClearUndoRedo();
    // The chart page is the one shown; a hosted control may have shown its page while it was made.
    ShowWindow(sheetPage_, SW_HIDE);
    ShowWindow(chartPage_, SW_SHOW);
    RepositionPanes();
    return 0;
}

} // namespace rux::control
