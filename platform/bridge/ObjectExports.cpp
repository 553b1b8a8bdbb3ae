/*
 * Keeps the table of this process's objects that other processes refer to, counting references per
 * object and client. Add finds or makes an object's id and counts through AddHolder; Release takes
 * references back, DropClient does so for a whole client, and an entry goes with its last holder.
 * entries_ leads from id to object and ids_ from interface pointer to id, so both must change
 * together.
 */
#include "platform/bridge/ObjectExports.h"

#include "platform/com/activation/ExternalConnection.h"

#include <vector>

namespace bridge {

void ObjectExports::Connect(IUnknown* object, bool add)
{
    CComPtr<IExternalConnection> connection;
    if (FAILED(object->QueryInterface(IID_IExternalConnection, reinterpret_cast<void**>(&connection))))
        return;
    if (add)
        connection->AddConnection(EXTCONN_STRONG, 0);
    else
        connection->ReleaseConnection(EXTCONN_STRONG, 0, TRUE);
}

uint64_t ObjectExports::Add(IUnknown* object, bool asDispatch, const std::string& client)
{
    // One id per object: its IUnknown is its identity.
    CComPtr<IUnknown> identity;
    if (object == nullptr || FAILED(object->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&identity))))
        return 0;
    CComPtr<IDispatch> own;
    object->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(&own));
    // With identity A and own IDispatch B, passing B gives A's id, while passing another dual
    // interface C as a dispatch gives C an entry of its own.
    const bool otherView = asDispatch && object != identity.p && object != static_cast<IUnknown*>(own.p);
    IUnknown* key = otherView ? object : identity.p;
    auto known = ids_.find(key);
    uint64_t id = 0;
    if (known != ids_.end()) {
        id = known->second;
    } else {
        // Ids start at 1 and are not reused; 0 is Add's answer for failure.
        id = ++lastId_;
        entries_[id].object = identity;
        if (otherView)
            entries_[id].view = static_cast<IDispatch*>(object);
        // The key is a bare pointer. The entry's references keep its object alive, so the address
        // cannot pass to another object while it is listed.
        ids_[key] = id;
    }
    AddHolder(id, client);
    return id;
}

bool ObjectExports::AddHolder(uint64_t id, const std::string& client)
{
    auto entry = entries_.find(id);
    if (entry == entries_.end())
        return false;
    // A new client's count starts at 0, so only its first reference is told to the object.
    if (entry->second.holders[client]++ == 0) {
        CComPtr<IUnknown> object = entry->second.object;
        Connect(object, true);
    }
    return true;
}

CComPtr<IUnknown> ObjectExports::Find(uint64_t id) const
{
    auto entry = entries_.find(id);
    if (entry == entries_.end())
        return {};
    if (entry->second.view)
        return CComPtr<IUnknown>(static_cast<IUnknown*>(entry->second.view.p));
    return entry->second.object;
}

CComPtr<IDispatch> ObjectExports::Dispatch(uint64_t id) const
{
    auto entry = entries_.find(id);
    if (entry == entries_.end())
        return {};
    if (entry->second.view)
        return entry->second.view;
    CComPtr<IDispatch> own;
    entry->second.object->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(&own));
    return own;
}

bool ObjectExports::IsHeldBy(uint64_t id, const std::string& client) const
{
    auto entry = entries_.find(id);
    return entry != entries_.end() && entry->second.holders.count(client) != 0;
}

void ObjectExports::Release(uint64_t id, const std::string& client, uint64_t count)
{
    auto entry = entries_.find(id);
    if (entry == entries_.end())
        return;
    auto holder = entry->second.holders.find(client);
    if (holder == entry->second.holders.end())
        return;
    // With 3 references held, releasing 2 leaves 1, while releasing 3 or 5 drops the client.
    if (holder->second > count) {
        holder->second -= count;
        return;
    }
    entry->second.holders.erase(holder);
    CComPtr<IUnknown> object = entry->second.object;
    if (entry->second.holders.empty()) {
        // Must be the key Add chose, and must be read before the entry is erased.
        ids_.erase(entry->second.view ? static_cast<IUnknown*>(entry->second.view.p) : object.p);
        entries_.erase(entry);
    }
    // Last: the object may end the program, or call back into the table.
    Connect(object, false);
}

void ObjectExports::DropClient(const std::string& client)
{
    // The ids are collected first because Release may erase entries, which would upset a loop over
    // the table.
    std::vector<uint64_t> held;
    for (const auto& [id, entry] : entries_)
        if (entry.holders.count(client) != 0)
            held.push_back(id);
    // No count is greater than UINT64_MAX, so this drops all of the client's references at once.
    for (uint64_t id : held)
        Release(id, client, UINT64_MAX);
}

} // namespace bridge
