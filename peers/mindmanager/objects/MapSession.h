#pragma once
// The state of one mind-map program: its open maps, the active one, and the
// event subscriptions, which hear every change of every open map while they
// are enabled and their kind mask holds the change's kind.

#include "peers/mindmanager/map/MapDocument.h"
#include "platform/com/activation/ComPtr.h"

#include <memory>
#include <vector>

struct IDispatch;

namespace rux::mindmap {

class CommandObject;
class DocumentObject;
class SubscriptionObject;

class MapSession : public std::enable_shared_from_this<MapSession> {
public:
    MapSession();
    ~MapSession();

    // A new empty map or a map read from a file; it becomes the active one.
    CComPtr<DocumentObject> AddNew();
    CComPtr<DocumentObject> Open(const std::filesystem::path& file, std::wstring* error);
    // Takes a closed map out of the list; the next one becomes active.
    void Remove(DocumentObject* document);
    const std::vector<CComPtr<DocumentObject>>& Documents() const { return documents_; }
    DocumentObject* Active() const;
    void Activate(DocumentObject* document);

    bool Visible() const { return visible_; }
    void SetVisible(bool visible) { visible_ = visible; }

    void AddSubscription(SubscriptionObject* subscription);
    void RemoveSubscription(SubscriptionObject* subscription);
    // Raises an event at every subscription that is enabled for its kind.
    void Fire(MapEventKind kind, MapEventPhase phase, IDispatch* object, bool attachments);
    // Whether a subscription passes an event of the kind on now.
    bool AnyHears(MapEventKind kind) const;

    // Version 5's command list and bars.
    static constexpr std::size_t kBarCount = 5;
    const std::vector<CComPtr<CommandObject>>& Commands() const { return commands_; }
    void AddCommand(CComPtr<CommandObject> command);
    bool RemoveCommand(LONG index); // from 1; the command leaves the bars too
    const std::vector<CComPtr<CommandObject>>& Bar(std::size_t bar) const { return bars_[bar]; }
    bool PlaceCommand(std::size_t bar, CComPtr<CommandObject> command, LONG position); // 0 appends
    CommandObject* FindCommand(std::wstring_view name) const;

private:
    std::vector<CComPtr<CommandObject>> commands_;
    std::vector<CComPtr<CommandObject>> bars_[kBarCount];
    std::vector<CComPtr<DocumentObject>> documents_;
    DocumentObject* active_ = nullptr;
    std::vector<SubscriptionObject*> subscriptions_; // each removes itself when it goes
    bool visible_ = true;
};

} // namespace rux::mindmap
