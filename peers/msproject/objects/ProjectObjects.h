#pragma once
// The automation objects over a project: the open projects, one project, its
// task collection and a task. Each reads the model on every call, so it shows
// the project as it is; rows count from 1.

#include "interfaces/ProjectProgram/RuxProjectLibDispatch.h"
#include "peers/msproject/model/ProjectModel.h"
#include "platform/com/objects/ComObject.h"
#include "platform/dispatch/DispatchImpl.h"

#include <memory>

namespace rux::msproject {

class ProjectSession;

// The errors the program's objects report, with the program as their source.
HRESULT ProjectError(HRESULT result, const std::wstring& text);

class DocumentsObject : public ComObject<DispatchImpl<IProjectDocuments>> {
public:
    explicit DocumentsObject(std::shared_ptr<ProjectSession> session) : session_(std::move(session)) {}

    HRESULT get_Item(VARIANT index, IProjectDocument** value) override;
    HRESULT get_Count(LONG* value) override;

private:
    std::shared_ptr<ProjectSession> session_;
};

class DocumentObject : public ComObject<DispatchImpl<IProjectDocument>> {
public:
    explicit DocumentObject(std::shared_ptr<ProjectModel> project) : project_(std::move(project)) {}

    HRESULT get_Name(BSTR* value) override;
    HRESULT get_Tasks(IProjectTasks** value) override;
    HRESULT SaveAs(BSTR fileName) override;

private:
    std::shared_ptr<ProjectModel> project_;
};

class TasksObject : public ComObject<DispatchImpl<IProjectTasks>> {
public:
    explicit TasksObject(std::shared_ptr<ProjectModel> project) : project_(std::move(project)) {}

    HRESULT Item(LONG index, IProjectTask** task) override;
    HRESULT get_Count(LONG* value) override;
    HRESULT Add(VARIANT name, VARIANT before, IProjectTask** task) override;

private:
    std::shared_ptr<ProjectModel> project_;
};

class TaskObject : public ComObject<DispatchImpl<IProjectTask>> {
public:
    TaskObject(std::shared_ptr<ProjectModel> project, long uid) : project_(std::move(project)), uid_(uid) {}

    HRESULT get_ID(LONG* value) override;
    HRESULT get_UniqueID(LONG* value) override;
    HRESULT get_Name(BSTR* value) override;
    HRESULT put_Name(BSTR value) override;
    HRESULT get_StartDay(DATE* value) override;
    HRESULT put_StartDay(DATE value) override;
    HRESULT get_FinishDay(DATE* value) override;
    HRESULT put_FinishDay(DATE value) override;
    HRESULT get_Start(DATE* value) override;
    HRESULT put_Start(DATE value) override;
    HRESULT get_Duration(DOUBLE* value) override;
    HRESULT put_Duration(DOUBLE value) override;
    HRESULT get_ConstraintType(SHORT* value) override;
    HRESULT put_ConstraintType(SHORT value) override;
    HRESULT get_PercentComplete(LONG* value) override;
    HRESULT put_PercentComplete(LONG value) override;
    HRESULT get_Priority(LONG* value) override;
    HRESULT put_Priority(LONG value) override;
    HRESULT get_ResourceNames(BSTR* value) override;
    HRESULT put_ResourceNames(BSTR value) override;
    HRESULT get_OutlineLevel(SHORT* value) override;
    HRESULT get_OutlineNumber(BSTR* value) override;
    HRESULT OutlineIndent() override;
    HRESULT OutlineOutdent() override;
    HRESULT get_Predecessors(BSTR* value) override;

private:
    // Reads or changes one field of the task; a change tells the model's listeners.
    template <class Read>
    HRESULT Get(Read read);
    template <class Write>
    HRESULT Set(Write write);

    std::shared_ptr<ProjectModel> project_;
    long uid_;
};

} // namespace rux::msproject
