/*
 * Runs the window that shows the chart control above a strip of tabs, where tab 0 is the chart and
 * the later tabs are the sheets of its spreadsheet. Create makes the window; its WM_CREATE builds
 * the children, and HandleMessage then routes size, focus, print commands and tab notices until
 * WM_DESTROY takes them down. Tab clicks and moves are passed to the control, and when it refuses
 * one the strip is set back to match it. The chart is printed page by page through a print
 * document, a sheet by the control itself.
 */
#include "app/shell/frame/GanttChartView.h"

#include "app/options/sheetpreview/PrintPreviewDialog.h"
#include "app/shell/dialogs/FooterHeaderDialog.h"
#include "common/settings/Translator.h"
#include "platform/controls/CommonControls.h"
#include "platform/controls/TabMoves.h"
#include "platform/dispatch/DispatchCall.h"
#include "platform/gdi/objects/GdiTypes.h"
#include "platform/host/ControlHost.h"
#include "platform/host/IHostedControl.h"
#include "platform/oleaut/text/ComBstr.h"
#include "platform/oleaut/variant/ComVariant.h"
#include "platform/printdialogs/PrintJob.h"
#include "platform/printdialogs/PrintPreviewWindow.h"
#include "platform/printdialogs/PrinterSetup.h"
#include "platform/win/services/DialogServices.h"
#include "platform/win/windows/ObjectWindowProcedure.h"
#include "platform/win/windows/Window.h"

#include <QPrinter>

using rux::common::Translator;

namespace rux::shell {

namespace {

constexpr DISPID kActiveSheet = 405;
constexpr DISPID kShownSheet = 382;
constexpr DISPID kSheetCount = 381;
constexpr DISPID kSheetName = 385;

// The static makes the registration run once, at the first view. Its result is not reported here:
// if it failed, creating the window fails and Create returns false.
void RegisterViewClass()
{
    static const bool registered = [] {
        WNDCLASSW windowClass{};
        windowClass.style = CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW;
        windowClass.lpfnWndProc = ObjectWindowProcedure<GanttChartView>;
        // Windows expects the colour index plus one here, so that index 0 is not mistaken for a
        // null brush.
        windowClass.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<intptr_t>(COLOR_WINDOW + 1));
        windowClass.lpszClassName = GanttChartView::WindowClassName;
        return RegisterClassW(&windowClass) != 0;
    }();
    (void)registered;
}

void InsertTab(HWND tabs, int position, const std::wstring& caption)
{
    // The item takes a pointer to writable text, so the caption is copied. The mask tells the
    // control that the text is the one field to read.
    std::wstring text = caption;
    TCITEMW item;
    item.mask = TCIF_TEXT;
    item.pszText = text.data();
    SendMessageW(tabs, TCM_INSERTITEMW, static_cast<WPARAM>(position), reinterpret_cast<LPARAM>(&item));
}

HRESULT DispatchPropertyGet(IDispatch* target, DISPID id, VARIANT* result)
{
    return DispatchCall(target, id, DISPATCH_PROPERTYGET, nullptr, 0, result);
}

HRESULT DispatchPropertyPut(IDispatch* target, DISPID id, short value)
{
    CComVariant argument(value);
    return DispatchCall(target, id, DISPATCH_PROPERTYPUT, &argument, 1, nullptr);
}

// Gives 0 when the property cannot be read or converted. Sheets are numbered from 1, so a count of
// 0 simply makes RefreshLists add no sheet tabs.
LONG ReadShort(IDispatch* sheet, DISPID id)
{
    CComVariant value;
    if (FAILED(DispatchPropertyGet(sheet, id, &value)) || FAILED(value.ChangeType(VT_I4)))
        return 0;
    return value.lVal;
}

// The chart as a document of the print cycle: the control lays out and draws the pages.
class ChartPrintDocument : public printing::PrintDocument {
public:
    explicit ChartPrintDocument(IGanttChartControl& chart) : chart_(chart) {}
    bool BeginPrinting(HDC dc, int& pageCount) override
    {
        LONG count = 0;
        // The control finds out the number of pages for this device; when it cannot, false is
        // returned and pageCount stays untouched.
        if (FAILED(chart_.PreparePrinting(Handle(dc), &count)))
            return false;
        pageCount = static_cast<int>(count);
        return true;
    }
    bool PrintPage(HDC dc, int page) override { return SUCCEEDED(chart_.PrintPage(Handle(dc), page)); }
    void EndPrinting(HDC) override { chart_.EndPrinting(); }

private:
    static LONG Handle(HDC dc) { return static_cast<LONG>(reinterpret_cast<intptr_t>(dc)); }
    IGanttChartControl& chart_;
};

printing::PrintSettings ChartPrintSettings(IGanttChartControl& chart, const std::optional<QPageSize>& pageSize,
                                           const std::optional<printing::PageMargins>& margins)
{
    printing::PrintSettings settings;
    settings.pageSize = pageSize;
    settings.margins = margins;
    // The orientation is read from the control at each call and is landscape for a non-zero flag.
    // Without the interface, or when the call fails, the default orientation stays.
    CComQIPtr<IChartPrintSettings> print(&chart);
    SHORT landscape = 0;
    if (print && SUCCEEDED(print->get_ReservedFlag(&landscape)) && landscape != 0)
        settings.orientation = QPageLayout::Landscape;
    return settings;
}

bool ChartShown(IGanttChartControl& chart)
{
    // Starts as the chart view, so a failed call counts as the chart being shown.
    RuxGanttChartView view = gcTasksView;
    chart.get_CurrentView(&view);
    return view == gcTasksView;
}

} // namespace

