#pragma once
// The main frame's docking panes as the pane objects of add-ins see them:
// each pane known by its bar id (the id of its show/hide command), the
// built-in panes and the panes made for add-ins alike.

#include "platform/base/WinHandles.h"
#include "platform/base/WinTypes.h"

#include <string>

namespace rux::shell {

class IPaneHost {
public:
    virtual ~IPaneHost() = default;
    // Makes a pane titled name, docked on the right and collapsed to a tab.
    // Its id, the next of a process-wide count from 8000, goes to id even when
    // no pane could be made; false then.
    virtual bool CreateAddinPane(const std::wstring& name, UINT& id) = 0;
    // Takes a pane made by CreateAddinPane out of the frame and destroys it
    // with the window it shows; other ids are left alone.
    virtual void RemoveAddinPane(UINT id) = 0;
    virtual bool HasPane(UINT id) const = 0;
    // Shown means docked or collapsed to a tab.
    virtual bool IsPaneShown(UINT id) const = 0;
    virtual void ShowPane(UINT id, bool show) = 0;
    virtual std::wstring PaneTitle(UINT id) const = 0;
    virtual void SetPaneTitle(UINT id, const std::wstring& title) = 0;
    // The window the pane shows; null when it shows none.
    virtual HWND PaneContent(UINT id) const = 0;
    // Makes the window the pane's content; false for a bad handle or when the pane has one.
    virtual bool SetPaneContent(UINT id, HWND window) = 0;
    // The picture file becomes the icon of the id's command entry and of the
    // pane; a file that cannot be read changes nothing.
    virtual void SetPaneImage(UINT id, const std::wstring& path) = 0;
    // Shows the pane pinned open, docked.
    virtual void ActivatePane(UINT id) = 0;
};

} // namespace rux::shell
