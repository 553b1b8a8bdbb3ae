#pragma once
// What the central object needs of the program around it: the application
// (its main frame, its process-wide flags, the recent-file list) and the main
// frame's operations. The application implements it; tests put a small
// stand-in in its place.

#include "app/shell/host/PaneHost.h"

#include "platform/base/WinHandles.h"
#include "platform/base/WinTypes.h"

#include <string>

struct IGanttChartControl;
struct IMenu;

namespace rux::ink {
class IInkControl;
}

namespace rux::shell {

class IShellFrame {
public:
    virtual ~IShellFrame() = default;
    // Routes a command as if the user chose it.
    virtual void SendCommand(UINT id) = 0;
    // The frame's window-layer handle (the owner of message boxes and dialogs).
    virtual HWND Handle() const = 0;
    // The chart host view's handle, which takes the print commands.
    virtual HWND ViewHandle() const = 0;
    // The chart host view's floating ink window; null when it could not be made.
    virtual ink::IInkControl* InkControl() const = 0;
    virtual bool IsVisible() const = 0;
    virtual void Show(bool show) = 0;
    virtual void BringToFront() = 0;
    // "RuxGanttPro 2 - name", or the plain title for an empty name.
    virtual void SetDocumentTitle(const std::wstring& name) = 0;
    virtual void SetMainMenuMode(bool standalone) = 0;
    virtual void RefreshCommandUI() = 0;
    virtual void SyncZoomCombo() = 0;
    virtual void RefreshCalendarCombo() = 0;
    virtual void ShowTaskNotePane() = 0;
    virtual void ShowTabletHelpBar(bool show) = 0;
    virtual void ShowCellFormat(const std::wstring& font, long size, long fill, long text) = 0;
    // A short line in the status bar.
    virtual void ShowStatusText(const std::wstring& text) = 0;
    // Page tabs of the chart host view.
    virtual void SelectView(long index) = 0;
    virtual void RefreshLists() = 0;
    virtual void AddView(long position, const std::wstring& caption) = 0;
    virtual void DeleteView(long index) = 0;
    // Add-in commands in the menus and on the add-ins bar.
    virtual void AddCommandToFrame(UINT id, long place, const std::wstring& name, const std::wstring& toolTip,
                                   const std::wstring& imagePath) = 0;
    virtual void RemoveCommandFromFrame(UINT id, long place) = 0;
    // The tool tip and picture of a command the frame already shows.
    virtual void SetCommandDescription(UINT id, const std::wstring& toolTip, const std::wstring& imagePath) = 0;
    // Shows an add-in's menu at the cursor and keeps it as the menu shown last.
    virtual void ShowAddinMenu(IMenu* menu) = 0;
    // Shows a menu of the program's resources as a pop-up at a screen point.
    virtual void TrackResourceMenu(int menuNumber, int popupIndex, long x, long y) = 0;
    // The docking panes, for the pane objects of add-ins.
    virtual IPaneHost* PaneHost() = 0;
    // Saves the project, or only its selected tasks, as a template through the template bar.
    virtual void ExportTemplate(bool selected) = 0;
};

class IShellHost {
public:
    virtual ~IShellHost() = default;
    // The main frame, made when none exists; null when it cannot be made.
    virtual IShellFrame* EnsureMainFrame() = 0;
    // The main frame, or null.
    virtual IShellFrame* Frame() = 0;
    virtual void SetStandaloneInterface(bool standalone) = 0;
    // Whether the user controls the application (it then outlives its clients).
    virtual void SetUserControl(bool user) = 0;
    virtual void AddRecentFile(const std::wstring& path) = 0;
    // Ends the message loop once the current command returns.
    virtual void PostQuit() = 0;
    // The last strong client connection went; without the user in control the program ends.
    virtual void LastClientGone() = 0;
    // The name of the language in use ("English").
    virtual std::wstring LanguageName() const = 0;
};

} // namespace rux::shell