void GanttChartView::OnFilePrint()
{
    if (!control_)
        return;
    if (!ChartShown(*control_)) {
        // The stored options are applied first because PrintSheet takes no settings of its own.
        if (CComQIPtr<IChartPrintSettings> print(control_); print)
            print->ApplySheetPrintOptions();
        control_->PrintSheet();
        return;
    }
    auto window = win::FindWindowObject(window_);
    printing::PrintDialogRequest request;
    request.owner = window && window->frame ? window->frame->window() : nullptr;
    request.settings = ChartPrintSettings(*control_, printPageSize_, printMargins_);
    const printing::PrintDialogAnswer answer = printing::ShowPrintDialog(request);
    if (!answer.accepted)
        return;
    // Kept for the next print or preview, which starts from this paper and these margins. A
    // cancelled dialog returns above and leaves the earlier values.
    printPageSize_ = answer.settings.pageSize;
    printMargins_ = answer.settings.margins;
    QPrinter printer;
    printing::ApplySettings(printer, answer.settings);
    ChartPrintDocument document(*control_);
    printing::RunPrintJob(printer, document, answer.settings);
}

void GanttChartView::OnFilePrintPreview()
{
    if (!control_)
        return;
    if (!ChartShown(*control_)) {
        PreviewSheet();
        return;
    }
    auto window = win::FindWindowObject(window_);
    ChartPrintDocument document(*control_);
    printing::PrintPreviewWindow preview(document, ChartPrintSettings(*control_, printPageSize_, printMargins_),
                                         window && window->frame ? window->frame->window() : nullptr);
    // The button only sets a flag, and printing starts after exec has returned. The print dialog
    // therefore does not open from inside the preview's own loop.
    bool print = false;
    preview.onPrint = [&print] { print = true; };
    preview.exec();
    if (print)
        OnFilePrint();
}

