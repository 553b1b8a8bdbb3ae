#include "app/shell/addins/AddinCommand.h"

#include "platform/dispatch/ErrorInfo.h"
#include "platform/oleaut/text/Bstr.h"

namespace rux::shell {

namespace {

// Click through Invoke itself: the reason a failing add-in gives travels back in
// the exception information, and is left as the thread's error information.
HRESULT ClickKeepingReason(IDispatch* sink)
{
    DISPPARAMS none{};
    EXCEPINFO exception{};
    UINT argError = 0;
    const HRESULT hr =
        sink->Invoke(1, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_METHOD, &none, nullptr, &exception, &argError);
    if (hr != DISP_E_EXCEPTION)
        return hr;
    if (exception.pfnDeferredFillIn)
        exception.pfnDeferredFillIn(&exception);
    const HRESULT reported = exception.scode != 0 ? exception.scode : E_FAIL;
    // The dispatch layer may have left the add-in's own report, with its
    // interface, on the thread: that one stays.
    CComPtr<IErrorInfo> left;
    if (GetErrorInfo(0, &left) == S_OK && left)
        SetErrorInfo(0, left);
    else if (exception.bstrDescription != nullptr)
        ReportError(reported, exception.bstrSource != nullptr ? exception.bstrSource : L"", exception.bstrDescription);
    SysFreeString(exception.bstrSource);
    SysFreeString(exception.bstrDescription);
    SysFreeString(exception.bstrHelpFile);
    return reported;
}

} // namespace

AddinCommand::AddinCommand(LONG id, std::wstring name, PlaceChanged placeChanged, Described described)
    : id_(id), name_(std::move(name)), placeChanged_(std::move(placeChanged)), described_(std::move(described)),
      events_(AddConnectionPoint(uuidof<_ICommandEvents>()))
{
}

std::wstring AddinCommand::ToolTip() const
{
    return toolTip_ ? std::wstring(toolTip_) : std::wstring();
}

std::wstring AddinCommand::ImagePath() const
{
    return imagePath_ ? std::wstring(imagePath_) : std::wstring();
}

HRESULT AddinCommand::FireClick()
{
    return events_.ForEachSink<IDispatch>([](IDispatch* sink) { return ClickKeepingReason(sink); });
}

HRESULT AddinCommand::FireUpdateState(bool& enabled, bool& checked)
{
    VARIANT_BOOL enable = VARIANT_FALSE;
    VARIANT_BOOL check = VARIANT_FALSE;
    const HRESULT hr = events_.ForEachSink<IDispatch>(
        [&](IDispatch* sink) { return _ICommandEventsCall::UpdateState(sink, &enable, &check); });
    if (SUCCEEDED(hr)) {
        enabled = enable == VARIANT_TRUE;
        checked = check == VARIANT_TRUE;
    }
    return hr;
}

HRESULT AddinCommand::get_ID(LONG* id)
{
    if (id == nullptr)
        return E_POINTER;
    *id = id_;
    return S_OK;
}

HRESULT AddinCommand::get_ToolTip(BSTR* toolTip)
{
    if (toolTip == nullptr)
        return E_POINTER;
    return toolTip_.CopyTo(toolTip);
}

HRESULT AddinCommand::put_ToolTip(BSTR toolTip)
{
    toolTip_ = toolTip;
    if (described_)
        described_(*this);
    return S_OK;
}

HRESULT AddinCommand::get_GUIPlace(RuxGUIPlace* place)
{
    if (place == nullptr)
        return E_POINTER;
    *place = place_;
    return S_OK;
}

HRESULT AddinCommand::put_GUIPlace(RuxGUIPlace place)
{
    // Every place set puts the command there again; an earlier place keeps it.
    const RuxGUIPlace old = place_;
    place_ = place;
    if (placeChanged_ && place >= gpFileMenu && place <= gpImportExportMenu)
        placeChanged_(*this, old);
    return S_OK;
}

HRESULT AddinCommand::get_ImagePath(BSTR* path)
{
    if (path == nullptr)
        return E_POINTER;
    return imagePath_.CopyTo(path);
}

HRESULT AddinCommand::put_ImagePath(BSTR path)
{
    imagePath_ = path;
    if (described_)
        described_(*this);
    return S_OK;
}

} // namespace rux::shell
