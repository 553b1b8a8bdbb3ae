#pragma once
// Version 5's add-ins. The program loads, at its start, every add-in named by
// a key under HKEY_LOCAL_MACHINE\SOFTWARE\Mindjet\MindManager\5\AddIns whose
// LoadBehavior asks for loading at start (bit 2): the key's name is the
// add-in's ProgID, its class is made in process and connected with the
// program's application object; it is disconnected when the program ends.
// An add-in that cannot be made or refuses the connection is left out and
// named in the loader's errors.

#include "platform/com/activation/ComPtr.h"
#include "platform/oleaut/variant/ComVariant.h"

#include <string>
#include <vector>

struct IDispatch;

namespace rux::mindmap {

inline constexpr const wchar_t* kVersion5AddinsKey = L"SOFTWARE\\Mindjet\\MindManager\\5\\AddIns";

class AddinLoader {
public:
    // application is what add-ins are connected with; the loader holds it.
    explicit AddinLoader(IDispatch* application);
    ~AddinLoader(); // disconnects what it connected
    AddinLoader(const AddinLoader&) = delete;
    AddinLoader& operator=(const AddinLoader&) = delete;

    // Connects every add-in to load at start, passing the custom array made
    // of the given elements (by default one element, TRUE: "put your buttons
    // on the tool bar"). The number connected.
    std::size_t LoadAll(const std::vector<CComVariant>& custom = {CComVariant(true)});
    void UnloadAll();

    const std::vector<std::wstring>& LoadedProgIds() const { return progIds_; }
    const std::vector<std::wstring>& Errors() const { return errors_; }

private:
    bool Load(const std::wstring& progId, const std::vector<CComVariant>& custom);

    CComPtr<IDispatch> application_;
    std::vector<CComPtr<IDispatch>> addins_; // connected, in load order
    std::vector<std::wstring> progIds_;
    std::vector<std::wstring> errors_;
};

} // namespace rux::mindmap
