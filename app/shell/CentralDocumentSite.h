/*
 * Lets code that knows only the DocumentSite interface work on the application object's document.
 * The site is a thin adapter: it holds one reference, given at construction, and each override
 * forwards through it. Copies of a site therefore all act on the same document.
 */
#pragma once
// The document site of the central object: every call goes to the central
// object the site was made for, which outlives the site.

#include "app/shell/host/DocumentSite.h"

namespace rux::shell {

// A forward declaration is enough for the reference, so users of this header do not pull in the
// application's own header.
class RuxGanttDisplayApplication;

class CentralDocumentSite final : public DocumentSite {
public:
    explicit CentralDocumentSite(RuxGanttDisplayApplication& central) : central_(central) {}

    IShellHost* Host() const override;
    IGanttChartControl* ChartControl() const override;
    HRESULT GetSpreadSheetControl(IDispatch** spreadsheet) override;
    IDocumentData& Document() override;
    const std::vector<CComPtr<IGanttAdapter>>& Adapters() const override;
    IGanttAdapter* CurrentAdapter() const override;
    long CurrentDocTypeIndex() const override;
    void SetCurrentAdapter(IGanttAdapter* adapter, long docTypeIndex) override;
    void ReportAdapterError() override;
    bool IsDocumentOpen() override;
    BOOL IsStandalone() override;
    HRESULT NotifyFileOpened(const std::wstring& name) override;
    void NotifyFileSave(const std::wstring& name) override;
    void NotifyFileClosed(const std::wstring& name) override;
    void DiscardAutoSaveCopy() override;
    bool AutoSaveIndicator() const override;
    void SetAutoSaveIndicator(bool on) override;
    AddinCommand* FindCommandById(LONG id) override;
    UINT TaskClipboardFormat() const override;
    bool PenMode() const override;
    void SetPenMode(bool on) override;
    int ShowMessage(const std::wstring& text, UINT type) override;
    void BeginCancellableLoad() override;
    bool EndCancellableLoad() override;
    void BeginDocumentRead() override;
    void EndDocumentRead() override;

private:
    // Neither owned nor counted as a COM reference. It can't be null or pointed elsewhere later,
    // and const methods can still call non-const ones through it.
    RuxGanttDisplayApplication& central_;
};

} // namespace rux::shell
