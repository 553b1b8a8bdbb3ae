/*
 * Wraps a tracking tooltip control whose place and visibility are set by messages instead of by
 * hovering. Create must succeed first; until then the other calls do nothing. Show activates the
 * tool and then places it, and the shown flag it sets lets Update through until Hide or Destroy
 * clears it.
 */
#include "chart/control/ganttpane/editing/DragTooltip.h"

#include "platform/controls/CommonControls.h"
#include "platform/win/messages/InputApi.h"

namespace rux::control {

namespace {

// The control finds a tool by hwnd and uId, so this must build the same pair for adding, showing
// and hiding. The callback text makes the control ask owner by notification.
TOOLINFOW ToolOf(HWND owner)
{
    TOOLINFOW tool{};
    tool.uFlags = TTF_IDISHWND | TTF_TRACK | TTF_ABSOLUTE;
    tool.hwnd = owner;
    tool.uId = reinterpret_cast<UINT_PTR>(owner);
    tool.lpszText = LPSTR_TEXTCALLBACKW;
    return tool;
}

} // namespace

DragTooltip::~DragTooltip()
{
    Destroy();
}

bool DragTooltip::Create(HWND owner)
{
    owner_ = owner;
    tooltip_ = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, L"", WS_POPUP | TTS_NOPREFIX | TTS_ALWAYSTIP, 0, 0, 0, 0,
                               owner, nullptr, nullptr, nullptr);
    if (tooltip_ == nullptr)
        return false;
    TOOLINFOW tool = ToolOf(owner);
    SendMessageW(tooltip_, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
    return true;
}

void DragTooltip::Destroy()
{
    // An owned popup is destroyed along with its owner, so the handle may already be dead here.
    if (tooltip_ != nullptr && IsWindow(tooltip_))
        DestroyWindow(tooltip_);
    tooltip_ = nullptr;
    shown_ = false;
}

void DragTooltip::Show()
{
    if (tooltip_ == nullptr)
        return;
    TOOLINFOW tool = ToolOf(owner_);
    SendMessageW(tooltip_, TTM_TRACKACTIVATE, TRUE, reinterpret_cast<LPARAM>(&tool));
    shown_ = true;
    Move();
}

void DragTooltip::Move()
{
    if (tooltip_ == nullptr)
        return;
    POINT cursor{};
    GetCursorPos(&cursor);
    SendMessageW(tooltip_, TTM_TRACKPOSITION, 0, MakePointLParam(cursor.x + 15, cursor.y));
}

void DragTooltip::Hide()
{
    if (tooltip_ == nullptr)
        return;
    TOOLINFOW tool = ToolOf(owner_);
    SendMessageW(tooltip_, TTM_TRACKACTIVATE, FALSE, reinterpret_cast<LPARAM>(&tool));
    shown_ = false;
}

void DragTooltip::Update()
{
    if (tooltip_ != nullptr && shown_)
        SendMessageW(tooltip_, TTM_UPDATE, 0, 0);
}

} // namespace rux::control
