#pragma once
// A reference to the resource collection that notices when the collection is
// gone. Undo units live in the process-wide history and assignment lists in
// tasks that clients may hold, both possibly longer than the chart control
// that embeds the collection; they keep this instead of a plain pointer.

#include <memory>

namespace rux::model {

class RuxResources;

class ResourcesRef {
public:
    ResourcesRef() = default;
    explicit ResourcesRef(const std::shared_ptr<RuxResources* const>& self) : self_(self) {}

    // The collection; null once it is gone or when none was given.
    RuxResources* Get() const noexcept
    {
        std::shared_ptr<RuxResources* const> self = self_.lock();
        return self ? *self : nullptr;
    }

private:
    std::weak_ptr<RuxResources* const> self_;
};

} // namespace rux::model
