/*
 * Keeps two process-wide values behind plain accessors, works out the version text and the program
 * folder anew on each call, and connects event sinks through COM connection points. AdviseSink and
 * UnadviseSink form a pair tied together by the cookie.
 */
#include "app/shell/host/ProcessState.h"

#include "app/shell/host/FileVersionInfo.h"

#include "common/files/WidePath.h"
#include "platform/com/activation/ClassRegistration.h"
#include "platform/com/activation/ComPtr.h"
#include "platform/com/connections/ConnectionPointInterfaces.h"

using rux::common::PathFromWide;

namespace rux::shell {

namespace {

bool g_penMode = false;
// Borrowed, not owned: it has to be set back to null before the site is destroyed.
DocumentSite* g_documentSite = nullptr;

} // namespace

bool PenModeFlag()
{
    return g_penMode;
}

void SetPenModeFlag(bool on)
{
    g_penMode = on;
}

DocumentSite* CurrentDocumentSite()
{
    return g_documentSite;
}

void SetCurrentDocumentSite(DocumentSite* site)
{
    g_documentSite = site;
}

std::wstring ProgramVersionText()
{
    const FileVersionInfo info;
    std::wstring text = info.ProductVersion;
    if (!info.SpecialBuild.empty())
        text += L" " + info.SpecialBuild;
    return text;
}

std::filesystem::path ProgramFolder()
{
    return PathFromWide(ProgramPath()).parent_path();
}

HRESULT AdviseSink(IUnknown* source, IUnknown* sink, REFIID riid, DWORD* cookie)
{
    CComQIPtr<IConnectionPointContainer> container(source);
    if (!container)
        return E_NOINTERFACE;
    CComPtr<IConnectionPoint> point;
    HRESULT hr = container->FindConnectionPoint(riid, &point);
    if (FAILED(hr))
        return hr;
    // The caller must keep the cookie, since UnadviseSink needs it to end this connection.
    return point->Advise(sink, cookie);
}

// The source and riid must be those given to AdviseSink, because a cookie means something only to
// the connection point that issued it.
HRESULT UnadviseSink(IUnknown* source, REFIID riid, DWORD cookie)
{
    CComQIPtr<IConnectionPointContainer> container(source);
    if (!container)
        return E_NOINTERFACE;
    CComPtr<IConnectionPoint> point;
    HRESULT hr = container->FindConnectionPoint(riid, &point);
    if (FAILED(hr))
        return hr;
    return point->Unadvise(cookie);
}

} // namespace rux::shell
