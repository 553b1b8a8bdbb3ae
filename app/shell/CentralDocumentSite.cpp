/*
 * Passes each request for the open document on to the central application object and returns its
 * answer unchanged. No method here keeps state, checks arguments or handles errors, so results,
 * null pointers and failures are the central object's own. Callers that hold a DocumentSite thus
 * share one state with callers that use the central object directly. Behaviour is to be changed in
 * the central object, not here.
 */
#include "app/shell/CentralDocumentSite.h"

#include "app/shell/RuxGanttDisplayApplication.h"

namespace rux::shell {

IShellHost* CentralDocumentSite::Host() const
{
    return central_.Host();
}

IGanttChartControl* CentralDocumentSite::ChartControl() const
{
    return central_.ChartControl();
}

HRESULT CentralDocumentSite::GetSpreadSheetControl(IDispatch** spreadsheet)
{
    return central_.GetSpreadSheetControl(spreadsheet);
}

// The central object is itself the document data, so the reference stays valid as long as that
// object, even after the site is gone.
IDocumentData& CentralDocumentSite::Document()
{
    return central_;
}

// A reference to the central object's own list, not a copy.
const std::vector<CComPtr<IGanttAdapter>>& CentralDocumentSite::Adapters() const
{
    return central_.Adapters();
}

IGanttAdapter* CentralDocumentSite::CurrentAdapter() const
{
    return central_.CurrentAdapter();
}

long CentralDocumentSite::CurrentDocTypeIndex() const
{
    return central_.CurrentDocTypeIndex();
}

// The adapter and its document type index travel in one call, so both change together.
void CentralDocumentSite::SetCurrentAdapter(IGanttAdapter* adapter, long docTypeIndex)
{
    central_.SetCurrentAdapter(adapter, docTypeIndex);
}

void CentralDocumentSite::ReportAdapterError()
{
    central_.ReportAdapterError();
}

bool CentralDocumentSite::IsDocumentOpen()
{
    return central_.IsDocumentOpen();
}

BOOL CentralDocumentSite::IsStandalone()
{
    return central_.IsStandalone();
}

HRESULT CentralDocumentSite::NotifyFileOpened(const std::wstring& name)
{
    return central_.NotifyFileOpened(name);
}

void CentralDocumentSite::NotifyFileSave(const std::wstring& name)
{
    central_.NotifyFileSave(name);
}

void CentralDocumentSite::NotifyFileClosed(const std::wstring& name)
{
    central_.NotifyFileClosed(name);
}

void CentralDocumentSite::DiscardAutoSaveCopy()
{
    central_.DiscardAutoSaveCopy();
}

bool CentralDocumentSite::AutoSaveIndicator() const
{
    return central_.AutoSaveIndicator();
}

void CentralDocumentSite::SetAutoSaveIndicator(bool on)
{
    central_.SetAutoSaveIndicator(on);
}

AddinCommand* CentralDocumentSite::FindCommandById(LONG id)
{
    return central_.FindCommandById(id);
}

UINT CentralDocumentSite::TaskClipboardFormat() const
{
    return central_.TaskClipboardFormat();
}

bool CentralDocumentSite::PenMode() const
{
    return central_.PenMode();
}

void CentralDocumentSite::SetPenMode(bool on)
{
    central_.SetPenMode(on);
}

int CentralDocumentSite::ShowMessage(const std::wstring& text, UINT type)
{
    return central_.ShowMessage(text, type);
}

// The site does not count or pair these calls; each caller has to match a begin with its end.
void CentralDocumentSite::BeginCancellableLoad()
{
    central_.BeginCancellableLoad();
}

bool CentralDocumentSite::EndCancellableLoad()
{
    return central_.EndCancellableLoad();
}

void CentralDocumentSite::BeginDocumentRead()
{
    central_.BeginDocumentRead();
}

void CentralDocumentSite::EndDocumentRead()
{
    central_.EndDocumentRead();
}

} // namespace rux::shell
