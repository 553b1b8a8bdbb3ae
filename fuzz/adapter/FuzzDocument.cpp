/*
 * Gives a reader a document to fill without a chart control: a COM object over one task tree and
 * one resource list, and a setting that feeds it files from a scratch folder. FuzzSetting makes
 * the folders, points the environment at them and then creates the document, which publishes its
 * tree and default calendar through ModelContext. OpenBytes writes an input to disk and opens it
 * into that document. Clear has to run before the next input, as the model, the undo manager and
 * the attachments folder live on between inputs.
 */
#include "fuzz/adapter/FuzzDocument.h"

#include "adapters/xml/DocumentFile.h"
#include "chart/model/calendars/RuxCalendars.h"
#include "chart/model/core/ModelContext.h"
#include "chart/model/undo/RuxUndoManager.h"
#include "common/files/WidePath.h"
#include "platform/oleaut/text/Bstr.h"
#include "platform/oleaut/text/ComBstr.h"

#include <cstdlib>
#include <fstream>
#include <vector>

#include <unistd.h>

using rux::common::WideFromPath;
using rux::model::ModelContext;
using rux::model::RuxCalendars;
using rux::model::RuxResources;
using rux::model::RuxTaskTree;
using rux::model::RuxUndoManager;

namespace {

class FuzzProperties : public ComObject<DispatchImpl<IDocumentProperties>> {
public:
    HRESULT get_Name(BSTR* name) override { return Copy(name_, name); }
    // The comma expression assigns first and then yields S_OK as the return value.
    HRESULT put_Name(BSTR name) override { return name_ = name, S_OK; }
    HRESULT get_Description(BSTR* text) override { return Copy(description_, text); }
    HRESULT put_Description(BSTR text) override { return description_ = text, S_OK; }

private:
    static HRESULT Copy(const CComBSTR& text, BSTR* out)
    {
        if (out == nullptr)
            return E_POINTER;
        *out = text.Copy();
        return S_OK;
    }
    CComBSTR name_, description_;
};

} // namespace

// A signature with several parameters still counts as one macro argument, because its commas stand
// inside its own parentheses. The body writes to no out parameter, so a caller has to look at the
// result before using one.
#define FUZZ_NOT_HOSTED(signature) \
    HRESULT signature override     \
    {                              \
        return E_NOTIMPL;          \
    }

class FuzzDocument : public ComObject<DispatchImpl<IDocumentData>> {
public:
    FuzzDocument() : tree_(static_cast<IUnknown*>(static_cast<IDocumentData*>(this))), resources_(this)
    {
        // resources_ is declared after tree_ and so is not yet constructed when tree_ is; the two
        // can be joined only here in the body.
        tree_.SetResources(&resources_);
        ModelContext::PublishTaskTree(&tree_);
        properties_ = MakeComObject<FuzzProperties>();
        // The standard calendar as the default, as a chart control sets one: without it every
        // date computed would make a calendar of its own.
        calendars_ = MakeComObject<RuxCalendars>();
        // If the calendar cannot be made or added, no default is set, and the destructor's test of
        // defaultCalendar_ skips the withdrawal.
        if (calendars_ && SUCCEEDED(calendars_->Add(nullptr, &defaultCalendar_)))
            ModelContext::SetDefaultCalendar(defaultCalendar_);
    }
    // The body runs before the members are destroyed, so tree_ and resources_ still exist while
    // the undo records are dropped and the tree is withdrawn. The default calendar is reset only
    // if it is still the one set here; one that was set later stays.
    ~FuzzDocument() override
    {
        RuxUndoManager::Instance().Clear();
        ModelContext::WithdrawTaskTree(&tree_);
        if (defaultCalendar_ && ModelContext::DefaultCalendar().p == defaultCalendar_.p)
            ModelContext::SetDefaultCalendar(nullptr);
    }

