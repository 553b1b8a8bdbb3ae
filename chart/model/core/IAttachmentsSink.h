#pragma once
// Attachment requests from the tasks' attachment lists to the chart control,
// which raises them as events; the result is the last client's answer.

#include "interfaces/RuxInterfaces/RuxInterfaces.h"

namespace rux::model {

class IAttachmentsSink {
public:
    // An attachment was added from sourcePath under name.
    virtual HRESULT AddAttachment(LONG taskId, LONG index, BSTR sourcePath, BSTR name) = 0;
    // An attachment is being opened.
    virtual HRESULT OpenAttachment(LONG taskId, LONG index) = 0;
    // An attachment is renamed to newName.
    virtual HRESULT RenameAttachment(LONG taskId, LONG index, BSTR newName) = 0;
    // A copy of an attachment is saved to targetPath.
    virtual HRESULT AttachmentSaveAs(LONG taskId, LONG index, BSTR targetPath) = 0;
    // An attachment is being deleted.
    virtual HRESULT DeleteAttachment(LONG taskId, LONG index) = 0;

protected:
    ~IAttachmentsSink() = default;
};

} // namespace rux::model
