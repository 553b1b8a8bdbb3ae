#pragma once
// The objects of this process that other processes hold, each under one id
// for as long as any process holds it, with the references each process
// holds. A process's first reference to an object and its last one are told
// to the object through IExternalConnection, when it has that interface.

#include "platform/com/activation/ComPtr.h"
#include "platform/com/interfaces/DispatchInterface.h"

#include <cstdint>
#include <map>
#include <string>

namespace bridge {

class ObjectExports {
public:
    // The object's id, counting one more reference of client's. An object has
    // one id; an IDispatch of another of its dual interfaces (asDispatch, not
    // the object's own IDispatch) is exported apart, so calls reach that interface.
    uint64_t Add(IUnknown* object, bool asDispatch, const std::string& client);
    // Counts one more reference of client's to an exported object; false when there is no such id.
    bool AddHolder(uint64_t id, const std::string& client);
    // The exported object of id as it was passed, or null.
    CComPtr<IUnknown> Find(uint64_t id) const;
    // What calls by DISPID on id reach; null when there is no such id or no IDispatch.
    CComPtr<IDispatch> Dispatch(uint64_t id) const;
    bool IsHeldBy(uint64_t id, const std::string& client) const;
    // Drops up to count of client's references; an object goes with its last one.
    void Release(uint64_t id, const std::string& client, uint64_t count);
    // A process left the bus: its references go.
    void DropClient(const std::string& client);
    size_t Count() const { return entries_.size(); }

private:
    struct Entry {
        CComPtr<IUnknown> object;
        CComPtr<IDispatch> view; // the interface calls go to, when not the object's own IDispatch
        std::map<std::string, uint64_t> holders;
    };
    void Connect(IUnknown* object, bool add);

    std::map<uint64_t, Entry> entries_;
    std::map<IUnknown*, uint64_t> ids_;
    uint64_t lastId_ = 0;
};

} // namespace bridge
