#pragma once
// What a task's attachment list needs from the task that holds it. The task
// implements it and hands it to its RuxAttachments; no reference counting.

#include "platform/base/WinTypes.h"

namespace rux::model {

class IAttachmentsSink;

class IAttachmentsHost {
public:
    // The task's ID; -1 when it is in no tree or its ID cannot be read.
    virtual LONG AttachmentsTaskId() = 0;
    // The chart control's attachment sink, reached through the task's tree; null when the task is in no tree.
    virtual IAttachmentsSink* AttachmentsSink() = 0;
    // The task's attachment list changed: the task announces tpAttachments (and fires TaskChanged).
    virtual void AttachmentsChanged() = 0;
    // The list holds no attachment and no client holds it: a host that makes
    // the list on first use may delete it now (within this call). A host that
    // keeps its list does nothing.
    virtual void AttachmentsUnused() {}

protected:
    ~IAttachmentsHost() = default;
};

} // namespace rux::model
