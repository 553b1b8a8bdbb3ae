/*
 * Takes the host program's interfaces when a sheet add-in connects and gives them back when it
 * leaves. Hold has to succeed first: HoldSheets and AdviseDocument call through the document
 * pointer without testing it. The command and its event connection are made by AddCommand and
 * undone by RemoveCommand, while Forget drops whatever is still held.
 */
#include "addins/sheets/frame/SheetAddinHost.h"

#include "addins/skeleton/HostCommands.h"

using rux::addin::AddPlacedCommand;
using rux::addin::CommandImagePath;
using rux::addin::DeletePlacedCommand;
using rux::addin::TranslateKey;

namespace rux::sheets {

HRESULT SheetAddinHost::Hold(IDispatch* host)
{
    CComQIPtr<IApplication> found(host);
    if (!found)
        return E_FAIL;
    // From here on a failure leaves the application held, so the caller has to call Forget after
    // it.
    application = found;
    if (HRESULT hr = application->get_DocumentData(&document); FAILED(hr))
        return hr;
    return document ? S_OK : E_FAIL;
}

HRESULT SheetAddinHost::AddCommand(const wchar_t* textKey, const wchar_t* imageName, _ICommandEventsHandler& handler)
{
    const CComBSTR text = Translate(textKey);
    if (HRESULT hr = AddPlacedCommand(application, text, gpToolBar, CommandImagePath(imageName), command); FAILED(hr))
        return hr;
    if (command)
        commandEvents_.Advise(command, handler);
    return S_OK;
}

HRESULT SheetAddinHost::HoldSheets()
{
    if (HRESULT hr = document->get_Grids(&sheets); FAILED(hr))
        return hr;
    return sheets ? S_OK : E_FAIL;
}

HRESULT SheetAddinHost::AdviseDocument(_IDocumentEventsHandler& handler)
{
    return documentEvents_.Advise(document, handler);
}

HRESULT SheetAddinHost::RemoveCommand()
{
    // Without a command there is nothing to undo, so a second call returns S_OK at once.
    if (!command)
        return S_OK;
    DeletePlacedCommand(application, command);
    const HRESULT hr = commandEvents_.Unadvise();
    command.Release();
    return hr;
}

void SheetAddinHost::Forget()
{
    commandEvents_.Unadvise();
    documentEvents_.Unadvise();
    command.Release();
    sheets.Release();
    document.Release();
    application.Release();
}

CComBSTR SheetAddinHost::Translate(const wchar_t* key) const
{
    return TranslateKey(document, key);
}

void SheetAddinHost::MarkModified() const
{
    if (document)
        document->put_IsModified(VARIANT_TRUE);
}

HWND SheetAddinHost::Window() const
{
    LONG window = 0;
    // A null window is still usable by the message box in SheetListFrame, which then has no owner.
    if (!application || FAILED(application->get_hWnd(&window)))
        return nullptr;
    return HandleFromLong<HWND>(window);
}

bool SheetAddinHost::DocumentOpen() const
{
    VARIANT_BOOL open = VARIANT_FALSE;
    return application && SUCCEEDED(application->GetIsDocOpen(&open)) && open == VARIANT_TRUE;
}

} // namespace rux::sheets
