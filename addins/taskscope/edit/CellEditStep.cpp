/*
 * Opens a transaction on the document when built and ends it once, through End or the destructor;
 * without a document or after a failed begin, nothing is ended.
 */
#include "addins/taskscope/edit/CellEditStep.h"

#include "platform/oleaut/text/ComBstr.h"

namespace rux::taskscope {

namespace {

constexpr const wchar_t* kCaption = L"ucModifyTask";

} // namespace

CellEditStep::CellEditStep(IDocumentData* document) : document_(document)
{
    open_ = document_ != nullptr && SUCCEEDED(document_->BeginTransaction(CComBSTR(kCaption)));
}

void CellEditStep::End()
{
    if (!open_)
        return;
    open_ = false;
    document_->EndTransaction();
}

} // namespace rux::taskscope
