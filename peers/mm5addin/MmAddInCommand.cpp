/*
 * Adds one command to the map program and turns its events into virtual calls that derived
 * commands fill in.
 */
#include "peers/mm5addin/MmAddInCommand.h"

#include "common/files/ModuleFolder.h"
#include "peers/mm5addin/Mm5AddinIdentity.h"
#include "platform/oleaut/text/ComBstr.h"

namespace rux::mm5addin {

MmAddInCommand::MmAddInCommand(IMindMapApplication5* application, const wchar_t* name, const std::wstring& caption,
                               const std::filesystem::path& imageFile)
    : application_(application)
{
    CComPtr<IMindMapCommands> commands;
    if (!application || FAILED(application->get_Commands(&commands)) || !commands)
        return;
    // Success with a null command counts as a refusal too, and the constructor stops before any
    // caption, image or sink is set.
    if (FAILED(commands->Add(CComBSTR(kAddinId), CComBSTR(name), &command_)) || !command_) {
        command_.Release();
        return;
    }
    command_->put_Caption(CComBSTR(caption));
    if (!imageFile.empty())
        command_->put_ImagePath(CComBSTR((rux::common::ModuleFolder() / imageFile).wstring()));
    // Connected last, when the caption and image are already in place.
    events_.Advise(command_, *this);
}

MmAddInCommand::~MmAddInCommand()
{
    events_.Unadvise();
}

HRESULT MmAddInCommand::Click()
{
    OnClick();
    return S_OK;
}

HRESULT MmAddInCommand::UpdateState(VARIANT_BOOL* enabled, VARIANT_BOOL* checked)
{
    // The flags are refreshed before they are copied out, so the answer reflects the state at the
    // time of the query. Either out pointer may be null and is then skipped.
    RefreshState();
    if (enabled)
        *enabled = enabled_ ? VARIANT_TRUE : VARIANT_FALSE;
    if (checked)
        *checked = checked_ ? VARIANT_TRUE : VARIANT_FALSE;
    return S_OK;
}

} // namespace rux::mm5addin
