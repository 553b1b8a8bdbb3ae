/*
 * Shows a print preview by joining three controls: the chart's spreadsheet, a second spreadsheet
 * used as tool bar, and the preview control. OnInitDialog creates the latter two inside a
 * container window and connects an event sink to each; ShowSteps then binds the preview to the
 * sheet's window, builds the tool bar and sets opening margins. Tool bar events arrive in
 * OnToolBarEvent and lead to paging, zoom, printing, page setup or closing, while the preview's
 * page event rewrites the counter. OnDestroy takes it all down, sinks first.
 */
#include "app/options/sheetpreview/PrintPreviewDialog.h"

#include "app/options/printsetup/EmbeddedWindow.h"
#include "app/options/sheetpreview/PageSetupDialog.h"
#include "app/options/sheetpreview/PreviewPaging.h"
#include "app/options/sheetpreview/PreviewToolBar.h"

#include "platform/base/WinHandles.h"
#include "platform/host/ControlHost.h"
#include "platform/oleaut/text/Bstr.h"
#include "platform/printdialogs/PrintDialogServices.h"
#include "platform/spread/control/SpreadInterfaces.h"
#include "platform/win/messages/InputApi.h"

#include <QDialog>

namespace rux::options {

namespace {

namespace C = ToolBarColumn;

// The preview control's members.
constexpr DISPID kSheetWindow = 6;
constexpr DISPID kZoomPercent = 11;
constexpr DISPID kZoomMode = 12;
constexpr DISPID kPagesAcross = 17;
constexpr DISPID kPagesDown = 18;
constexpr DISPID kZoomState = 21;
constexpr DISPID kCurrentPage = 22;
constexpr DISPID kPagesInView = 23;
constexpr DISPID kCreatePreviewWindow = 601;
constexpr DISPID kPreviewPageChanged = 1;
// The document's spreadsheet's members.
constexpr DISPID kPageCount = 284;
constexpr DISPID kFooter = 82;
constexpr DISPID kHeader = 84;
constexpr DISPID kOrientation = 214;
constexpr DISPID kPrintFileName = 602;
constexpr DISPID kPrinterName = 603;
// Twips by dispatch id: left (87) and right (88) get 720, half an inch; top (89) and bottom (86)
// get 1080, three quarters of an inch.
constexpr std::pair<DISPID, LONG> kOpeningMargins[] = {{87, 720}, {89, 1080}, {88, 720}, {86, 1080}};
constexpr const wchar_t* kPageNumberFooter = L"/p///pc";
constexpr const wchar_t* kContainerClass = L"RuxSheetPreviewArea";

// One flag for the whole program, not one per dialog. Besides answering Shown, it keeps OnSize
// from calling Layout before ShowSteps has finished.
bool shownFlag = false;

dialogs::DialogTemplate PreviewTemplate()
{
    dialogs::DialogTemplate dialog;
    dialog.id = PrintPreviewDialog::kTemplateId;
    dialog.caption = L"diPrintPreview";
    dialog.width = 420;
    dialog.height = 280;
    dialog.resizable = true;
    return dialog;
}

std::wstring ClassText(REFCLSID clsid)
{
    // A GUID in text form takes 38 characters and a terminator, so 64 is ample.
    wchar_t text[64] = {};
    StringFromGUID2(clsid, text, 64);
    return text;
}

// The static initializer registers the window class once, however often a preview opens. Its
// result is not needed: if the class is missing, CreateWindowExW returns null, and CreateControls
// checks for that.
HWND CreateContainer()
{
    static const bool registered = [] {
        WNDCLASSW windowClass{};
        windowClass.lpfnWndProc = DefWindowProcW;
        windowClass.lpszClassName = kContainerClass;
        return RegisterClassW(&windowClass) != 0;
    }();
    (void)registered;
    return CreateWindowExW(0, kContainerClass, L"", WS_POPUP | WS_CLIPCHILDREN, 0, 0, 100, 100, nullptr, nullptr,
                           nullptr, nullptr);
}

// Reads one event argument as a number, with 0 for an argument that is absent or can't be
// converted. The conversion goes into a local variant, so the event's own argument stays
// unchanged.
LONG ArgumentLong(const VARIANT* arguments, UINT count, UINT index)
{
    if (index >= count)
        return 0;
    CComVariant value;
    if (FAILED(value.ChangeType(VT_I4, &arguments[index])))
        return 0;
    return value.lVal;
}

} // namespace

PrintPreviewDialog::PrintPreviewDialog(LONG spreadWindow, IGanttChartControl* chart, HeaderFooterEditor editor)
    : Dialog(PreviewTemplate()), spreadWindow_(spreadWindow), chart_(chart), editHeaderFooter_(std::move(editor))
{
}

PrintPreviewDialog::~PrintPreviewDialog()
{
    // Done here while this class's members still exist. A virtual call made from the base
    // destructor would no longer reach this class's OnDestroy.
    DestroyWindow();
    chart_.Release();
}

bool PrintPreviewDialog::Shown()
{
    return shownFlag;
}

// Asks the chart afresh on each call and returns null if any step fails, so callers must test the
// result.
CComPtr<IDispatch> PrintPreviewDialog::Spreadsheet() const
{
    CComPtr<IDispatch> sheet;
    if (!chart_ || FAILED(chart_->GetSpreadSheetControl(&sheet)))
        return nullptr;
    CComPtr<IDispatch> spreadsheet;
    if (!sheet || FAILED(sheet->QueryInterface(ISpreadSheet::iid, reinterpret_cast<void**>(&spreadsheet))))
        return nullptr;
    return spreadsheet;
}

bool PrintPreviewDialog::OnInitDialog()
{
    Dialog::OnInitDialog();
    // Without both controls ShowSteps has nothing to work on, so it is skipped.
    if (!CreateControls())
        return true;
    ShowSteps();
    return true;
}

bool PrintPreviewDialog::CreateControls()
{
    container_ = CreateContainer();
    if (!container_ || !EmbedWindow(container_, Window(), Window()->rect()))
        return false;
    const RECT start{0, 0, 100, 30};
    ControlHost::Create(container_, start, WS_CHILD | WS_VISIBLE, 0, kToolBarId, ClassText(CLSID_SpreadSheet).c_str(),
                        IID_IDispatch, reinterpret_cast<void**>(&toolBar_), &toolBarHost_);
    // The preview control makes its window in a host window of ours when asked by its own member.
    previewHost_ = ControlHost::CreateHostWindow(container_, start, WS_CHILD | WS_VISIBLE, 0, kPreviewId);
    ControlHost::CreateControl(ClassText(CLSID_SpreadPreview).c_str(), IID_IDispatch,
                               reinterpret_cast<void**>(&preview_));
    if (!toolBar_ || !preview_)
        return false;
    toolBarEvents_ = MakeComObject<EventSink>();
    // The handlers hold a bare pointer to this dialog, so OnDestroy must disconnect both sinks
    // before the dialog goes away.
    toolBarEvents_->SetHandler(
        [this](DISPID event, VARIANT* arguments, UINT count) { OnToolBarEvent(event, arguments, count); });
    toolBarEvents_->Connect(toolBar_, ISpreadSheetEvents::iid);
    previewEvents_ = MakeComObject<EventSink>();
    previewEvents_->SetHandler([this](DISPID event, VARIANT*, UINT) {
        if (event == kPreviewPageChanged)
            OnPageChanged();
    });
    previewEvents_->Connect(preview_, ISpreadPreviewEvents::iid);
    return true;
}

void PrintPreviewDialog::ShowSteps()
{
    DispatchCalls preview(preview_);
    preview.Put(kSheetWindow, CComVariant(spreadWindow_));
    Window()->setWindowState(Window()->windowState() | Qt::WindowMaximized);
    // OnSize does not lay out until shownFlag is set at the end of this method, so the maximized
    // size has to be applied here.
    Layout();
    WriteCounter();
    PreviewToolBar toolBar(toolBar_);
    toolBar.Build();
    toolBar.MakeUnusable(C::Previous);
    // Every opening starts at Page Height. Choice 8 is mode 4 in ZoomOfChoice, so this line and
    // the next must change together.
    SetSharedZoomChoice(kPageHeightChoice);
    preview.Put(kZoomMode, CComVariant(LONG(4)));
    CComPtr<IDispatch> spreadsheet = Spreadsheet();
    if (!spreadsheet)
        return;
    DispatchCalls sheet(spreadsheet);
    if (sheet.GetLong(kPageCount) == 1)
        toolBar.MakeUnusable(C::Next);
    if (HWND window = ControlHost::ControlWindow(toolBarHost_))
        SetFocus(window);
    // Overwrites the sheet's margins at each opening, including those set earlier through page
    // setup.
    for (auto [id, twips] : kOpeningMargins)
        sheet.Put(id, CComVariant(twips));
    // The page number footer is added only if both texts are empty, so an existing header or
    // footer is kept.
    if (sheet.GetText(kFooter).empty() && sheet.GetText(kHeader).empty())
        sheet.Put(kFooter, CComVariant(kPageNumberFooter));
    TranslateDialog();
    shownFlag = true;
}

void PrintPreviewDialog::OnSize(int width, int height)
{
    if (container_)
        MoveWindow(container_, 0, 0, width, height, TRUE);
    if (shownFlag)
        Layout();
}

void PrintPreviewDialog::Layout()
{
    if (!container_)
        return;
    RECT client{};
    GetClientRect(container_, &client);
    if (toolBarHost_)
        MoveWindow(toolBarHost_, 0, 0, client.right, kToolBarHeight, TRUE);
    if (previewHost_) {
        // The clamp matters in a very low window: a client height of 40 would otherwise give -10.
        const LONG height = std::max<LONG>(0, client.bottom - 50);
        MoveWindow(previewHost_, 0, kToolBarHeight, client.right, height, TRUE);
        // The control is asked for its window again at every layout, with the size the host has
        // just been given. The handle is passed as a LONG, which is enough because window handles
        // have only 32 significant bits.
        DispatchCalls(preview_).Call(kCreatePreviewWindow,
                                     {CComVariant(HandleToLong(previewHost_)), CComVariant(LONG(0)),
                                      CComVariant(LONG(0)), CComVariant(LONG(client.right)), CComVariant(height)});
    }
}

// Events are cut off first, then the controls are released, and last the container is destroyed,
// which takes its child host windows with it; hence all three handles are cleared together. Each
// step tests for null or accepts it, so a second run does nothing.
void PrintPreviewDialog::OnDestroy()
{
    if (toolBarEvents_)
        toolBarEvents_->Disconnect();
    if (previewEvents_)
        previewEvents_->Disconnect();
    toolBarEvents_.Release();
    previewEvents_.Release();
    toolBar_.Release();
    preview_.Release();
    if (container_ && IsWindow(container_))
        ::DestroyWindow(container_);
    container_ = toolBarHost_ = previewHost_ = nullptr;
}

// Reads the current page and the page count anew each time, so it can be called after anything
// that may change either.
void PrintPreviewDialog::WriteCounter()
{
    CComPtr<IDispatch> spreadsheet = Spreadsheet();
    if (!spreadsheet || !toolBar_)
        return;
    PreviewToolBar(toolBar_).WriteCounter(DispatchCalls(preview_).GetLong(kCurrentPage, 1),
                                          DispatchCalls(spreadsheet).GetLong(kPageCount));
}

void PrintPreviewDialog::OnPageChanged()
{
    WriteCounter();
}

// Sets the mode, then only the values the choice carries: choice 12 puts mode 5, 2 across and 2
// down, and leaves the percentage alone. An index outside the list changes nothing. Page setup
// calls this from its OK.
void PrintPreviewDialog::SetZoom(int choice)
{
    const std::optional<PreviewZoom> zoom = ZoomOfChoice(choice);
    if (!zoom || !preview_)
        return;
    DispatchCalls preview(preview_);
    preview.Put(kZoomMode, CComVariant(zoom->mode));
    if (zoom->percent)
        preview.Put(kZoomPercent, CComVariant(*zoom->percent));
    if (zoom->across)
        preview.Put(kPagesAcross, CComVariant(*zoom->across));
    if (zoom->down)
        preview.Put(kPagesDown, CComVariant(*zoom->down));
}

void PrintPreviewDialog::OnToolBarEvent(DISPID event, VARIANT* arguments, UINT count)
{
    if (event == SpreadEvent::ButtonClicked) {
        // The spreadsheet reports a button cell pressed and then released: one click acts once, on the release.
        if (ArgumentLong(arguments, count, 2) == 0)
            OnToolBarClick(ArgumentLong(arguments, count, 0), ArgumentLong(arguments, count, 1));
        return;
    }
    if (event != SpreadEvent::TextTipFetch || count < 6)
        return;
    const std::wstring tip = ToolBarTip(ArgumentLong(arguments, count, 0), ArgumentLong(arguments, count, 1));
    // Arguments 4 and 5 are written through their pointers below, so their exact by-reference
    // types are checked first. With no tip, the event's values stay as they came.
    if (tip.empty() || arguments[4].vt != (VT_BSTR | VT_BYREF) || arguments[5].vt != (VT_BOOL | VT_BYREF))
        return;
    // The string already in the argument is replaced, so it is freed first to avoid a leak;
    // SysFreeString accepts null.
    SysFreeString(*arguments[4].pbstrVal);
    *arguments[4].pbstrVal = SysAllocString(tip.c_str());
    *arguments[5].pboolVal = VARIANT_TRUE;
}

std::wstring PrintPreviewDialog::ToolBarTip(LONG column, LONG row)
{
    return toolBar_ ? PreviewToolBar(toolBar_).Tip(column, row) : std::wstring();
}

void PrintPreviewDialog::OnToolBarClick(LONG column, LONG row)
{
    if (!toolBar_)
        return;
    PreviewToolBar toolBar(toolBar_);
    const LONG button = toolBar.ButtonAt(column, row);
    CComPtr<IDispatch> spreadsheet = Spreadsheet();
    if (!spreadsheet || button == 0)
        return;
    switch (button) {
    case C::Next: Next(*spreadsheet); break;
    case C::Previous: Previous(); break;
    case C::Zoom: DispatchCalls(preview_).Put(kZoomState, CComVariant(LONG(3))); break;
    case C::Print: Print(*spreadsheet); break;
    case C::Setup: Setup(*spreadsheet); break;
    case C::Close:
        // Cleared before the dialog ends, so a size change from here on no longer leads to Layout.
        shownFlag = false;
        EndDialog(IDOK);
        break;
    default: break;
    }
}

namespace {

// An empty value leaves that button as it is, while true or false switches it.
void ApplyStep(PreviewToolBar& toolBar, const PageStep& step)
{
    if (step.nextUsable)
        *step.nextUsable ? toolBar.MakeUsable(C::Next) : toolBar.MakeUnusable(C::Next);
    if (step.previousUsable)
        *step.previousUsable ? toolBar.MakeUsable(C::Previous) : toolBar.MakeUnusable(C::Previous);
}

} // namespace

void PrintPreviewDialog::Next(IDispatch& sheet)
{
    DispatchCalls preview(preview_);
    const PageStep step = StepNext(preview.GetLong(kCurrentPage, 1), DispatchCalls(&sheet).GetLong(kPageCount),
                                   preview.GetLong(kPagesInView, 1));
    // The counter is not written here; that is left to the preview's page event, which reaches
    // OnPageChanged.
    preview.Put(kCurrentPage, CComVariant(step.page));
    PreviewToolBar toolBar(toolBar_);
    ApplyStep(toolBar, step);
}

void PrintPreviewDialog::Previous()
{
    DispatchCalls preview(preview_);
    // The page count is not needed, because going back is bounded by page 1 alone.
    const PageStep step = StepPrevious(preview.GetLong(kCurrentPage, 1), preview.GetLong(kPagesInView, 1));
    preview.Put(kCurrentPage, CComVariant(step.page));
    PreviewToolBar toolBar(toolBar_);
    ApplyStep(toolBar, step);
}

void PrintPreviewDialog::Print(IDispatch& sheet)
{
    // The user picks the printer or a PDF file; the chart control then prints the sheet there.
    DispatchCalls calls(&sheet);
    printing::PrintDialogRequest request;
    request.owner = Window();
    // At least 1, so that the print range is valid even if the sheet reports no pages.
    request.maxPage = std::max<LONG>(1, calls.GetLong(kPageCount, 1));
    request.settings.toPage = request.maxPage;
    request.settings.orientation = calls.GetLong(kOrientation, 1) == 2 ? QPageLayout::Landscape : QPageLayout::Portrait;
    // The sheet prints on the page its own page setup gives: the dialog offers no other.
    request.offerPageSetup = false;
    const printing::PrintDialogAnswer answer = printing::ShowPrintDialog(request);
    if (!answer.accepted)
        return;
    // Exactly one of the two names is meant for this print: a file sends an empty printer name, a
    // printer an empty file name.
    calls.Put(kPrintFileName, CComVariant(answer.settings.printToFile ? answer.settings.fileName.c_str() : L""));
    calls.Put(kPrinterName, CComVariant(answer.settings.printToFile ? L"" : answer.settings.printerName.c_str()));
    // The chart can't be null here, as OnToolBarClick obtained the sheet through it.
    chart_->PrintSheet();
    // Both names are cleared again so that this print's target does not stay on the sheet.
    calls.Put(kPrintFileName, CComVariant(L""));
    calls.Put(kPrinterName, CComVariant(L""));
}

void PrintPreviewDialog::Setup(IDispatch& sheet)
{
    PageSetupDialog setup(
        &sheet, [this](int choice) { SetZoom(choice); }, editHeaderFooter_);
    setup.DoModal(Window());
    // Runs after Cancel as well, since the header and footer may already have been written by
    // then.
    DispatchCalls(preview_).Put(kSheetWindow, CComVariant(spreadWindow_));
    WriteCounter();
    PreviewToolBar toolBar(toolBar_);
    toolBar.Build();
    // Build has just unlocked every button, so Previous has to be locked again, as in ShowSteps.
    toolBar.MakeUnusable(C::Previous);
}

} // namespace rux::options
