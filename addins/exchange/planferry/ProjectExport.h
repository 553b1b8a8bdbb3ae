#pragma once
// Copies a document's shown tasks into a new project of the project program:
// the program is made visible and opens a new project; one row per shown task
// with its name (at most 255 characters), whole-day start and finish, a start
// at 08:00, its working time in minutes of 24-hour days, completion, priority
// and resource names; the tree by indenting and outdenting each new row; then
// the links between exported tasks. A filtered task is passed over with its
// subtasks, and so are links from tasks that did not become rows. Rows the
// program made stay when it fails later on.

#include "interfaces/ProjectProgram/RuxProjectLib.h"
#include "interfaces/RuxInterfaces/RuxInterfaces.h"
#include "platform/com/activation/ComPtr.h"

#include <string>
#include <unordered_map>
#include <vector>

namespace rux::planferry {

// Link types of the project program for the document's, by the document's number.
long ProjectLinkType(RuxDependencyType type);

class ProjectExport {
public:
    explicit ProjectExport(IDocumentData* document) : document_(document) {}

    // Runs the export into the program's application object. S_OK when every
    // step went through; otherwise the failure that ended it, with the
    // program's reason in Why().
    HRESULT Run(IDispatch* application);

    const std::wstring& Why() const { return why_; }
    // What went across: rows made, links made, links passed over.
    long Rows() const { return nextRow_ - 1; }
    long Links() const { return linksMade_; }
    long LinksPassedOver() const { return linksPassedOver_; }

private:
    struct Link {
        LONG predecessorId;
        long dependentRow;
        RuxDependencyType type;
    };

    HRESULT OpenNewProject(IDispatch* application);
    void ExportTaskLevel(ITasks* tasks);
    void ExportTask(ITask* task, LONG id);
    void SetTaskValues(ITask* task, IProjectTask* row);
    void ApplyOutline(IProjectTask* row);
    HRESULT ExportLinks(IDispatch* application);

    IDocumentData* document_;
    CComPtr<IProjectTasks> tasks_;
    std::wstring projectName_;
    long nextRow_ = 1;
    long pendingOutlineChange_ = -1;
    std::unordered_map<LONG, long> rowOfTask_;
    std::vector<Link> links_;
    long linksMade_ = 0;
    long linksPassedOver_ = 0;
    std::wstring why_;
};

} // namespace rux::planferry
