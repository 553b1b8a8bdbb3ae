#include "adapters/mm6/attachments/TopicAttachments.h"

namespace rux::mm6adapter {

HRESULT OnAddAttachment(AdapterState&, LONG, LONG, BSTR, BSTR)
{
    return E_NOTIMPL;
}
HRESULT OpenAttachment(AdapterState&, LONG, LONG)
{
    return E_NOTIMPL;
}
HRESULT RenameAttachment(AdapterState&, LONG, LONG, BSTR)
{
    return E_NOTIMPL;
}
HRESULT AttachmentSaveAs(AdapterState&, LONG, LONG, BSTR)
{
    return E_NOTIMPL;
}
HRESULT DeleteAttachment(AdapterState&, LONG, LONG)
{
    return E_NOTIMPL;
}
HRESULT CopyMmAttachmentsToTask(AdapterState&, ITask*, IMindMapTopic*)
{
    return E_NOTIMPL;
}

} // namespace rux::mm6adapter
