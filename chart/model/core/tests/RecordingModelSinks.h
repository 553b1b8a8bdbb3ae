#pragma once
// A test double for every notification interface the model calls on the
// chart control. All calls go into one log, in call order, as readable lines
// such as "OnTaskChanged 3 mask=1 fire=1", so a test can check what was
// announced and in which order across the interfaces.

#include "chart/model/core/IAttachmentsSink.h"
#include "chart/model/core/IResourcesSink.h"
#include "chart/model/core/ITaskDependenciesSink.h"
#include "chart/model/core/ITaskResourcesSink.h"
#include "chart/model/core/ITaskTreeSink.h"
#include "chart/model/core/ITransactionEvents.h"

#include <functional>
#include <string>
#include <vector>

namespace rux::model {

class RecordingModelSinks : public ITaskTreeSink,
                            public IResourcesSink,
                            public ITaskResourcesSink,
                            public ITaskDependenciesSink,
                            public IAttachmentsSink,
                            public ITransactionEvents {
public:
    std::vector<std::string> log;
    // What the attachment requests answer.
    HRESULT attachmentResult = S_OK;
    // How a link record is written into the log; the default writes "link".
    std::function<std::string(RuxTaskDependency*)> describeDependency;
    // Called at the end of every OnTaskChanged, for tests that act inside a notification.
    std::function<void(ITask*, LONG)> onTaskChanged;
    // Runs inside FireEndingTransaction, after the event is logged.
    std::function<void()> onEndingTransaction;
    // Answers AttachmentSaveAs in place of attachmentResult, for tests that write the copy.
    std::function<HRESULT(LONG taskId, LONG index, BSTR targetPath)> onAttachmentSaveAs;

    void Clear() { log.clear(); }
    // The lines that start with prefix, in order.
    std::vector<std::string> Lines(const std::string& prefix) const;

    void OnTaskAdded(ITask* task) override;
    void OnTaskDeleted(ITask* task) override;
    void OnTaskNoop(ITask* task) override;
    void ClearTree() override;
    void OnTaskMoved(ITask* task) override;
    void OnTaskChanged(ITask* task, LONG mask, bool fire) override;
    void Redraw() override;

    void OnResourceAdd(IResource* resource) override;
    void OnResourceDelete(IResource* resource) override;
    void OnResourcesCleared() override;
    void OnResourceModify(IResource* resource, LONG mask) override;

    void OnTaskResourceAdded(ITaskResource* assignment) override;
    void OnTaskResourceDeleted(ITaskResource* assignment, bool fire) override;
    void OnTaskResourceChanged(ITaskResource* assignment) override;

    void OnDependencyAdded(RuxTaskDependency* dependency) override;
    void OnDependencyDeleted(RuxTaskDependency* dependency) override;
    void OnDependencyTaskChanged(ITask* task, ITask* other) override;
    void OnDependencyChanged(RuxTaskDependency* dependency) override;

    HRESULT AddAttachment(LONG taskId, LONG index, BSTR sourcePath, BSTR name) override;
    HRESULT OpenAttachment(LONG taskId, LONG index) override;
    HRESULT RenameAttachment(LONG taskId, LONG index, BSTR newName) override;
    HRESULT AttachmentSaveAs(LONG taskId, LONG index, BSTR targetPath) override;
    HRESULT DeleteAttachment(LONG taskId, LONG index) override;

    HRESULT FireBeginningTransaction(BSTR captionKey) override;
    HRESULT FireEndingTransaction() override;

private:
    void Add(std::string line) { log.push_back(std::move(line)); }
    std::string Describe(RuxTaskDependency* dependency) const;
};

// The ID of a task as the log writes it ("none" for null).
std::string TaskIdText(ITask* task);

} // namespace rux::model
