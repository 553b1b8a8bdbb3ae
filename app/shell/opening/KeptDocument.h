#pragma once
// The open document set aside while another is read in its place: written
// through the adapter offering "rux2" into a private temporary folder, with
// the adapter's name and state, so that an open that fails can give it back
// as it was instead of an empty document. Only a document of that adapter is
// kept; a new, unchanged document has nothing worth keeping.

#include "app/shell/host/DocumentSite.h"

#include "platform/oleaut/text/ComBstr.h"

#include <filesystem>
#include <string>

namespace rux::shell {

class KeptDocument {
public:
    // Writes the open document aside when it is worth keeping.
    explicit KeptDocument(DocumentSite& site);
    // Removes the copy and its folder.
    ~KeptDocument();
    KeptDocument(const KeptDocument&) = delete;
    KeptDocument& operator=(const KeptDocument&) = delete;

    bool HasCopy() const { return !file_.empty(); }
    // A document worth keeping whose copy could not be written: reading
    // another in its place could lose it, so no other is read.
    bool CopyFailed() const { return !failure_.empty(); }
    // Why the copy could not be written, for the user.
    const std::wstring& FailureText() const { return failure_; }
    // Reads the copy back as the open document, with its adapter, name, new
    // and modified state; false (the document cleared) when it could not.
    bool Restore();

private:
    DocumentSite& site_;
    CComPtr<IGanttAdapter> adapter_;
    LONG copyType_ = 0;
    long docType_ = 0;
    CComBSTR fileName_;
    VARIANT_BOOL isNew_ = VARIANT_FALSE;
    VARIANT_BOOL isModified_ = VARIANT_FALSE;
    std::filesystem::path folder_;
    std::filesystem::path file_;
    std::wstring failure_;
};

} // namespace rux::shell
