/*
 * Gives a task's rarely used texts copy-on-demand storage: a record stays empty and reads shared
 * defaults until Edit allocates its own set.
 */
#include "chart/model/tasks/task/RuxTaskProperties.h"

#include <new>

namespace rux::model {

RareTextsRecord::RareTextsRecord(const RareTextsRecord& other)
    : texts_(other.texts_ ? std::make_unique<RuxTaskRareTexts>(*other.texts_) : nullptr)
{
}

RareTextsRecord& RareTextsRecord::operator=(const RareTextsRecord& other)
{
    if (this != &other)
        texts_ = other.texts_ ? std::make_unique<RuxTaskRareTexts>(*other.texts_) : nullptr;
    return *this;
}

RuxTaskRareTexts* RareTextsRecord::Edit() noexcept
{
    if (!texts_)
        texts_.reset(new (std::nothrow) RuxTaskRareTexts);
    return texts_.get();
}

// One constant instance serves all empty records, so reading never allocates and cannot fail for
// memory.
const RuxTaskRareTexts& RareTextsRecord::None() noexcept
{
    static const RuxTaskRareTexts none;
    return none;
}

} // namespace rux::model
