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
    // inTask: outer is the identity of the task whose appearance this is; false for the tree's default appearance.
    RuxTaskAppearance(IUnknown* outer, bool inTask) noexcept : ComEmbeddedObject(outer), inTask_(inTask) {}

    HRESULT get_Color(LONG* color) override;
    HRESULT put_Color(LONG color) override;

    // The stored colour, without undo.
    LONG Color() const noexcept { return color_; }
    void StoreColor(LONG color) noexcept { color_ = color; }
    // Back to the state of the tree's default appearance: no owner task, no colour of its own.
    void Reset() noexcept;

private:
    // The task the appearance belongs to; null for the tree's default appearance.
    RuxTask* OwnerTask() const noexcept;

    LONG color_ = DefaultBarColor;
    // The owner task is found from the identity: a task keeps a flag where it would keep a pointer.
    bool inTask_;
};

} // namespace rux::model
