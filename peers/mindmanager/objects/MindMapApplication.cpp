/*
 * Serves as the entry point of the object model: it owns the session and answers both application
 * interfaces from it. Collections are made afresh on each request and work on the same session, so
 * two of them show the same state.
 */
#include "peers/mindmanager/objects/MindMapApplication.h"

#include "peers/mindmanager/objects/EventSubscription.h"
#include "peers/mindmanager/objects/MapCommands.h"
#include "peers/mindmanager/objects/MapSession.h"
#include "peers/mindmanager/objects/ObjectHelpers.h"
#include "peers/mindmanager/objects/TopicCollections.h"

namespace rux::mindmap {

MindMapApplication::MindMapApplication() : session_(std::make_shared<MapSession>()) {}

MindMapApplication::~MindMapApplication() = default;

HRESULT MindMapApplication::get_ActiveDocument(IMindMapDocument** value)
{
    // With no map open the active pointer is null, and the caller gets S_OK with a null document
    // rather than an error.
    return PutObject(value, CComPtr<DocumentObject>(session_->Active()));
}

HRESULT MindMapApplication::get_Documents(VARIANT_BOOL, IMindMapDocuments** value)
{
    // The collection keeps a weak pointer, so holding it does not keep the session and its maps
    // alive.
    return PutObject(value, MakeComObject<DocumentsObject>(session_));
}

HRESULT MindMapApplication::get_Visible(VARIANT_BOOL* value)
{
    return PutBool(value, session_->Visible());
}

HRESULT MindMapApplication::put_Visible(VARIANT_BOOL value)
{
    // Any nonzero value counts as true: writing 1 reads back as VARIANT_TRUE, which is -1.
    session_->SetVisible(value != VARIANT_FALSE);
    return S_OK;
}

HRESULT MindMapApplication::get_hWnd(LONG* value)
{
    // Stays 0 until SetWindowHandle has been called.
    return PutValue(value, windowHandle_);
}

HRESULT MindMapApplication::get_EventRegistration(IMindMapEventRegistration** value)
{
    return PutObject(value, MakeComObject<RegistrationObject>(session_));
}

HRESULT MindMapApplication::get_Commands(IMindMapCommands** value)
{
    return PutObject(value, MakeComObject<CommandsObject>(session_));
}

HRESULT MindMapApplication::get_Bars(IMindMapBars** value)
{
    return PutObject(value, MakeComObject<BarsObject>(session_));
}

} // namespace rux::mindmap
