#pragma once
// The bar colour of one task, or, in the task tree, the colour given to new
// tasks. Embedded in its task or tree, whose reference count it shares.

#include "interfaces/RuxInterfaces/RuxInterfaces.h"
#include "interfaces/RuxInterfaces/RuxInterfacesDispatch.h"
#include "platform/com/objects/ComObject.h"
#include "platform/dispatch/DispatchImpl.h"

namespace rux::model {

class RuxTask;

// The colour of a bar that has none of its own; drawn in the default colour.
inline constexpr LONG DefaultBarColor = 0x2000000;

class RuxTaskAppearance : public ComEmbeddedObject<DispatchImpl<ITaskAppearance>> {
public:
    // ownerTask is null for the tree's default appearance.
    RuxTaskAppearance(IUnknown* outer, RuxTask* ownerTask) noexcept : ComEmbeddedObject(outer), ownerTask_(ownerTask) {}

    HRESULT get_Color(LONG* color) override;
    HRESULT put_Color(LONG color) override;

    // The stored colour, without undo.
    LONG Color() const noexcept { return color_; }
    void StoreColor(LONG color) noexcept { color_ = color; }
    // Back to the state of the tree's default appearance: no owner task, no colour of its own.
    void Reset() noexcept;

private:
    RuxTask* ownerTask_;
    LONG color_ = DefaultBarColor;
};

} // namespace rux::model
