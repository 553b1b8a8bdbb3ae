#pragma once
// The project program's application object. Its ProgID is the one callers
// start a project program by; the class is registered under it only when
// asked (ruxproject --register).

#include "interfaces/ProjectProgram/RuxProjectLibDispatch.h"
#include "platform/com/objects/ClassObjectTable.h"
#include "platform/com/objects/ComObject.h"
#include "platform/dispatch/DispatchImpl.h"

#include <memory>

namespace rux::msproject {

class ProjectSession;

inline constexpr const wchar_t* kProjectProgId = L"MSProject.Application.11";
inline constexpr const wchar_t* kProjectVersionIndependentProgId = L"MSProject.Application";

class ProjectApplication : public ComObject<DispatchImpl<IProjectApplication>> {
public:
    // Every application object of the process shows the same projects.
    ProjectApplication();
    explicit ProjectApplication(std::shared_ptr<ProjectSession> session);

    const std::shared_ptr<ProjectSession>& Session() const { return session_; }

    HRESULT FileNew(VARIANT summary, VARIANT templateName, VARIANT gallery, VARIANT info, VARIANT_BOOL* done) override;
    HRESULT Ready(VARIANT_BOOL* value) override;
    HRESULT LinkTasks(LONG from, LONG to, SHORT remove, VARIANT type, VARIANT lag, VARIANT fromProject,
                      VARIANT toProject, VARIANT_BOOL* done) override;
    HRESULT get_Projects(IProjectDocuments** value) override;
    HRESULT get_ActiveProject(IProjectDocument** value) override;
    HRESULT get_Visible(VARIANT_BOOL* value) override;
    HRESULT put_Visible(VARIANT_BOOL value) override;

    // The session the process's application objects share.
    static const std::shared_ptr<ProjectSession>& ProcessSession();

private:
    std::shared_ptr<ProjectSession> session_;
};

// The program's one class, under its ProgIDs: for registering it and serving its class object.
ClassObjectTable& ProjectProgramClasses();

} // namespace rux::msproject