void GanttChartView::PreviewSheet()
{
    // The shown sheet is the one the spreadsheet prints, with the stored print flags.
    if (CComQIPtr<IChartPrintSettings> print(control_); print)
        print->ApplySheetPrintOptions();
    control_->PrintPreviewSheet();
    CComPtr<IDispatch> spreadsheet;
    if (SUCCEEDED(control_->GetSpreadSheetControl(&spreadsheet)) && spreadsheet)
        DispatchPropertyPut(spreadsheet, kActiveSheet, SHORT(ReadShort(spreadsheet, kShownSheet)));
    LONG sheetWindow = 0;
    control_->get_SpreadHandle(&sheetWindow);
    auto window = win::FindWindowObject(window_);
    QWidget* owner = window && window->frame ? window->frame->window() : nullptr;
    // The owner is captured by value because it is a local pointer; the two texts are passed by
    // reference, so the editor can change them in place.
    options::PrintPreviewDialog preview(sheetWindow, control_, [owner](std::wstring& header, std::wstring& footer) {
        return EditHeaderFooter(owner, header, footer);
    });
    preview.DoModal(owner);
}

// Both callbacks may be empty. They are tested before use, and an empty isDocumentOpen counts as
// no open document.
GanttChartView::GanttChartView(std::function<bool()> isDocumentOpen, std::function<void()> sheetsChanged)
    : isDocumentOpen_(std::move(isDocumentOpen)), sheetsChanged_(std::move(sheetsChanged))
{
}

GanttChartView::~GanttChartView()
{
    // The window must not outlive this object, because its procedure passes messages to it.
    Destroy();
}

bool GanttChartView::Create(HWND parent)
{
    RegisterViewClass();
    RECT client{};
    GetClientRect(parent, &client);
    // The last argument hands this object to the window procedure. WM_CREATE arrives before the
    // call returns, so the children are already built when the result is tested; a -1 from
    // OnCreate makes it null.
    const HWND created = CreateWindowExW(0, WindowClassName, L"", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, 0, 0,
                                         client.right, client.bottom, parent,
                                         reinterpret_cast<HMENU>(static_cast<intptr_t>(kViewId)), nullptr, this);
    return created != nullptr;
}

void GanttChartView::Destroy()
{
    // A repeated call does nothing: WM_NCDESTROY has already cleared window_ by the time
    // DestroyWindow returns.
    if (window_ && IsWindow(window_))
        DestroyWindow(window_);
    window_ = nullptr;
}

// Builds the tabs first, then the pen window, then the control. The sizes given here are
// provisional, since Layout sets the real ones at WM_SIZE.
LRESULT GanttChartView::OnCreate()
{
    tabs_ = CreateWindowExW(0, WC_TABCONTROLW, L"", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, 0, 0, 300, 100, window_,
                            reinterpret_cast<HMENU>(static_cast<intptr_t>(kTabId)), nullptr, nullptr);
    win::AllowTabMoves(tabs_, kFirstMovableTab, [this](int from, int to) { OnPageTabMoved(from, to); });
    CreateInkWindow();
    const HRESULT hr = ::ControlHost::Create(window_, RECT{0, 0, 400, 300}, WS_CHILD | WS_VISIBLE, 0, kTabId,
                                             L"RuxGanttChart2.Control", uuidof<IGanttChartControl>(),
                                             reinterpret_cast<void**>(&control_), &host_);
    if (FAILED(hr) || !control_) {
        MessageBoxW(window_, Translator::Translate(L"sFailedCreateRux").c_str(), nullptr, MB_OK | MB_ICONERROR);
        // Returning -1 from WM_CREATE makes Windows destroy the window again, which also cleans up
        // the children made so far.
        return -1;
    }
    // Comes last because the sheet names are read from the control.
    RefreshLists();
    return 0;
}

void GanttChartView::CreateInkWindow()
{
    // Made hidden, before the chart control; without the ink objects there is none and pen input is off.
    CComPtr<ink::IInkControl> ink;
    if (FAILED(::ControlHost::CreateControl(L"{9DB6EDAC-5526-40D7-B0A5-3A70CAC84B7E}", ink::IInkControl::iid,
                                            reinterpret_cast<void**>(&ink))) ||
        !ink)
        return;
    CComQIPtr<IHostedControl> hosted(ink);
    HWND window = nullptr;
    // A floating tool window with a caption and a sizing border, not a child of the view.
    if (!hosted || FAILED(hosted->CreateControlWindow(nullptr, RECT{0, 0, 50, 50}, &window)) || !window)
        return;
    ShowWindow(window, SW_HIDE);
    // Both members are set together, after every step has succeeded, so either both are there or
    // neither is.
    ink_ = ink;
    inkWindow_ = window;
}

