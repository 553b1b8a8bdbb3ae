#pragma once
// The stored properties of a task that its undo units read and write
// directly; the bar colour lives in the task's appearance.

#include "interfaces/RuxInterfaces/RuxInterfaces.h"
#include "platform/oleaut/text/ComBstr.h"

#include <array>
#include <memory>

namespace rux::model {

inline constexpr int UserPropertyCount = 4;

// The texts most tasks never get: ink, notes, the hyperlink and the user
// fields. A task keeps them apart and makes them when one is first stored.
struct RuxTaskRareTexts {
    CComBSTR tabletData{L""};
    CComBSTR notes;
    CComBSTR link;
    CComBSTR linkName;
    CComBSTR linkArguments;
    std::array<CComBSTR, UserPropertyCount> userProperties;
};

// Holds the rare texts of one task from their first store on; a copy holds texts of its own.
class RareTextsRecord {
public:
    RareTextsRecord() = default;
    RareTextsRecord(const RareTextsRecord& other);
    RareTextsRecord& operator=(const RareTextsRecord& other);
    RareTextsRecord(RareTextsRecord&&) noexcept = default;
    RareTextsRecord& operator=(RareTextsRecord&&) noexcept = default;
    ~RareTextsRecord() = default;

    // The texts; their defaults while none was stored.
    const RuxTaskRareTexts& Get() const noexcept { return texts_ ? *texts_ : None(); }
    // The texts to store into, made on first call; null when out of memory.
    RuxTaskRareTexts* Edit() noexcept;

private:
    static const RuxTaskRareTexts& None() noexcept;

    std::unique_ptr<RuxTaskRareTexts> texts_;
};

struct RuxTaskProperties {
    CComBSTR name;
    DATE startDate = 0;
    DATE endDate = 0;
    // Working time in days of 24 hours.
    double duration = 0;
    // The last non-zero duration, given back when the milestone flag is cleared.
    double durationBeforeMilestone = 0;
    LONG priority = prNone;
    LONG durationUnit = duDay;
    LONG percentComplete = 0;
    VARIANT_BOOL bitmappedTask = VARIANT_FALSE;
    VARIANT_BOOL filtered = VARIANT_FALSE;
    RareTextsRecord rareTexts;

    const RuxTaskRareTexts& Texts() const noexcept { return rareTexts.Get(); }
    RuxTaskRareTexts* EditTexts() noexcept { return rareTexts.Edit(); }
};

} // namespace rux::model
