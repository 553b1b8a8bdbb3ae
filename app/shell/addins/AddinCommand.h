#pragma once
// A command made for an add-in by IApplication::AddCommand: an id from the
// add-in command range, a name, a tool tip, a place in the main window and
// an icon path. The add-in hears Click and UpdateState through _ICommandEvents.

#include "interfaces/RuxInterfaces/RuxInterfacesDispatch.h"
#include "platform/com/connections/ConnectionPointContainerImpl.h"
#include "platform/com/objects/ComObject.h"
#include "platform/dispatch/DispatchImpl.h"
#include "platform/oleaut/text/ComBstr.h"

#include <functional>
#include <string>

namespace rux::shell {

class AddinCommand final : public ComObject<DispatchImpl<ICommand>, ConnectionPointContainerImpl> {
public:
    // Told when the place changes, so the frame moves the command; may be empty.
    using PlaceChanged = std::function<void(AddinCommand&, RuxGUIPlace oldPlace)>;
    // Told when the tool tip or the picture changes; may be empty.
    using Described = std::function<void(AddinCommand&)>;

    AddinCommand(LONG id, std::wstring name, PlaceChanged placeChanged, Described described = nullptr);

    LONG Id() const { return id_; }
    const std::wstring& Name() const { return name_; }
    std::wstring ToolTip() const;
    std::wstring ImagePath() const;
    RuxGUIPlace Place() const { return place_; }
    void ForgetFrame()
    {
        placeChanged_ = nullptr;
        described_ = nullptr;
    }

    // Fires Click to every sink.
    HRESULT FireClick();
    // Fires UpdateState; enabled and checked count only as VARIANT_TRUE.
    HRESULT FireUpdateState(bool& enabled, bool& checked);

    HRESULT get_ID(LONG* id) override;
    HRESULT get_ToolTip(BSTR* toolTip) override;
    HRESULT put_ToolTip(BSTR toolTip) override;
    HRESULT get_GUIPlace(RuxGUIPlace* place) override;
    HRESULT put_GUIPlace(RuxGUIPlace place) override;
    HRESULT get_ImagePath(BSTR* path) override;
    HRESULT put_ImagePath(BSTR path) override;

private:
    LONG id_;
    std::wstring name_;
    CComBSTR toolTip_;
    CComBSTR imagePath_;
    RuxGUIPlace place_ = RuxGUIPlace(0);
    PlaceChanged placeChanged_;
    Described described_;
    ConnectionPoint& events_;
};

} // namespace rux::shell