void GanttChartView::Layout(int width, int height)
{
    // The strip takes the lowest kTabHeight pixels and the control the rest. In a window lower
    // than the strip the difference would be negative, so it is held at 0.
    if (tabs_)
        MoveWindow(tabs_, 0, std::max(0, height - kTabHeight), width, kTabHeight, TRUE);
    if (host_)
        MoveWindow(host_, 0, 0, width, std::max(0, height - kTabHeight), TRUE);
}

LRESULT GanttChartView::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_CREATE: return OnCreate();
    case WM_SIZE:
        // A minimized window has no useful size, so the children keep the one they had.
        if (wParam != SIZE_MINIMIZED)
            Layout(LOWORD(lParam), HIWORD(lParam));
        break;
    // Tells Windows that the background is done, which avoids flicker behind the children that
    // cover the view.
    case WM_ERASEBKGND: return 1;
    case WM_COMMAND:
        if (LOWORD(wParam) == 57607) {
            OnFilePrint();
            return 0;
        }
        if (LOWORD(wParam) == 57609) {
            OnFilePrintPreview();
            return 0;
        }
        break;
    case WM_SETFOCUS:
        // The view has nothing to type into, so the focus is passed on to the control's window.
        if (host_)
            SendMessageW(host_, WM_SETFOCUS, 0, 0);
        return 0;
    case WM_NOTIFY: {
        const auto* header = reinterpret_cast<const NMHDR*>(lParam);
        if (header && header->hwndFrom == tabs_ && header->code == TCN_SELCHANGE)
            OnPageTabSelected(static_cast<long>(SendMessageW(tabs_, TCM_GETCURSEL, 0, 0)));
        return 0;
    }
    case WM_DESTROY:
        // The control's window goes before the last reference held here is released.
        if (host_ && IsWindow(host_))
            DestroyWindow(host_);
        host_ = nullptr;
        control_.Release();
        // The pen window was made without a parent, so Windows does not destroy it along with the
        // view.
        if (inkWindow_ && IsWindow(inkWindow_))
            DestroyWindow(inkWindow_);
        inkWindow_ = nullptr;
        ink_.Release();
        break;
    case WM_NCDESTROY:
        // This is the window's last message. The link to this object is cut while window_ still
        // holds the handle; after that the members can be cleared.
        SetWindowLongPtrW(window_, GWLP_USERDATA, 0);
        window_ = nullptr;
        tabs_ = nullptr;
        return 0;
    default: break;
    }
    return DefWindowProcW(window_, message, wParam, lParam);
}

int GanttChartView::TabCount() const
{
    return tabs_ ? static_cast<int>(SendMessageW(tabs_, TCM_GETITEMCOUNT, 0, 0)) : 0;
}

