#pragma once
// The collection of the main frame's docking panes handed to add-ins: the
// five built-in panes at indexes 0 to 4, listed once a main frame exists, and
// the panes add-ins make with Add, which only add-in panes leave by Delete.

#include "app/shell/addins/AddinPane.h"

#include <vector>

namespace rux::shell {

class AddinPanes final : public ComObject<DispatchImpl<IPanes>> {
public:
    explicit AddinPanes(AddinPane::FrameLookup frame);
    ~AddinPanes() override;
    // The frame is no longer reachable: every pane fails from now on.
    void ForgetFrame();

    HRESULT get__NewEnum(IUnknown** enumerator) override;
    HRESULT Item(LONG index, IPane** pane) override;
    HRESULT get_Count(LONG* count) override;
    HRESULT Add(LONG window, BSTR iconPath, BSTR name, IPane** pane) override;
    HRESULT Delete(LONG index) override;

private:
    // Lists the built-in panes in front once there is a frame.
    void ListBuiltInPanes();

    AddinPane::FrameLookup frame_;
    std::vector<CComPtr<AddinPane>> panes_;
    bool builtInsListed_ = false;
};

} // namespace rux::shell
