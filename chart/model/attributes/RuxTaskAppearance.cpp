#include "chart/model/attributes/RuxTaskAppearance.h"

#include "chart/model/tasks/task/RuxTask.h"
#include "chart/model/tasks/task/ucModifyTask.h"
#include "chart/model/undo/RuxUndoManager.h"
#include "platform/oleaut/variant/ComVariant.h"

namespace rux::model {

HRESULT RuxTaskAppearance::get_Color(LONG* color)
{
    if (color == nullptr)
        return E_POINTER;
    *color = color_;
    return S_OK;
}

HRESULT RuxTaskAppearance::put_Color(LONG color)
{
    if (ownerTask_ == nullptr || color == color_) {
        color_ = color;
        return S_OK;
    }
    CComVariant value(static_cast<int>(color), VT_I4);
    return RuxUndoManager::Instance().ExecuteNew<ucModifyTask>(ownerTask_->Id(), tpAppearance, value);
}

void RuxTaskAppearance::Reset() noexcept
{
    ownerTask_ = nullptr;
    color_ = DefaultBarColor;
}

} // namespace rux::model