    HRESULT get_TaskTree(ITaskTree** tree) override
    {
        return static_cast<ITaskTree*>(&tree_)->QueryInterface(ITaskTree::iid, reinterpret_cast<void**>(tree));
    }
    HRESULT get_Resources(IResources** resources) override
    {
        return static_cast<IResources*>(&resources_)
            ->QueryInterface(IResources::iid, reinterpret_cast<void**>(resources));
    }
    HRESULT get_Properties(IDocumentProperties** properties) override
    {
        // The temporary CComPtr turns the class pointer into the interface, and CopyTo adds the
        // reference the caller has to release.
        return CComPtr<IDocumentProperties>(properties_).CopyTo(properties);
    }
    HRESULT DeleteContents(VARIANT_BOOL) override
    {
        tree_.Reset();
        resources_.DeleteAll();
        // Cleared last, so that nothing recorded while the tree and the resources were emptied
        // stays behind.
        RuxUndoManager::Instance().Clear();
        return S_OK;
    }
    HRESULT get_ResourcesPoolPath(BSTR* path) override
    {
        if (path == nullptr)
            return E_POINTER;
        *path = poolPath_.Copy();
        return S_OK;
    }
    HRESULT put_ResourcesPoolPath(BSTR path) override { return poolPath_ = path, S_OK; }
    // Reports success without opening the path, so a pool named by an input never leads to another
    // file being read here.
    HRESULT LoadResourcesPool(BSTR) override { return S_OK; }
    HRESULT get_DocumentVersion(BSTR* version) override
    {
        if (version == nullptr)
            return E_POINTER;
        *version = version_.Copy();
        return S_OK;
    }
    HRESULT put_DocumentVersion(BSTR version) override { return version_ = version, S_OK; }
    HRESULT SetGuid(BSTR guid) override { return tree_.put_GUID(guid); }
    HRESULT AdjustTimeRange() override { return S_OK; }
    // Answers success with a null BSTR, which by convention is an empty string, whatever the
    // index.
    HRESULT get_PointerToCellVector(LONG, BSTR* vector) override
    {
        if (vector == nullptr)
            return E_POINTER;
        *vector = nullptr;
        return S_OK;
    }
    HRESULT put_PointerToCellVector(LONG, BSTR) override { return S_OK; }

    FUZZ_NOT_HOSTED(get_IsModified(VARIANT_BOOL*))
    FUZZ_NOT_HOSTED(put_IsModified(VARIANT_BOOL))
    FUZZ_NOT_HOSTED(GetCustomNamesMap(ICustomNamesMap**))
    FUZZ_NOT_HOSTED(TranslateString(BSTR, BSTR*))
    FUZZ_NOT_HOSTED(RefreshTasks())
    FUZZ_NOT_HOSTED(InitGridPages())
    FUZZ_NOT_HOSTED(ProgressNextTask())
    FUZZ_NOT_HOSTED(ShowProgress(LONG))
    FUZZ_NOT_HOSTED(HideProgress())
    FUZZ_NOT_HOSTED(ResetTimeRange())
    FUZZ_NOT_HOSTED(get_CurrentViewSettings(BSTR*))
    FUZZ_NOT_HOSTED(put_CurrentViewSettings(BSTR))
    FUZZ_NOT_HOSTED(SaveDocumentState())
    FUZZ_NOT_HOSTED(DocumentLoaded())
    FUZZ_NOT_HOSTED(GetCurrentGanttBitmap(LONG*))
    FUZZ_NOT_HOSTED(ShowSubHelp(BSTR, BSTR))
    FUZZ_NOT_HOSTED(ShowTabletHelp(VARIANT_BOOL))
    FUZZ_NOT_HOSTED(SetRedraw(VARIANT_BOOL))
    FUZZ_NOT_HOSTED(BeginTransaction(BSTR))
    FUZZ_NOT_HOSTED(EndTransaction())
    FUZZ_NOT_HOSTED(get_Grids(IGrids**))
    FUZZ_NOT_HOSTED(Open(BSTR))
    FUZZ_NOT_HOSTED(OpenAsNew(BSTR, BSTR))
    FUZZ_NOT_HOSTED(Save())
    FUZZ_NOT_HOSTED(SaveAs(BSTR))
    FUZZ_NOT_HOSTED(Close())
    FUZZ_NOT_HOSTED(get_UndoRedoInProgress(VARIANT_BOOL*))
    FUZZ_NOT_HOSTED(get_Calendars(ICalendars**))
    FUZZ_NOT_HOSTED(get_DefaultCalendar(ICalendar**))
    FUZZ_NOT_HOSTED(put_DefaultCalendar(ICalendar*))
    FUZZ_NOT_HOSTED(get_ParametersMap(IParametersMap**))
    FUZZ_NOT_HOSTED(UnlinkResourcesPool())
    FUZZ_NOT_HOSTED(get_DefaultCurrencySymbol(BSTR*))
    FUZZ_NOT_HOSTED(get_DefaultDateFormat(LONG*))
    FUZZ_NOT_HOSTED(get_Sortable(VARIANT_BOOL*))
    FUZZ_NOT_HOSTED(GetGroupTaskFont(BSTR*, LONG*, VARIANT_BOOL*, VARIANT_BOOL*, VARIANT_BOOL*, OLE_COLOR*, OLE_COLOR*))
    FUZZ_NOT_HOSTED(GetNonGroupTaskFont(BSTR*, LONG*, VARIANT_BOOL*, VARIANT_BOOL*, VARIANT_BOOL*, OLE_COLOR*,
                                        OLE_COLOR*))
    FUZZ_NOT_HOSTED(get_IsInkMode(VARIANT_BOOL*))

private:
    RuxTaskTree tree_;
    RuxResources resources_;
    CComPtr<FuzzProperties> properties_;
    CComPtr<RuxCalendars> calendars_;
    CComPtr<ICalendar> defaultCalendar_;
    CComBSTR poolPath_, version_;
};

