/*
 * Implements the application object callers use to create projects, link tasks and reach the open
 * documents. Its state lives in a ProjectSession; default-constructed objects share the process's
 * one, so a project added through one shows in the others. Calls check their arguments, act on the
 * session or a model, and return an HRESULT, with ProjectError adding a text to some failures.
 */
#include "peers/msproject/objects/ProjectApplication.h"

#include "peers/msproject/objects/ProjectObjects.h"
#include "peers/msproject/objects/ProjectSession.h"
#include "platform/com/objects/ClassFactory.h"
#include "platform/oleaut/text/Bstr.h"

namespace rux::msproject {

namespace {

// The caller may pass null when it does not want the answer; the call succeeds either way.
HRESULT PutDone(VARIANT_BOOL* done, bool value)
{
    if (done)
        *done = value ? VARIANT_TRUE : VARIANT_FALSE;
    return S_OK;
}

// The project a link names: the active one when left out, else the open project of that name.
std::shared_ptr<ProjectModel> NamedProject(const ProjectSession& session, const VARIANT& name)
{
    // Automation passes a left-out optional argument as VT_ERROR, so that counts the same as an
    // empty one.
    if (name.vt == VT_ERROR || name.vt == VT_EMPTY)
        return session.Active();
    if (name.vt != VT_BSTR)
        return nullptr;
    const std::wstring wanted = name.bstrVal ? std::wstring(name.bstrVal, SysStringLen(name.bstrVal)) : L"";
    // The comparison is exact, case included, and the first match wins.
    for (const auto& project : session.Projects())
        if (project->Name() == wanted)
            return project;
    return nullptr;
}

} // namespace

ProjectApplication::ProjectApplication() : session_(ProcessSession()) {}

ProjectApplication::ProjectApplication(std::shared_ptr<ProjectSession> session) : session_(std::move(session)) {}

const std::shared_ptr<ProjectSession>& ProjectApplication::ProcessSession()
{
    // Created on the first call; C++ runs this initialization once even when several threads
    // arrive together.
    static const std::shared_ptr<ProjectSession> session = std::make_shared<ProjectSession>();
    return session;
}

HRESULT ProjectApplication::FileNew(VARIANT, VARIANT, VARIANT, VARIANT, VARIANT_BOOL* done)
{
    // The four arguments have no effect; the new project becomes the active one.
    session_->AddNew();
    return PutDone(done, true);
}

HRESULT ProjectApplication::Ready(VARIANT_BOOL* value)
{
    return PutDone(value, true);
}

HRESULT ProjectApplication::LinkTasks(LONG from, LONG to, SHORT remove, VARIANT type, VARIANT lag, VARIANT fromProject,
                                      VARIANT toProject, VARIANT_BOOL* done)
{
    // Set first, so that the error returns below leave the caller with false.
    PutDone(done, false);
    const std::shared_ptr<ProjectModel> project = NamedProject(*session_, fromProject);
    // Compares the model objects, not their names. The null check comes first, because two
    // projects that were not found would compare equal.
    if (!project || project != NamedProject(*session_, toProject))
        return ProjectError(E_INVALIDARG, L"Tasks are linked only within one open project.");
    VARIANT number{};
    long linkType = static_cast<long>(LinkType::FinishToStart);
    if (type.vt != VT_ERROR && type.vt != VT_EMPTY) {
        // Converts what Automation can convert, such as the string "1" to 1. The same variant
        // serves the lag below; numbers own no memory, so it needs no clearing.
        if (FAILED(VariantChangeType(&number, &type, 0, VT_I4)))
            return DISP_E_TYPEMISMATCH;
        linkType = number.lVal;
    }
    // Checked before the cast to LinkType, so the model gets only 0 to 3.
    if (linkType < 0 || linkType > 3)
        return ProjectError(E_INVALIDARG, L"There is no link type " + std::to_wstring(linkType) + L".");
    double lagMinutes = 0;
    if (lag.vt != VT_ERROR && lag.vt != VT_EMPTY) {
        if (FAILED(VariantChangeType(&number, &lag, 0, VT_R8)))
            return DISP_E_TYPEMISMATCH;
        lagMinutes = number.dblVal;
    }
    std::wstring why;
    // Any nonzero remove unlinks. Type and lag are not used then, though unusable values have
    // already been refused above.
    const bool linked = remove != 0 ? project->Unlink(from, to, why)
                                    : project->Link(from, to, static_cast<LinkType>(linkType), lagMinutes, why);
    if (!linked)
        return ProjectError(E_FAIL, why);
    return PutDone(done, true);
}

HRESULT ProjectApplication::get_Projects(IProjectDocuments** value)
{
    if (!value)
        return E_POINTER;
    *value = MakeComObject<DocumentsObject>(session_).Detach();
    return S_OK;
}

HRESULT ProjectApplication::get_ActiveProject(IProjectDocument** value)
{
    if (!value)
        return E_POINTER;
    *value = nullptr;
    if (!session_->Active())
        return ProjectError(E_FAIL, L"No project is open.");
    *value = MakeComObject<DocumentObject>(session_->Active()).Detach();
    return S_OK;
}

HRESULT ProjectApplication::get_Visible(VARIANT_BOOL* value)
{
    if (!value)
        return E_POINTER;
    *value = session_->Visible() ? VARIANT_TRUE : VARIANT_FALSE;
    return S_OK;
}

HRESULT ProjectApplication::put_Visible(VARIANT_BOOL value)
{
    // Any value other than VARIANT_FALSE shows the program, not just VARIANT_TRUE.
    session_->SetVisible(value != VARIANT_FALSE);
    return S_OK;
}

ClassObjectTable& ProjectProgramClasses()
{
    static ClassObjectTable table{
        {{CLSID_ProjectApplication, L"RuxProject Application", kProjectProgId, kProjectVersionIndependentProgId},
         &CreateClassObject<ClassFactory<ProjectApplication>>},
    };
    return table;
}

} // namespace rux::msproject
