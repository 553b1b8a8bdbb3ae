#pragma once
// The resource pool page of the parameters sheet: whether the document shares
// its resources through a pool file, which file, and the projects the pool
// lists. Open links the document to a pool file (and records the document in
// it), Merge takes another pool's resources in, Save writes the pool to a file
// of the user's, Create starts a new pool file for this document, and Remove
// takes another project off the pool. Every action works at once; Cancel of
// the sheet undoes nothing. A document that was never saved (or, while the
// program runs on its own, has unsaved changes) cannot be linked.

#include "app/options/poolpage/PoolDocument.h"
#include "app/options/sheetcontext/ParametersSheetContext.h"

#include "platform/dialogs/PropertyPage.h"

#include <memory>
#include <string>
#include <vector>

namespace rux::poolpage {

class RuxParametersResourcePool : public dialogs::PropertyPage {
public:
    static constexpr int kTemplateId = 5055;
    static constexpr int kUsePoolId = 1170;
    static constexpr int kPathId = 1015;
    static constexpr int kOpenId = 1133;
    static constexpr int kMergeId = 1036;
    static constexpr int kSaveId = 1134;
    static constexpr int kCreateId = 1132;
    static constexpr int kProjectsId = 1129;
    static constexpr int kRemoveId = 1131;

    // The document comes from the context unless one is given.
    explicit RuxParametersResourcePool(options::ParametersSheetContext& context,
                                       std::unique_ptr<PoolDocument> document = {});
    ~RuxParametersResourcePool() override;

    // The GUIDs of the listed projects, in the list's order.
    const std::vector<std::wstring>& ProjectGuids() const { return guids_; }

    // OK or Apply with the pool's use ticked but no pool file chosen says that
    // a pool needs a file (Open or Create) and keeps the sheet open on the page.
    bool OnApply() override;

protected:
    bool OnInitDialog() override;
    bool OnCommand(int id, WORD code) override;

private:
    CComPtr<IResourcesPool> Pool() const;
    void FillProjectList();
    void EnableItems(std::initializer_list<int> ids, bool enable);
    bool DocumentMayUsePool();
    std::wstring AskForPoolFile(bool save, const std::wstring& initialName);

    void OnUsePool();
    void OnOpen();
    bool LinkOpenedPool(IResourcesPool& pool, const std::wstring& path);
    void OnMerge();
    void OnSave();
    void OnCreate();
    void OnProjectSelected();
    void OnRemove();

    options::ParametersSheetContext& context_;
    std::unique_ptr<PoolDocument> document_;
    std::vector<std::wstring> guids_;
};

} // namespace rux::poolpage
