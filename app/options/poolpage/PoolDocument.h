#pragma once
// What the resource pool page asks of the open document and its program: the
// answers of the current adapter and the central object. Each read is empty
// when the call fails, which ends the page's action there.

#include "app/options/sheetcontext/ParametersSheetContext.h"

#include <optional>
#include <string>

namespace rux::poolpage {

class PoolDocument {
public:
    virtual ~PoolDocument() = default;
    // True for a document that was never saved.
    virtual std::optional<bool> FileIsNew() = 0;
    // True while the program runs on its own, not connected to a host application.
    virtual bool Standalone() = 0;
    virtual std::optional<bool> IsModified() = 0;
    virtual void MarkModified() = 0;
    virtual std::optional<bool> IsDocOpen() = 0;
    // The document's GUID, as the pool records its projects.
    virtual std::optional<std::wstring> Guid() = 0;
    // The document's path.
    virtual std::optional<std::wstring> FileName() = 0;
    // Detaches the document's resources from its pool and forgets the pool's path.
    virtual void UnlinkPool() = 0;
};

// The document as the parameters sheet's context reaches it.
class ContextPoolDocument final : public PoolDocument {
public:
    explicit ContextPoolDocument(options::ParametersSheetContext& context) : context_(context) {}

    std::optional<bool> FileIsNew() override;
    bool Standalone() override { return context_.standalone; }
    std::optional<bool> IsModified() override;
    void MarkModified() override;
    std::optional<bool> IsDocOpen() override;
    std::optional<std::wstring> Guid() override;
    std::optional<std::wstring> FileName() override;
    void UnlinkPool() override;

private:
    options::ParametersSheetContext& context_;
};

} // namespace rux::poolpage
