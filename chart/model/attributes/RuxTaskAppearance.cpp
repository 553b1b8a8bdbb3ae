/*
 * Gives out the appearance's colour and routes changes to it: one that belongs to a task is
 * changed through an undoable command, while the default appearance stores the colour directly.
 */
#include "chart/model/attributes/RuxTaskAppearance.h"

#include "chart/model/tasks/task/RuxTask.h"
#include "chart/model/tasks/task/ucModifyTask.h"
#include "chart/model/undo/RuxUndoManager.h"
#include "platform/oleaut/variant/ComVariant.h"

namespace rux::model {

RuxTask* RuxTaskAppearance::OwnerTask() const noexcept
{
    return inTask_ ? &RuxTask::OfIdentity(Owner()) : nullptr;
}

HRESULT RuxTaskAppearance::get_Color(LONG* color)
{
    if (color == nullptr)
        return E_POINTER;
    *color = color_;
    return S_OK;
}

HRESULT RuxTaskAppearance::put_Color(LONG color)
{
    RuxTask* ownerTask = OwnerTask();
    // Putting the current colour again takes this branch too, so it adds no undo step.
    if (ownerTask == nullptr || color == color_) {
        color_ = color;
        return S_OK;
    }
    CComVariant value(static_cast<int>(color), VT_I4);
    return RuxUndoManager::Instance().ExecuteNew<ucModifyTask>(ownerTask->Id(), tpAppearance, value);
}

void RuxTaskAppearance::Reset() noexcept
{
    inTask_ = false;
    color_ = DefaultBarColor;
}

} // namespace rux::model
