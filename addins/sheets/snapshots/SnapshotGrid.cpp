/*
 * Ties the snapshot add-in to the host program. Connect gathers the host's interfaces, adds the
 * command and binds the sheets already in the document; OnDisconnection undoes this and also
 * cleans up after a Connect that failed half-way. AddSnapshotSheet makes a new tagged sheet, has
 * SnapshotFiller fill it and then activates it.
 */
#include "addins/sheets/snapshots/SnapshotGrid.h"

#include "addins/sheets/frame/SheetAttributes.h"
#include "addins/sheets/snapshots/SnapshotFiller.h"

namespace rux::sheets {

namespace {

// The frame keeps a reference to this object, so it has to outlive every SnapshotGrid.
const SheetListTexts kSnapshotTexts{kSnapshotsTag,       L"miAddSnapshot",      L"sAddSnapshotTip",
                                    L"miDeleteSnapshot", L"sDeleteSnapshotTip", L"sDeleteSnapshot"};

} // namespace

SnapshotGrid::SnapshotGrid() : frame_(kSnapshotTexts, *this) {}

SnapshotGrid::~SnapshotGrid() = default;

HRESULT SnapshotGrid::OnConnection(IDispatch* application, ext_ConnectMode, IDispatch*, SAFEARRAY**)
{
    // A failure takes back what the connection made.
    const HRESULT hr = Connect(application);
    if (FAILED(hr))
        OnDisconnection(ext_dm_HostShutdown, nullptr);
    return hr;
}

HRESULT SnapshotGrid::Connect(IDispatch* application)
{
    SheetAddinHost& host = frame_.host;
    if (HRESULT hr = host.Hold(application); FAILED(hr))
        return hr;
    if (HRESULT hr = host.document->get_TaskTree(&tree_); FAILED(hr))
        return hr;
    if (HRESULT hr = frame_.AddCommand(L"sSnapshotView", L"SnapshotView"); FAILED(hr))
        return hr;
    if (HRESULT hr = host.HoldSheets(); FAILED(hr))
        return hr;
    // The result is not checked, since the filler manages without fields and then writes no
    // captions.
    host.sheets->get_Fields(&fields_);
    // Binding happens at once because a document may be open already, before its events are
    // advised.
    frame_.BindOwnSheets();
    return frame_.AdviseDocument();
}

HRESULT SnapshotGrid::OnDisconnection(ext_DisconnectMode, SAFEARRAY**)
{
    frame_.currentSheetId = -1;
    frame_.UnbindOwnSheets();
    const HRESULT hr = frame_.host.RemoveCommand();
    frame_.ReleaseMenu();
    frame_.host.UnadviseDocument();
    fields_.Release();
    tree_.Release();
    // Forget comes last, as the steps above still use the host's command and events.
    frame_.host.Forget();
    return hr;
}

HRESULT SnapshotGrid::OnSelectSheet(LONG id)
{
    frame_.currentSheetId = id;
    return S_OK;
}

HRESULT SnapshotGrid::OnDeselectSheet()
{
    frame_.currentSheetId = -1;
    return S_OK;
}

HRESULT SnapshotGrid::AddSnapshotSheet()
{
    SheetAddinHost& host = frame_.host;
    if (!host.sheets || !tree_)
        return S_OK;
    const CComBSTR caption = host.Translate(L"sSnapshotCaption");
    const std::wstring captionText = caption.m_str != nullptr ? std::wstring(caption.m_str, caption.Length()) : L"";
    // With two own sheets present, the number passed is 3.
    const CComBSTR name(SnapshotSheetName(captionText, frame_.ownSheets.size() + 1, clock_()));
    CComPtr<IGrid> sheet;
    if (HRESULT hr = host.sheets->Add(name, &sheet); FAILED(hr) || !sheet)
        return FAILED(hr) ? hr : E_FAIL;
    // The tag is what BindOwnSheets looks for when the document is opened again.
    WriteSheetAttribute(sheet, kProgIdAttribute, kSnapshotsTag);
    frame_.AdviseSheet(sheet);
    frame_.ownSheets.push_back(sheet);
    sheet->put_SheetName(name);
    SnapshotFiller(host.document, tree_, fields_, sheet).Fill();
    sheet->put_SheetName(name);
    sheet->put_Active(VARIANT_TRUE);
    host.MarkModified();
    return S_OK;
}

} // namespace rux::sheets
