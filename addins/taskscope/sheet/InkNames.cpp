/*
 * Turns a task's ink into a bitmap through a replaceable renderer and keeps it with its pixel size
 * until that task is rendered again or forgotten, or everything is cleared.
 */
#include "addins/taskscope/sheet/InkNames.h"

#include "platform/gdi/objects/Gdi.h"
#include "platform/ink/overlay/InkNamePicture.h"

namespace rux::taskscope {

InkNames::InkNames()
    : renderer_([](HWND window, const std::wstring& inkText) { return rux::ink::RenderInkName(window, inkText, 0.5); })
{
}

InkNames::~InkNames()
{
    Clear();
}

const InkPicture* InkNames::Render(ITask* task, HWND window, const std::wstring& inkText)
{
    // The earlier bitmap goes first, so a failed drawing leaves the task without a picture rather
    // than with a stale one.
    Forget(task);
    HBITMAP bitmap = renderer_ ? renderer_(window, inkText) : nullptr;
    if (bitmap == nullptr)
        return nullptr;
    BITMAP info{};
    GetObjectW(bitmap, sizeof info, &info);
    InkPicture& picture = pictures_[CComPtr<ITask>(task)];
    picture = InkPicture{bitmap, static_cast<int>(info.bmWidth), static_cast<int>(info.bmHeight)};
    // Map elements stay in place when others are added or erased, so the pointer holds until this
    // task's own entry goes.
    return &picture;
}

const InkPicture* InkNames::Find(ITask* task) const
{
    const auto found = pictures_.find(CComPtr<ITask>(task));
    return found == pictures_.end() ? nullptr : &found->second;
}

void InkNames::Forget(ITask* task)
{
    const auto found = pictures_.find(CComPtr<ITask>(task));
    if (found == pictures_.end())
        return;
    DeleteObject(found->second.bitmap);
    pictures_.erase(found);
}

void InkNames::Clear()
{
    for (auto& [task, picture] : pictures_)
        DeleteObject(picture.bitmap);
    pictures_.clear();
}

} // namespace rux::taskscope
