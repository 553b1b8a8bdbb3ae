/*
 * Implements an automation control that previews a sheet's printed pages. Calls arrive by name or
 * dispatch id: GetIDsOfNames looks the name up in a table, and Invoke wraps the arguments in a
 * SpreadCall and hands them to Member, which reads or changes settings_. A setting that is
 * accepted ends in Changed, which repaints the preview window if one exists. The sheet is held as
 * a window handle and looked up again on each use, and the preview window is made only when a
 * caller asks for it with a parent and a rectangle.
 */
#include "platform/spread/view/SpreadPreview.h"

#include "platform/spread/control/SpreadCall.h"
#include "platform/spread/control/SpreadControl.h"
#include "platform/spread/control/SpreadMemberSupport.h"
#include "platform/spread/view/PreviewWindow.h"
#include "platform/spread/view/PrintLayout.h"
#include "platform/spread/view/SpreadView.h"

#include "platform/dispatch/ErrorInfo.h"

#include <cwchar>

namespace rux::spread {

namespace {

// The preview's members by dispatch id. 601 is our number, as for the sheet window.
constexpr DISPID kSheetWindow = 6;
constexpr DISPID kZoomPercent = 11;
constexpr DISPID kZoomMode = 12;
constexpr DISPID kPagesAcross = 17;
constexpr DISPID kPagesDown = 18;
constexpr DISPID kZoomState = 21;
constexpr DISPID kCurrentPage = 22;
constexpr DISPID kPagesInView = 23;
constexpr DISPID kWindowHandle = -515;
constexpr DISPID kCreatePreviewWindow = 601;
constexpr DISPID kPageChanged = 1; // event (page)

// Zoom state 3 switches between the whole page and the actual size.
constexpr LONG kToggleZoom = 3;

struct PreviewMember {
    DISPID id;
    const wchar_t* name;
};
// GetIDsOfNames searches this table, while Member switches on the ids themselves, so a new member
// needs an entry in both places.
constexpr PreviewMember kPreviewMembers[] = {
    {kSheetWindow, L"hWndSpread"},  {kZoomPercent, L"ZoomPercent"},
    {kZoomMode, L"ZoomMode"},       {kPagesAcross, L"PagesAcross"},
    {kPagesDown, L"PagesDown"},     {kZoomState, L"ZoomState"},
    {kCurrentPage, L"PageCurrent"}, {kPagesInView, L"PagesPerScreen"},
    {kWindowHandle, L"hWnd"},       {kCreatePreviewWindow, L"CreatePreviewWindow"},
};

// Records the error text for the caller and gives back a result, so a setter can refuse a value in
// one return statement.
HRESULT PreviewError(HRESULT result, const wchar_t* description)
{
    return ReportError(result, L"Sheet preview", description, ISpreadPreview::iid);
}

} // namespace

SpreadPreview::SpreadPreview() : events_(AddConnectionPoint(ISpreadPreviewEvents::iid)) {}

// Defined here because the header only declares PreviewWindow, and unique_ptr needs the complete
// type to delete it.
SpreadPreview::~SpreadPreview() = default;

HRESULT SpreadPreview::GetTypeInfoCount(UINT* count)
{
    if (count == nullptr)
        return E_POINTER;
    *count = 0;
    return S_OK;
}

HRESULT SpreadPreview::GetTypeInfo(UINT, LCID, ITypeInfo** info)
{
    if (info != nullptr)
        *info = nullptr;
    return E_NOTIMPL;
}

// Resolves a member name without regard to case. Argument names are not supported: with two names
// the first id may be filled in, but the call still answers DISP_E_UNKNOWNNAME.
HRESULT SpreadPreview::GetIDsOfNames(REFIID, LPOLESTR* names, UINT nameCount, LCID, DISPID* dispIds)
{
    if (names == nullptr || dispIds == nullptr || nameCount == 0)
        return E_POINTER;
    for (UINT i = 0; i < nameCount; ++i)
        dispIds[i] = DISPID_UNKNOWN;
    for (const PreviewMember& member : kPreviewMembers)
        if (names[0] != nullptr && wcscasecmp(names[0], member.name) == 0)
            dispIds[0] = member.id;
    return dispIds[0] != DISPID_UNKNOWN && nameCount == 1 ? S_OK : DISP_E_UNKNOWNNAME;
}

HRESULT SpreadPreview::Invoke(DISPID dispId, REFIID, LCID, WORD flags, DISPPARAMS* params, VARIANT* result,
                              EXCEPINFO* exception, UINT* argError)
{
    if (result != nullptr)
        VariantInit(result);
    // Holds a reference for the length of the call, since an event sink that runs inside it may
    // release the caller's last one.
    CComPtr<ISpreadPreview> self(this);
    SpreadCall call(flags, params, result, argError);
    return SpreadCall::Finish(Member(dispId, call), exception);
}

HRESULT SpreadPreview::Member(DISPID dispId, SpreadCall& call)
{
    // Builds a property over one settings field. The range is checked before the store, so a
    // refused value leaves the old one in place and causes no repaint.
    auto ranged = [&](LONG* target, LONG low, LONG high, const wchar_t* error) {
        return LongProperty(
            call, [&] { return *target; },
            [&](LONG value) -> HRESULT {
                if (value < low || value > high)
                    return PreviewError(E_INVALIDARG, error);
                *target = value;
                Changed();
                return S_OK;
            });
    };
    switch (dispId) {
    case kSheetWindow:
        return LongProperty(
            call, [&] { return HandleToLong(sheetWindow_); },
            [&](LONG value) -> HRESULT {
                HWND window = HandleFromLong<HWND>(value);
                // Zero detaches the preview from its sheet; other values must belong to a window
                // whose control can be found.
                if (value != 0 && SpreadView::ControlOfWindow(window) == nullptr)
                    return PreviewError(E_INVALIDARG, L"The window is not a sheet window");
                sheetWindow_ = window;
                // The old page number belonged to the previous sheet, so the new one starts from
                // its first page.
                settings_.currentPage = 1;
                Changed();
                return S_OK;
            });
    case kZoomPercent: return ranged(&settings_.percent, 10, 400, L"The zoom lies between 10 and 400 per cent");
    case kZoomMode: return ranged(&settings_.zoomMode, 0, 5, L"The zoom mode lies between 0 and 5");
    case kPagesAcross: return ranged(&settings_.pagesAcross, 1, 10, L"Pages across lie between 1 and 10");
    case kPagesDown: return ranged(&settings_.pagesDown, 1, 10, L"Pages down lie between 1 and 10");
    case kZoomState:
        return LongProperty(
            call, [&] { return settings_.zoomState; }, [&](LONG value) { return SetZoomState(value); });
    case kCurrentPage:
        return LongProperty(
            call, [&] { return settings_.currentPage; },
            [&](LONG value) {
                // Unlike the ranged settings, a page out of range is not refused but moved to the
                // nearest page.
                SetCurrentPage(value);
                return S_OK;
            });
    case kPagesInView:
        return LongProperty(
            call, [&] { return static_cast<LONG>(PagesInView()); },
            [&](LONG) { return PreviewError(E_INVALIDARG, L"The pages in view follow the zoom"); });
    case kWindowHandle: {
        HRESULT hr = call.Check(0, 0);
        if (SUCCEEDED(hr))
            call.ReturnLong(window_ != nullptr ? HandleToLong(window_->Handle()) : 0);
        return hr;
    }
    case kCreatePreviewWindow: return ShowIn(call);
    default: return DISP_E_MEMBERNOTFOUND;
    }
}

// Stores the state, and for the toggle also changes mode and percentage. From 200 per cent it goes
// to 100 per cent, from there to the whole page, and from the whole page back to 100 per cent.
HRESULT SpreadPreview::SetZoomState(LONG state)
{
    settings_.zoomState = state;
    if (state == kToggleZoom) {
        bool actualSize = settings_.zoomMode == PreviewZoom::Percent && settings_.percent == 100;
        settings_.zoomMode = actualSize ? PreviewZoom::WholePage : PreviewZoom::Percent;
        settings_.percent = 100;
    }
    Changed();
    return S_OK;
}

HRESULT SpreadPreview::ShowIn(SpreadCall& call)
{
    LONG values[5] = {};
    HRESULT hr = ReadLongs(call, 5, values);
    if (FAILED(hr))
        return hr;
    HWND parent = HandleFromLong<HWND>(values[0]);
    if (!IsWindow(parent))
        return PreviewError(E_INVALIDARG, L"The parent window does not exist");
    if (window_ == nullptr)
        window_ = std::make_unique<PreviewWindow>(*this);
    // The caller passes parent, left, top, width and height, while RECT wants edges: left 10 and
    // width 300 give a right edge of 310.
    HWND window = window_->ShowIn(parent, RECT{values[1], values[2], values[1] + values[3], values[2] + values[4]});
    if (window == nullptr)
        return PreviewError(E_FAIL, L"The preview window cannot be made");
    call.ReturnLong(HandleToLong(window));
    return S_OK;
}

// Looked up anew each time, because the sheet window can be destroyed while its handle is still
// kept here.
SpreadControl* SpreadPreview::Sheet() const
{
    return sheetWindow_ != nullptr ? SpreadView::ControlOfWindow(sheetWindow_) : nullptr;
}

int SpreadPreview::PageCount() const
{
    // The layout is built afresh on every call, so the count follows changes to the sheet, at the
    // cost of a new layout each time.
    SpreadControl* control = Sheet();
    return control != nullptr ? PrintLayout(control->WorkingSheet()).PageCount() : 0;
}

int SpreadPreview::PagesInView() const
{
    return settings_.zoomMode == PreviewZoom::MultiplePages ? settings_.pagesAcross * settings_.pagesDown : 1;
}

void SpreadPreview::SetCurrentPage(LONG page)
{
    // With 4 pages, 9 becomes 4 and 0 becomes 1. Without a sheet the count is 0, and the inner max
    // keeps the upper bound at 1 so that clamp gets a valid range.
    LONG clamped = std::clamp<LONG>(page, 1, std::max(1, PageCount()));
    if (clamped == settings_.currentPage)
        return;
    settings_.currentPage = clamped;
    // The page is stored and the repaint asked for before the event, so a sink that reads the
    // current page sees the new one.
    Changed();
    CComVariant argument(clamped);
    DISPPARAMS params{&argument, nullptr, 1, 0};
    events_.FireDispatch(kPageChanged, &params);
}

void SpreadPreview::Changed()
{
    if (window_ != nullptr)
        window_->Repaint();
}

} // namespace rux::spread
