/*
 * Hands both calls to the ink layer and returns its results unchanged, so a failed load or drawing
 * is left to the caller.
 */
#include "chart/control/tasktree/TaskTreeInkName.h"

#include "platform/ink/overlay/InkNamePicture.h"

namespace rux::control {

HRESULT TaskTreeInkName::LoadInk(IInkNameOverlay& overlay, const std::wstring& inkText)
{
    return rux::ink::LoadInkName(overlay, inkText);
}

HBITMAP TaskTreeInkName::Render(HWND window, const std::wstring& inkText, double scale)
{
    return rux::ink::RenderInkName(window, inkText, scale);
}

} // namespace rux::control