namespace {

// Every input is written to a file and its attachments restored beside it: in
// memory where the system has a folder for that, as a disk's flushes and
// discards cost far more than the parse. TMPDIR still decides when it is set.
std::filesystem::path ScratchRoot()
{
    std::error_code error;
    // The overload with an error code returns false instead of throwing where the folder does not
    // exist.
    if (std::getenv("TMPDIR") == nullptr && std::filesystem::is_directory("/dev/shm", error))
        return "/dev/shm";
    return std::filesystem::temp_directory_path();
}

} // namespace

FuzzSetting::FuzzSetting()
{
    // The process id keeps fuzzers running side by side apart: process 4242 gets
    // rux-fuzz-adapter-4242.
    folder = ScratchRoot() / ("rux-fuzz-adapter-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder / "registry");
    std::filesystem::create_directories(folder / "data");
    // Both variables are set before the document is made, so lookups from then on lead into the
    // scratch folder; the 1 replaces a value already in the environment.
    setenv("RUX_REGISTRY_DIR", (folder / "registry").c_str(), 1);
    setenv("XDG_DATA_HOME", (folder / "data").c_str(), 1);
    document = MakeComObject<FuzzDocument>();
}

FuzzSetting::~FuzzSetting()
{
    std::error_code ignored;
    // An exception leaving a destructor would end the process, so a failed removal is ignored.
    std::filesystem::remove_all(folder, ignored);
}

HRESULT FuzzSetting::OpenBytes(std::span<const std::uint8_t> bytes, const char* fileName)
{
    const std::filesystem::path file = folder / fileName;
    // The temporary stream is closed at the end of this statement, so the bytes are in the file
    // before it is opened below. Truncating matters as the name is reused: 10 bytes written after
    // 100 must not keep the older 90.
    std::ofstream(file, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    return rux::xmladapter::OpenDocumentFile(document, attachments, WideFromPath(file)).result;
}

void FuzzSetting::Clear()
{
    document->DeleteContents(VARIANT_FALSE);
    // Only what an input restored goes; the folder itself stays for the next one.
    std::error_code ignored;
    // The paths are collected first because removing entries during the iteration leaves it
    // unspecified whether the iterator still meets them.
    std::vector<std::filesystem::path> restored;
    for (const auto& entry : std::filesystem::directory_iterator(attachments.Folder(), ignored))
        restored.push_back(entry.path());
    for (const std::filesystem::path& path : restored)
        std::filesystem::remove_all(path, ignored);
}

// The pointer is borrowed: no reference is added, and the setting has to outlive its use. It is
// defined here because the conversion to the interface needs the complete FuzzDocument, which the
// header only declares.
IDocumentData* FuzzSetting::Document() const
{
    return document.p;
}
