#include "app/shell/opening/KeptDocument.h"

#include "app/shell/opening/DocumentClearing.h"

#include "app/shell/host/AdapterErrorText.h"
#include "app/shell/opening/DocTypeLookup.h"

#include "common/files/WidePath.h"
#include "common/settings/Translator.h"
#include "interfaces/RuxGanttChart/RuxGanttChartLib.h"
#include "platform/dispatch/ErrorInfo.h"
#include "platform/oleaut/text/ComBstr.h"

#include <cstdlib>
#include <string>

using rux::common::WideFromPath;

namespace rux::shell {

namespace {

// The adapter read the document but could not restore an attachment: the copy still counts as read.
constexpr HRESULT kAttachmentNotRestored = static_cast<HRESULT>(0x80000301);

// A new folder only this user can enter; empty when none could be made.
std::filesystem::path PrivateFolder()
{
    std::error_code error;
    std::string pattern = (std::filesystem::temp_directory_path(error) / "rux-kept-XXXXXX").string();
    if (error || ::mkdtemp(pattern.data()) == nullptr)
        return {};
    return pattern;
}

// What the user is told when the document could not be set aside, with the cause when there is one.
std::wstring CopyFailureText(const std::wstring& cause)
{
    const std::wstring text = rux::common::Translator::Translate(L"sCannotSetAside");
    return cause.empty() ? text : text + L"\n\n" + cause;
}

} // namespace

KeptDocument::KeptDocument(DocumentSite& site) : site_(site)
{
    IGanttAdapter* current = site.CurrentAdapter();
    if (!current || !site.IsDocumentOpen())
        return;
    current->get_FileIsNew(&isNew_);
    current->get_IsModified(&isModified_);
    if (isNew_ != VARIANT_FALSE && isModified_ == VARIANT_FALSE)
        return;
    adapter_ = FindAdapterOf(site.Adapters(), L"rux2", copyType_);
    if (adapter_ != current) {
        adapter_.Release();
        return;
    }
    docType_ = site.CurrentDocTypeIndex();
    current->get_FileName(&fileName_);
    folder_ = PrivateFolder();
    if (folder_.empty()) {
        failure_ = CopyFailureText({});
        return;
    }
    const std::filesystem::path file = folder_ / "kept.rux3";
    if (adapter_->FileExport(copyType_, CComBSTR(WideFromPath(file).c_str()), VARIANT_FALSE) == S_OK) {
        file_ = file;
    } else {
        failure_ = CopyFailureText(TakeAdapterErrorText());
    }
    SetErrorInfo(0, nullptr);
}

KeptDocument::~KeptDocument()
{
    if (folder_.empty())
        return;
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
}

bool KeptDocument::Restore()
{
    if (!HasCopy())
        return false;
    ClearForReading(site_);
    IGanttChartControl* chart = site_.ChartControl();
    if (chart)
        chart->SetRedrawTree(VARIANT_FALSE);
    const HRESULT hr = adapter_->FileOpen(copyType_, CComBSTR(WideFromPath(file_).c_str()));
    if (chart)
        chart->SetRedrawTree(VARIANT_TRUE);
    // What the copy's reading might say is not the user's concern.
    SetErrorInfo(0, nullptr);
    if (FAILED(hr) && hr != kAttachmentNotRestored)
        return false;
    adapter_->put_FileName(fileName_);
    adapter_->put_FileIsNew(isNew_);
    adapter_->put_IsModified(isModified_);
    site_.SetCurrentAdapter(adapter_, docType_);
    if (chart) {
        chart->put_PanesEnabled(VARIANT_TRUE);
        chart->InitGridPages();
    }
    return true;
}

} // namespace rux::shell
