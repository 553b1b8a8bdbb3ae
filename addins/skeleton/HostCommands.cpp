/*
 * Passes add-in requests to the host's document and application and settles what happens when
 * either is null or a call fails. The pointer that AddPlacedCommand fills is the one
 * DeletePlacedCommand later needs. No state is kept between calls.
 */
#include "addins/skeleton/HostCommands.h"

#include "common/files/ModuleFolder.h"
#include "common/files/WidePath.h"

namespace rux::addin {

CComBSTR TranslateKey(IDocumentData* document, const wchar_t* key)
{
    CComBSTR text;
    if (document == nullptr || FAILED(document->TranslateString(CComBSTR(key), &text)))
        return CComBSTR();
    return text;
}

std::wstring CommandImagePath(const wchar_t* addinName)
{
    const std::filesystem::path folder = rux::common::ModuleFolder();
    return rux::common::WideFromPath(folder / "sys" / (rux::common::PathFromWide(addinName).string() + ".bmp"));
}

HRESULT AddPlacedCommand(IApplication* application, BSTR text, RuxGUIPlace place, const std::wstring& imagePath,
                         CComPtr<ICommand>& command)
{
    // Emptied first, so that a null application does not leave the caller holding an earlier
    // command.
    command.Release();
    if (application == nullptr)
        return E_POINTER;
    if (HRESULT hr = application->AddCommand(text, &command); FAILED(hr))
        return hr;
    // Success without a command is still S_OK, so a caller must test the pointer as well as the
    // result.
    if (!command)
        return S_OK;
    command->put_GUIPlace(place);
    command->put_ToolTip(text);
    if (!imagePath.empty())
        command->put_ImagePath(CComBSTR(imagePath.c_str()));
    return S_OK;
}

HRESULT DeletePlacedCommand(IApplication* application, ICommand* command)
{
    if (application == nullptr || command == nullptr)
        return S_OK;
    LONG id = 0;
    if (HRESULT hr = command->get_ID(&id); FAILED(hr))
        return hr;
    return application->DeleteCommand(id);
}

HRESULT CommandUpdateState(IApplication* application, VARIANT_BOOL* enabled, VARIANT_BOOL* checked)
{
    VARIANT_BOOL open = VARIANT_FALSE;
    if (application == nullptr || FAILED(application->GetIsDocOpen(&open)))
        open = VARIANT_FALSE;
    // Any nonzero answer becomes VARIANT_TRUE, which is -1; either output pointer may be null.
    if (enabled != nullptr)
        *enabled = open ? VARIANT_TRUE : VARIANT_FALSE;
    if (checked != nullptr)
        *checked = VARIANT_FALSE;
    return S_OK;
}

} // namespace rux::addin