// Rebuilds the strip from the spreadsheet and then tells the listener. It returns at once during a
// tab move, when the strip is already ahead of the control.
void GanttChartView::RefreshLists()
{
    if (moving_ || !tabs_)
        return;
    const LRESULT selected = SendMessageW(tabs_, TCM_GETCURSEL, 0, 0);
    SendMessageW(tabs_, TCM_DELETEALLITEMS, 0, 0);
    InsertTab(tabs_, 0, Translator::Translate(L"sGanttChart"));
    CComPtr<IDispatch> sheet;
    if (control_ && SUCCEEDED(control_->GetSpreadSheetControl(&sheet)) && sheet) {
        const LONG active = ReadShort(sheet, kActiveSheet);
        const LONG count = ReadShort(sheet, kSheetCount);
        for (LONG index = 1; index <= count; ++index) {
            // The name belongs to the active sheet, so each sheet is made active in turn and the
            // one that was active is restored after the loop.
            DispatchPropertyPut(sheet, kActiveSheet, static_cast<short>(index));
            CComVariant name;
            DispatchPropertyGet(sheet, kSheetName, &name);
            // A sheet whose name cannot be read still gets a tab, with an empty caption. Otherwise
            // the tabs after it would no longer match their sheet numbers.
            InsertTab(tabs_, static_cast<int>(index),
                      name.vt == VT_BSTR && name.bstrVal ? std::wstring(name.bstrVal) : std::wstring());
        }
        DispatchPropertyPut(sheet, kActiveSheet, static_cast<short>(active));
    }
    const int count = TabCount();
    // Keeps the selection if that tab still exists. With tab 3 selected and 3 tabs left, numbered
    // 0 to 2, it falls back to the chart at 0; so does -1, which means nothing was selected.
    SendMessageW(tabs_, TCM_SETCURSEL, selected >= 0 && selected < count ? selected : 0, 0);
    if (sheetsChanged_)
        sheetsChanged_();
}

void GanttChartView::SelectView(long index)
{
    if (!tabs_)
        return;
    // Setting the selection by message sends no TCN_SELCHANGE, so this moves the mark without
    // going back to the control through OnPageTabSelected.
    SendMessageW(tabs_, TCM_SETCURSEL, static_cast<WPARAM>(index), 0);
    if (sheetsChanged_)
        sheetsChanged_();
}

void GanttChartView::AddView(long position, const std::wstring& caption)
{
    if (!tabs_)
        return;
    InsertTab(tabs_, static_cast<int>(position), caption);
    if (sheetsChanged_)
        sheetsChanged_();
}

void GanttChartView::DeleteView(long index)
{
    if (!tabs_)
        return;
    SendMessageW(tabs_, TCM_DELETEITEM, static_cast<WPARAM>(index), 0);
    if (sheetsChanged_)
        sheetsChanged_();
}

void GanttChartView::OnPageTabSelected(long index)
{
    if (isDocumentOpen_ && isDocumentOpen_() && control_) {
        // A sheet whose open cell refused its text stays shown, and its tab selected.
        LONG shown = 0;
        // Anything but S_OK counts as a refusal, including other success codes such as S_FALSE.
        // The control is then asked which list it really shows.
        if (control_->put_CurrentList(index) != S_OK && SUCCEEDED(control_->get_CurrentList(&shown)))
            SendMessageW(tabs_, TCM_SETCURSEL, static_cast<WPARAM>(shown), 0);
        return;
    }
    // Without a document there is no sheet to show, so the click is undone and the chart's tab is
    // selected.
    SendMessageW(tabs_, TCM_SETCURSEL, 0, 0);
}

void GanttChartView::OnPageTabMoved(long from, long to)
{
    if (!(isDocumentOpen_ && isDocumentOpen_() && control_)) {
        // Nothing moved: the tabs go back to the sheets' order.
        RefreshLists();
        SendMessageW(tabs_, TCM_SETCURSEL, 0, 0);
        return;
    }
    // The tabs already show the new order: the control's request to rebuild them is ignored meanwhile.
    moving_ = true;
    const bool moved = control_->MoveSheets(from, to) == S_OK;
    // Has to be cleared before the refusal is handled, because RefreshLists does nothing while it
    // is set.
    moving_ = false;
    if (!moved) {
        // A sheet whose open cell refused its text moves nowhere: the tabs go back to the sheets' order.
        RefreshLists();
        LONG shown = 0;
        if (SUCCEEDED(control_->get_CurrentList(&shown)))
            SendMessageW(tabs_, TCM_SETCURSEL, static_cast<WPARAM>(shown), 0);
        return;
    }
    // Set again around the listener, so that a RefreshLists it may trigger does not rebuild tabs
    // that are already in order.
    moving_ = true;
    if (sheetsChanged_)
        sheetsChanged_();
    moving_ = false;
}

} // namespace rux::shell
