#pragma once
// A document GUID's text held once for the many employment records made for
// one document. A counted pointer one pointer wide: a large project has a
// record per task, and the records keep it beside the rest of their values.

#include "platform/oleaut/text/ComBstr.h"

#include <atomic>
#include <memory>
#include <utility>

namespace rux::model {

class SharedGuid {
public:
    SharedGuid() noexcept = default;
    // A text of its own holding guid; std::bad_alloc when there is no room for it.
    static SharedGuid Make(CComBSTR guid) { return SharedGuid(new Shared{std::move(guid)}); }

    SharedGuid(const SharedGuid& other) noexcept : shared_(other.shared_)
    {
        if (shared_ != nullptr)
            shared_->holders.fetch_add(1, std::memory_order_relaxed);
    }
    SharedGuid(SharedGuid&& other) noexcept : shared_(std::exchange(other.shared_, nullptr)) {}
    SharedGuid& operator=(SharedGuid other) noexcept
    {
        std::swap(shared_, other.shared_);
        return *this;
    }
    ~SharedGuid() { reset(); }

    void reset() noexcept
    {
        if (shared_ != nullptr && shared_->holders.fetch_sub(1, std::memory_order_acq_rel) == 1)
            delete shared_;
        shared_ = nullptr;
    }
    explicit operator bool() const noexcept { return shared_ != nullptr; }
    const CComBSTR& operator*() const noexcept { return shared_->text; }
    const CComBSTR* operator->() const noexcept { return std::addressof(shared_->text); }

private:
    struct Shared {
        CComBSTR text;
        std::atomic<unsigned long> holders{1};
    };
    explicit SharedGuid(Shared* shared) noexcept : shared_(shared) {}

    Shared* shared_ = nullptr;
};

} // namespace rux::model
