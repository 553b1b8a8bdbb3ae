#pragma once
// What the three sheet add-ins hold of the main program while connected: the
// application, its document and sheet collection, the add-in's tool-bar
// command with its events and the document's events.

#include "addins/skeleton/EventSink.h"
#include "interfaces/RuxInterfaces/RuxInterfacesDispatch.h"
#include "platform/base/WinHandles.h"
#include "platform/oleaut/text/ComBstr.h"

namespace rux::sheets {

class SheetAddinHost {
public:
    // The application and its document; E_FAIL when either is missing.
    HRESULT Hold(IDispatch* application);
    // The command with the translated text, the picture "sys/<imageName>.bmp"
    // beside the module and the handler advised on it.
    HRESULT AddCommand(const wchar_t* textKey, const wchar_t* imageName, _ICommandEventsHandler& handler);
    // The document's sheet collection; E_FAIL when there is none.
    HRESULT HoldSheets();
    HRESULT AdviseDocument(_IDocumentEventsHandler& handler);

    // Deletes the command and unadvises its events; the host's failure to
    // delete it is not fatal, the unadvise result is returned.
    HRESULT RemoveCommand();
    HRESULT UnadviseDocument() { return documentEvents_.Unadvise(); }
    // Releases everything held; events are unadvised first.
    void Forget();

    CComBSTR Translate(const wchar_t* key) const;
    void MarkModified() const;
    HWND Window() const;
    bool DocumentOpen() const;

    CComPtr<IApplication> application;
    CComPtr<IDocumentData> document;
    CComPtr<IGrids> sheets;
    CComPtr<ICommand> command;

private:
    rux::addin::EventSink<_ICommandEvents> commandEvents_;
    rux::addin::EventSink<_IDocumentEvents> documentEvents_;
};

} // namespace rux::sheets
