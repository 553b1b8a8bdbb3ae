#pragma once
// The handle table seen through the typed handles: each handle type belongs to
// one kind of object, so a lookup through a handle of the wrong type fails like
// a stale one.

#include "platform/base/HandleTable.h"
#include "platform/base/WinHandles.h"

#include <memory>

namespace rux::win {

template <class Handle>
struct HandleKindOf;

#define RUX_HANDLE_KIND(handle, kind)                         \
    template <>                                               \
    struct HandleKindOf<handle> {                             \
        static constexpr HandleKind value = HandleKind::kind; \
    }

RUX_HANDLE_KIND(HWND, Window);
RUX_HANDLE_KIND(HDC, DeviceContext);
RUX_HANDLE_KIND(HBITMAP, Bitmap);
RUX_HANDLE_KIND(HFONT, Font);
RUX_HANDLE_KIND(HPEN, Pen);
RUX_HANDLE_KIND(HBRUSH, Brush);
RUX_HANDLE_KIND(HRGN, Region);
RUX_HANDLE_KIND(HIMAGELIST, ImageList);
RUX_HANDLE_KIND(HCURSOR, Cursor);
RUX_HANDLE_KIND(HICON, Icon);
RUX_HANDLE_KIND(HMENU, Menu);

#undef RUX_HANDLE_KIND

// Enters the object in the table; null when the table is full or the object is null.
template <class Handle>
Handle AddHandle(std::shared_ptr<HandleObject> object)
{
    return HandleFromNumber<Handle>(HandleTable::Instance().Add(std::move(object)));
}

// The object behind the handle, or null for a null, stale or unknown handle or
// one of another kind.
template <class Object, class Handle>
std::shared_ptr<Object> FindHandle(Handle handle)
{
    return HandleTable::Instance().FindAs<Object>(HandleNumber(handle), HandleKindOf<Handle>::value);
}

// The object behind a drawing object of any kind.
inline std::shared_ptr<HandleObject> FindAnyHandle(HGDIOBJ handle)
{
    return HandleTable::Instance().Find(HandleNumber(handle));
}

// Makes the handle stale; false when it already was.
template <class Handle>
bool RemoveHandle(Handle handle)
{
    return HandleTable::Instance().Remove(HandleNumber(handle));
}

} // namespace rux::win
