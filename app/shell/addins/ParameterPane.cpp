/*
 * Holds what an add-in sets on its pane and passes the sheet's buttons on to the sinks connected
 * to the pane's event connection point. The setters change just the stored values and tell the
 * host page nothing, so a page already made keeps the caption it copied.
 */
#include "app/shell/addins/ParameterPane.h"

#include "platform/dialogs/PropertyPage.h"

namespace rux::shell {

ParameterPane::ParameterPane(LONG window, BSTR caption)
    : caption_(caption), window_(window), events_(AddConnectionPoint(uuidof<_IParameterPaneEvents>()))
{
}

std::wstring ParameterPane::Caption() const
{
    return caption_ ? std::wstring(caption_) : std::wstring();
}

HRESULT ParameterPane::FireClickedOK()
{
    return events_.ForEachSink<IDispatch>([](IDispatch* sink) { return _IParameterPaneEventsCall::ClickedOK(sink); });
}

HRESULT ParameterPane::FireClickedCancel()
{
    return events_.ForEachSink<IDispatch>(
        [](IDispatch* sink) { return _IParameterPaneEventsCall::ClickedCancel(sink); });
}

HRESULT ParameterPane::FireClickedApply(LONG index)
{
    return events_.ForEachSink<IDispatch>(
        [index](IDispatch* sink) { return _IParameterPaneEventsCall::ClickedApply(sink, index); });
}

HRESULT ParameterPane::get_Caption(BSTR* caption)
{
    if (caption == nullptr)
        return E_POINTER;
    return caption_.CopyTo(caption);
}

HRESULT ParameterPane::put_Caption(BSTR caption)
{
    // The copy is made first, so a failed allocation leaves the old caption in place. A null
    // caption is accepted and reads back through Caption() as empty text.
    CComBSTR copy(caption);
    if (caption && !copy)
        return E_OUTOFMEMORY;
    caption_ = std::move(copy);
    return S_OK;
}

HRESULT ParameterPane::get_hWnd(LONG* window)
{
    if (window == nullptr)
        return E_POINTER;
    *window = window_;
    return S_OK;
}

HRESULT ParameterPane::put_hWnd(LONG window)
{
    // Only the number is kept: the window moves into a page when a sheet shows it.
    window_ = window;
    return S_OK;
}

HRESULT ParameterPane::get_Index(LONG* index)
{
    if (index == nullptr)
        return E_POINTER;
    *index = index_;
    return S_OK;
}

HRESULT ParameterPane::StateModified()
{
    // The page sets this pointer in its constructor and clears it in its destructor, so between
    // sheets it is null and the call fails.
    if (!hostPage_)
        return E_FAIL;
    hostPage_->SetModified(true);
    return S_OK;
}

} // namespace rux::shell
