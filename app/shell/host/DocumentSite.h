#pragma once
// What the File, Edit, Task and View actions, the autosave service, the add-in
// menus and the main frame ask of the central object: the program around it,
// the chart control, the adapters, the document with its notifications, and
// the message box. The central object's site answers for it; they never see
// the central object itself.

#include "interfaces/RuxInterfaces/RuxInterfaces.h"
#include "platform/com/activation/ComPtr.h"

#include <string>
#include <vector>

struct IGanttChartControl;

namespace rux::shell {

class AddinCommand;
class IShellHost;

class DocumentSite {
public:
    virtual ~DocumentSite() = default;

    // The program around the central object; null while there is none.
    virtual IShellHost* Host() const = 0;
    // The chart control the central object follows; null while there is none.
    virtual IGanttChartControl* ChartControl() const = 0;
    // The chart control's spreadsheet; E_FAIL without a chart control.
    virtual HRESULT GetSpreadSheetControl(IDispatch** spreadsheet) = 0;
    // The document as automation clients see it.
    virtual IDocumentData& Document() = 0;

    virtual const std::vector<CComPtr<IGanttAdapter>>& Adapters() const = 0;
    virtual IGanttAdapter* CurrentAdapter() const = 0;
    virtual long CurrentDocTypeIndex() const = 0;
    virtual void SetCurrentAdapter(IGanttAdapter* adapter, long docTypeIndex) = 0;
    // The adapter's error text, or "sFaildOperation", in an error box.
    virtual void ReportAdapterError() = 0;
    // A current adapter whose DocIsOpened answers TRUE.
    virtual bool IsDocumentOpen() = 0;
    virtual BOOL IsStandalone() = 0;

    // Document notifications to the adapter, the add-ins and the document's clients.
    virtual HRESULT NotifyFileOpened(const std::wstring& name) = 0;
    virtual void NotifyFileSave(const std::wstring& name) = 0;
    virtual void NotifyFileClosed(const std::wstring& name) = 0;
    // Removes this instance's autosave copy: the document on disk is current again.
    virtual void DiscardAutoSaveCopy() = 0;
    // Set while an autosave copy is written; the main window shows it at once.
    virtual bool AutoSaveIndicator() const = 0;
    virtual void SetAutoSaveIndicator(bool on) = 0;

    // The command made for an add-in with that id; null when there is none.
    virtual AddinCommand* FindCommandById(LONG id) = 0;
    virtual UINT TaskClipboardFormat() const = 0;
    virtual bool PenMode() const = 0;
    virtual void SetPenMode(bool on) = 0;
    // A message box with the text as given, owned by the main window.
    virtual int ShowMessage(const std::wstring& text, UINT type) = 0;
    // Around the program's own read of a document, which the user may cancel
    // from the progress box; the end tells whether the user did.
    virtual void BeginCancellableLoad() = 0;
    virtual bool EndCancellableLoad() = 0;
    // Around an adapter's read of a whole document: the tasks it adds are the
    // document's, not new ones whose names the user writes by hand.
    virtual void BeginDocumentRead() = 0;
    virtual void EndDocumentRead() = 0;
};

} // namespace rux::shell
