// Stand-ins for adapter members whose work lands in its own file: each answers
// E_NOTIMPL. They are weak and sit in a library linked after the adapter's, so
// a real definition always wins; the file goes once every member has one.

#include "adapters/mm6/AdapterParts.h"

#define RUX_PENDING __attribute__((weak))

namespace rux::mm6adapter {

RUX_PENDING HRESULT SaveAttributes(AdapterState&)
{
    return E_NOTIMPL;
}
RUX_PENDING HRESULT DocumentViewUpdate(AdapterState&)
{
    return E_NOTIMPL;
}
RUX_PENDING HRESULT RestoreAttributes(AdapterState&)
{
    return E_NOTIMPL;
}
RUX_PENDING HRESULT TaskMove(AdapterState&, LONG)
{
    return E_NOTIMPL;
}
RUX_PENDING HRESULT TaskDependencyLink(AdapterState&, LONG, LONG, RuxDependencyType)
{
    return E_NOTIMPL;
}
RUX_PENDING HRESULT TaskDependencyUnlink(AdapterState&, LONG, LONG)
{
    return E_NOTIMPL;
}
RUX_PENDING HRESULT TaskDependencyUpdate(AdapterState&, LONG, LONG)
{
    return E_NOTIMPL;
}
RUX_PENDING HRESULT FileNew(AdapterState&, LONG)
{
    return E_NOTIMPL;
}
RUX_PENDING HRESULT FileOpen(AdapterState&, LONG, BSTR)
{
    return E_NOTIMPL;
}
RUX_PENDING HRESULT Refresh(AdapterState&)
{
    return E_NOTIMPL;
}
RUX_PENDING HRESULT UpdateDocumentDataThread(AdapterState&)
{
    return E_NOTIMPL;
}
RUX_PENDING HRESULT FilePropertiesUpdate(AdapterState&)
{
    return E_NOTIMPL;
}
RUX_PENDING HRESULT TaskNew(AdapterState&, LONG)
{
    return E_NOTIMPL;
}
RUX_PENDING HRESULT TaskDelete(AdapterState&, LONG)
{
    return E_NOTIMPL;
}
RUX_PENDING HRESULT TaskUpdate(AdapterState&, LONG, RuxTaskProperty)
{
    return E_NOTIMPL;
}
RUX_PENDING HRESULT TaskResourceNew(AdapterState&, LONG, LONG)
{
    return E_NOTIMPL;
}
RUX_PENDING HRESULT TaskResourceDelete(AdapterState&, LONG, LONG)
{
    return E_NOTIMPL;
}
RUX_PENDING HRESULT TaskResourceUpdate(AdapterState&, LONG, LONG)
{
    return E_NOTIMPL;
}
RUX_PENDING HRESULT ResourceNew(AdapterState&, LONG)
{
    return E_NOTIMPL;
}
RUX_PENDING HRESULT ResourceDelete(AdapterState&, LONG)
{
    return E_NOTIMPL;
}
RUX_PENDING HRESULT ResourceUpdate(AdapterState&, LONG, RuxResourceProperty)
{
    return E_NOTIMPL;
}
RUX_PENDING HRESULT DocObjectEvent(AdapterState&, LONG, short, IDispatch*, VARIANT*)
{
    return S_OK;
}
RUX_PENDING HRESULT DocumentEvent(AdapterState&, LONG, short, IDispatch*, VARIANT*)
{
    return S_OK;
}

} // namespace rux::mm6adapter
