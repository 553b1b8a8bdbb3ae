/*
 * Keeps the list of open maps, the active one among them, the event subscriptions, and the
 * commands with the bars they sit on. Maps enter through AddNew or Open, which also make them
 * active, and leave through Remove, which picks a new active map if needed. Documents and commands
 * are held by counted references, while the active map and the subscriptions are plain pointers,
 * so both must be cleared before their objects go.
 */
#include "peers/mindmanager/objects/MapSession.h"

#include "peers/mindmanager/objects/DocumentObject.h"
#include "peers/mindmanager/objects/EventSubscription.h"
#include "peers/mindmanager/objects/MapCommands.h"
#include "platform/oleaut/text/Bstr.h"
#include "platform/oleaut/variant/ComVariant.h"
#include "platform/oleaut/variant/SafeArray.h"

#include <algorithm>

namespace rux::mindmap {

// Defined here rather than in the header, where the document and command classes are only declared
// and their counted pointers could not be released.
MapSession::MapSession() = default;

MapSession::~MapSession()
{
    // A caller may still hold a document after the session ends, so its map is closed explicitly
    // rather than left to the last release.
    for (CComPtr<DocumentObject>& document : documents_)
        document->Map().Close();
}

CComPtr<DocumentObject> MapSession::AddNew()
{
    CComPtr<DocumentObject> document = MakeComObject<DocumentObject>(weak_from_this());
    document->Map().CreateNew();
    documents_.push_back(document);
    active_ = document.p;
    return document;
}

CComPtr<DocumentObject> MapSession::Open(const std::filesystem::path& file, std::wstring* error)
{
    CComPtr<DocumentObject> document = MakeComObject<DocumentObject>(weak_from_this());
    // A failed read returns before the list and the active map are touched; the half-made document
    // goes with its pointer.
    if (!document->Map().Open(file, error))
        return {};
    documents_.push_back(document);
    active_ = document.p;
    return document;
}

void MapSession::Remove(DocumentObject* document)
{
    CComPtr<DocumentObject> keep = document; // the list may hold the last reference
    std::erase_if(documents_, [&](const CComPtr<DocumentObject>& each) { return each.p == document; });
    // Removing an inactive map leaves the active one alone. With A, B and C open and C active,
    // removing C activates B, the last one left.
    if (active_ == document)
        active_ = documents_.empty() ? nullptr : documents_.back().p;
}

DocumentObject* MapSession::Active() const
{
    return active_;
}

void MapSession::Activate(DocumentObject* document)
{
    for (const CComPtr<DocumentObject>& each : documents_)
        if (each.p == document)
            active_ = document;
}

void MapSession::AddSubscription(SubscriptionObject* subscription)
{
    subscriptions_.push_back(subscription);
}

void MapSession::RemoveSubscription(SubscriptionObject* subscription)
{
    std::erase(subscriptions_, subscription);
}

void MapSession::Fire(MapEventKind kind, MapEventPhase phase, IDispatch* object, bool attachments)
{
    // Further data: the names of what changed, when attachments did.
    CComVariant data;
    if (attachments) {
        SAFEARRAY* names = SafeArrayCreateVector(VT_BSTR, 0, 1);
        LONG index = 0;
        BSTR name = SysAllocString(L"AttachmentData");
        SafeArrayPutElement(names, &index, name);
        // SafeArrayPutElement stored its own copy of the string, so this one is freed; the array
        // itself now belongs to the variant.
        SysFreeString(name);
        data.vt = VT_ARRAY | VT_BSTR;
        data.parray = names;
    }
    // Handlers may subscribe or unsubscribe while an event runs. The counted copy keeps the loop
    // valid and its subscriptions alive until all have been raised.
    std::vector<CComPtr<SubscriptionObject>> held(subscriptions_.begin(), subscriptions_.end());
    for (CComPtr<SubscriptionObject>& subscription : held)
        subscription->Raise(kind, phase, object, &data);
}

bool MapSession::AnyHears(MapEventKind kind) const
{
    for (const SubscriptionObject* subscription : subscriptions_)
        if (subscription->Hears(kind))
            return true;
    return false;
}

void MapSession::AddCommand(CComPtr<CommandObject> command)
{
    commands_.push_back(std::move(command));
}

bool MapSession::RemoveCommand(LONG index)
{
    if (index < 1 || std::size_t(index) > commands_.size())
        return false;
    // Holds the command past its removal from the list, so the pointer compared against the bars
    // below stays valid.
    CComPtr<CommandObject> removed = commands_[std::size_t(index - 1)];
    commands_.erase(commands_.begin() + (index - 1));
    for (auto& bar : bars_)
        std::erase_if(bar, [&](const CComPtr<CommandObject>& each) { return each.p == removed.p; });
    return true;
}

bool MapSession::PlaceCommand(std::size_t bar, CComPtr<CommandObject> command, LONG position)
{
    if (bar >= kBarCount || position < 0)
        return false;
    auto& controls = bars_[bar];
    // With three controls, position 2 inserts at offset 1, while 0 and 9 both give offset 3, the
    // end.
    const std::size_t at = position == 0 ? controls.size() : std::min(std::size_t(position - 1), controls.size());
    controls.insert(controls.begin() + std::ptrdiff_t(at), std::move(command));
    return true;
}

CommandObject* MapSession::FindCommand(std::wstring_view name) const
{
    for (const CComPtr<CommandObject>& command : commands_)
        if (command->CommandName() == name)
            return command.p;
    return nullptr;
}

} // namespace rux::mindmap
