#pragma once
// The File commands: new, open, close, save, save as, export to another
// document type and the save prompt. Documents are made, read and written
// only by the adapters; this part chooses the adapter and document type, runs
// the file dialogs, orders the calls around each adapter call and keeps the
// document's title.

#include "app/shell/actions/PoolFileConsent.h"
#include "app/shell/host/DocumentSite.h"

#include "interfaces/RuxInterfaces/RuxInterfaces.h"
#include "platform/base/WinHandles.h"
#include "platform/com/activation/ComPtr.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace rux::shell {

class KeptDocument;

// One document type of one adapter, as offered in a dialog.
struct DocTypeEntry {
    CComPtr<IGanttAdapter> adapter;
    long index = 0;
    std::wstring name;      // translated
    std::wstring extension; // without the dot
    std::wstring filter;    // the adapter's filter name
};

// One row of a save dialog's type list.
struct SaveTypeRow {
    std::wstring filterName; // as the dialog shows it
    std::wstring extension;  // without the dot
    long index = 0;          // the type's index in its adapter
};

// A command the user cancelled.
inline constexpr HRESULT kCancelled = 1;
// The user cancelled the read of a document; the previous one is back.
inline constexpr HRESULT kLoadCancelled = E_ABORT;
// The adapter read the document but could not restore an attachment.
inline constexpr HRESULT kAttachmentNotRestored = static_cast<HRESULT>(0x80000301);

class FileActions {
public:
    explicit FileActions(std::unique_ptr<DocumentSite> owner) : owner_(std::move(owner)) {}

    HRESULT OnFileNew();
    HRESULT OnFileOpen();
    HRESULT OnFileClose();
    HRESULT OnFileSave() { return SaveDocument(false); }
    HRESULT OnFileSaveAs();
    HRESULT OnFileExport();
    // Edits the document's name and description; kCancelled when the user cancelled.
    HRESULT OnFileProperties();
    // The preview of every task's note, from which the user prints them.
    HRESULT OnFilePrintTaskNotes();

    HRESULT OpenFile(const std::wstring& path, bool addToRecent, bool quiet);
    // askUser: the user may be asked about the resource pool the document names.
    // keptElsewhere: the caller gives the previous document back if this fails.
    HRESULT OpenWithAdapter(const std::wstring& path, IGanttAdapter* adapter, long index, bool addToRecent, bool quiet,
                            bool askUser, bool keptElsewhere = false);
    // 0 to go on; non-zero when the user cancelled or the save failed.
    HRESULT SaveModified();
    HRESULT SaveDocument(bool quiet);
    HRESULT SaveDocumentAs(const std::wstring& path, bool quiet);
    HRESULT CreateDefaultDocument(bool quiet);
    void SetDocumentTitle(const std::wstring& name);
    void ClearDocumentView();
    const std::wstring& DocumentName() const { return documentName_; }
    // Writes the pool file under the pool's own name, when the user let saves
    // write it; S_FALSE when nothing was written.
    HRESULT RewriteResourcePool();
    PoolFileConsent& PoolConsent() { return poolConsent_; }

    std::vector<DocTypeEntry> BuildFileFilter(IGanttAdapter* skipAdapter = nullptr, long skipIndex = -1) const;
    // "name(*.ext)|*.ext|" per entry and a closing "|".
    static std::wstring OpenFilterText(const std::vector<DocTypeEntry>& entries);

    // Update rules.
    void UpdateNewOpen(VARIANT_BOOL* enabled);
    void UpdateNeedsOpenStandalone(VARIANT_BOOL* enabled);
    void UpdateExport(VARIANT_BOOL* enabled);
    void UpdateNeedsOpen(VARIANT_BOOL* enabled);

private:
    // After a failed open: the document set aside comes back, else the default document is made.
    void GiveBackOrDefault(KeptDocument& kept);
    HRESULT MakeNewDocument(const DocTypeEntry& entry);
    // A read-only document is not replaced: asks whether to save under another name (refuses when quiet).
    HRESULT SaveReadOnlyElsewhere(const std::wstring& path, bool quiet);
    void ClearDocumentData(bool closeAdapter);
    int ChooseDocType(const std::vector<DocTypeEntry>& entries, const wchar_t* captionKey);
    // Runs the save dialog over the rows; the path with the chosen type's
    // extension, asked about when that names an existing file; empty when
    // cancelled. chosen: the row of the chosen type.
    std::wstring AskForSaveName(const std::vector<SaveTypeRow>& rows, long initialType, const std::wstring& initialName,
                                const SaveTypeRow** chosen = nullptr);

    std::unique_ptr<DocumentSite> owner_;
    std::wstring documentName_;
    // What the adapter said of the last open: why it failed, or what it left out.
    std::wstring adapterText_;
    PoolFileConsent poolConsent_;
};

} // namespace rux::shell
