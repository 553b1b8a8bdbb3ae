/*
 * Listens to the rich-text control's events and passes them to a sink. Connect takes the control's
 * first connection point, remembers which event interface it names and registers this object
 * there; QueryInterface then answers for that interface as well. Fire translates event numbers
 * into sink calls, unpacking their arguments. The object is reference counted and deletes itself
 * on the last Release, and Disconnect ends the registration.
 */
#include "app/taskui/notes/RichTextEvents.h"

#include "app/taskui/notes/RichTextNoteEditor.h"

#include "platform/oleaut/text/Bstr.h"
#include "platform/oleaut/variant/ComVariant.h"

#include <string>

namespace rux::notes {

namespace {

constexpr DISPID kChanged = 3;
constexpr DISPID kChangedToo = 8;
constexpr DISPID kLinkClick = 1;
constexpr DISPID kClick = -600;
constexpr DISPID kDoubleClick = -601;
constexpr DISPID kKeyUp = -604;

// Positional argument `index` (0 = first) as text or number; empty or 0 when missing.
const VARIANT* Argument(const DISPPARAMS* params, UINT index)
{
    // Besides catching missing arguments, this test keeps the index subtraction below from
    // wrapping.
    if (!params || index >= params->cArgs)
        return nullptr;
    // COM stores arguments last first: with three of them, index 0 reads rgvarg[2] and index 2
    // reads rgvarg[0].
    const VARIANT* value = &params->rgvarg[params->cArgs - 1 - index];
    // An argument passed as a reference to another variant is unwrapped one level, so callers see
    // the value itself.
    return value->vt == (VT_BYREF | VT_VARIANT) ? value->pvarVal : value;
}

std::wstring TextArgument(const DISPPARAMS* params, UINT index)
{
    const VARIANT* value = Argument(params, index);
    CComVariant text;
    if (!value || FAILED(VariantChangeType(&text, value, 0, VT_BSTR)) || !text.bstrVal)
        return {};
    return std::wstring(text.bstrVal, SysStringLen(text.bstrVal));
}

int IntArgument(const DISPPARAMS* params, UINT index)
{
    const VARIANT* value = Argument(params, index);
    CComVariant number;
    if (!value || FAILED(VariantChangeType(&number, value, 0, VT_I4)))
        return 0;
    return number.lVal;
}

} // namespace

bool RichTextEvents::Connect(IUnknown* control)
{
    // Dropping an earlier connection first means one object is never registered at two points
    // through here.
    Disconnect();
    CComPtr<IConnectionPointContainer> container;
    CComPtr<IEnumConnectionPoints> points;
    if (!control ||
        FAILED(control->QueryInterface(IID_IConnectionPointContainer, reinterpret_cast<void**>(&container))) ||
        !container || FAILED(container->EnumConnectionPoints(&points)) || !points)
        return false;
    IConnectionPoint* point = nullptr;
    ULONG fetched = 0;
    if (points->Next(1, &point, &fetched) != S_OK || !point)
        return false;
    // Next returned a pointer that already carries a reference; Attach takes it over without
    // adding a second.
    point_.Attach(point);
    // The interface id must be stored before Advise, because a control may query the sink for that
    // interface during the call, and QueryInterface compares against point_ and eventIid_.
    if (FAILED(point_->GetConnectionInterface(&eventIid_)) ||
        FAILED(point_->Advise(static_cast<IDispatch*>(this), &cookie_))) {
        // Nothing was registered, so the point is let go here; otherwise a later Disconnect would
        // call Unadvise with a cookie that was never issued.
        point_.Release();
        return false;
    }
    return true;
}

void RichTextEvents::Disconnect()
{
    // Without a connection this does nothing. Unadvise may release the control's reference to this
    // object, so the caller needs one of its own to keep it alive through the lines below.
    if (point_)
        point_->Unadvise(cookie_);
    point_.Release();
    cookie_ = 0;
}

HRESULT RichTextEvents::Fire(DISPID id, DISPPARAMS* params)
{
    // With no sink, and for event numbers not listed below, the event is dropped and still
    // answered as a success.
    if (!sink_)
        return S_OK;
    switch (id) {
    case kChanged:
    case kChangedToo: sink_->OnTextChanged(); break;
    case kClick: sink_->OnTextClick(); break;
    case kDoubleClick: sink_->OnTextDblClick(); break;
    case kKeyUp: sink_->OnTextKeyUp(IntArgument(params, 0), IntArgument(params, 1)); break;
    case kLinkClick: sink_->OnHyperlinkClick(TextArgument(params, 0), TextArgument(params, 1)); break;
    default: break;
    }
    return S_OK;
}

HRESULT RichTextEvents::QueryInterface(REFIID riid, void** object)
{
    if (!object)
        return E_POINTER;
    if (riid == IID_IUnknown || riid == IID_IDispatch) {
        *object = static_cast<IDispatch*>(this);
        // COM requires a reference for each pointer handed out; the caller gives it back with
        // Release.
        AddRef();
        return S_OK;
    }
    // The control's event interface, which its connection point names.
    if (point_ && riid == eventIid_) {
        *object = static_cast<IDispatch*>(this);
        AddRef();
        return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
}

ULONG RichTextEvents::Release()
{
    // The count is copied first because the member no longer exists after delete this.
    const ULONG left = --references_;
    if (left == 0)
        delete this;
    return left;
}

HRESULT RichTextEvents::GetTypeInfoCount(UINT* count)
{
    if (!count)
        return E_POINTER;
    *count = 0;
    // A count of 0 tells callers that this object offers no type information.
    return S_OK;
}

} // namespace rux::notes
