#pragma once
// What add-ins ask of the main program in the same way: translated texts, a
// command with its place, tool tip and picture, and the command's state.

#include "interfaces/RuxInterfaces/RuxInterfaces.h"
#include "platform/com/activation/ComPtr.h"
#include "platform/oleaut/text/ComBstr.h"

#include <string>

namespace rux::addin {

// The translation of the key; an empty text when there is no document or the
// translation fails.
CComBSTR TranslateKey(IDocumentData* document, const wchar_t* key);

// "<folder of the add-in's module>/sys/<name>.bmp": the picture of an add-in's
// tool-bar command, beside the module that calls this.
std::wstring CommandImagePath(const wchar_t* addinName);

// AddCommand with the text; when a command comes back, its place, its tool tip
// (the same text) and, when imagePath is not empty, its picture. The results of
// those three puts are ignored. AddCommand's failure is returned.
HRESULT AddPlacedCommand(IApplication* application, BSTR text, RuxGUIPlace place, const std::wstring& imagePath,
                         CComPtr<ICommand>& command);

// DeleteCommand with the command's ID; the host's failure is returned.
HRESULT DeletePlacedCommand(IApplication* application, ICommand* command);

// A command's state: enabled exactly while the host has a document open, never checked.
HRESULT CommandUpdateState(IApplication* application, VARIANT_BOOL* enabled, VARIANT_BOOL* checked);

} // namespace rux::addin
