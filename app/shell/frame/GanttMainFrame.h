#pragma once
// The program's main window: the menus of the standalone or host mode, the
// standard, formatting, project pages, zoom and add-ins tool bars, the status
// bar, the docking panes and the chart host view in the middle. Every
// command id of the window is routed here, in a fixed order, to the sheet
// list, add-in menus and commands, the fixed command table of the action
// handler, the language list and the recent files.
//
// The window has a handle in the window layer (the chart host view's parent):
// WM_COMMAND sent to it is routed like a menu choice, WM_CLOSE runs File >
// Exit, and dialogs and message boxes take it as their owner.

#include "app/shell/host/DocumentSite.h"
#include "app/shell/host/ShellHost.h"

#include "interfaces/RuxInterfaces/RuxInterfaces.h"
#include "platform/com/activation/ComPtr.h"
#include "platform/frame/CommandTarget.h"
#include "platform/frame/MainFrame.h"
#include "platform/win/windows/WindowApi.h"

#include <QPointer>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QComboBox;

namespace rux::notes {
class TaskNotePaneWidget;
}
namespace rux::pane {
class TaskInfoPane;
} // namespace rux::pane
namespace rux::templates {
class RuxTemplateBar;
}
namespace rux::recognition {
class TabletRecognizeCommand;
}

namespace rux::shell {

class AddinPaneBars;
class GanttChartView;
class TemplateBarSite;
class RuxHelpBrowser;

// The saved main-window rectangle and state.
struct WindowPlacement {
    LONG left = INT32_MIN;
    LONG top = INT32_MIN;
    LONG width = INT32_MIN;
    LONG height = INT32_MIN;
    LONG maximized = 0;
};

// Whether a saved rectangle is used: its corner lies before the screen's
// far edges and its far edges after the screen's origin (64-bit sums, so the
// unset values never wrap).
bool PlacementFits(const WindowPlacement& placement, int screenWidth, int screenHeight);

// The language names: the files "*.xml" of the folder without their
// extension, "Params" left out.
std::vector<std::wstring> EnumerateLanguages(const std::wstring& folder);

class GanttMainFrame final : public IShellFrame, private frame::ICommandTarget {
public:
    struct Services {
        // The application's own commands (exit, about, user guide, updates,
        // recent files); true when handled.
        std::function<bool(UINT id)> applicationCommand;
        std::function<std::vector<std::wstring>()> recentFiles;
        std::function<std::wstring()> languageName;
        std::function<void(const std::wstring&)> storeLanguage;
    };

    GanttMainFrame(std::unique_ptr<DocumentSite> central, Services services, WindowPlacement& placement);
    ~GanttMainFrame() override;

    // Builds the window, its bars, panes and view; false when the chart
    // control cannot be made.
    bool Create(bool standalone);
    void SetActionHandler(IActionHandler* handler) { handler_ = handler; }

    frame::MainFrame& Window() { return *frame_; }
    GanttChartView& View() { return *view_; }
    IGanttChartControl* ChartControl() const;
    const std::vector<std::wstring>& Languages() const { return languages_; }
    bool IsHostMenu() const { return !standalone_; }
    HMENU Menu() const { return menu_; }
    QComboBox* ZoomBox() const { return zoomBox_; }
    QComboBox* CalendarBox() const;

    // Routing: a command (update == nullptr) or a state request.
    bool Route(UINT id, frame::CommandUpdate* update);
    void RebuildSheetMenu();
    void RebuildRecentFiles();
    // Keeps the placement current from the window.
    void TrackPlacement();

    // IShellFrame
    void SendCommand(UINT id) override;
    HWND Handle() const override { return handle_; }
    HWND ViewHandle() const override;
    ink::IInkControl* InkControl() const override;
    bool IsVisible() const override;
    void Show(bool show) override;
    void BringToFront() override;
    void SetDocumentTitle(const std::wstring& name) override;
    void SetMainMenuMode(bool standalone) override;
    void RefreshCommandUI() override;
    void SyncZoomCombo() override;
    void RefreshCalendarCombo() override;
    void ShowTaskNotePane() override;
    void ShowTabletHelpBar(bool show) override;
    void ShowCellFormat(const std::wstring& font, long size, long fill, long text) override;
    void ShowStatusText(const std::wstring& text) override;
    // A text that stays in the message pane until another replaces it (an
    // empty text clears it): what a sheet says of a refused value.
    void ShowMessageText(const std::wstring& text);
    void SelectView(long index) override;
    void RefreshLists() override;
    void AddView(long position, const std::wstring& caption) override;
    void DeleteView(long index) override;
    void AddCommandToFrame(UINT id, long place, const std::wstring& name, const std::wstring& toolTip,
                           const std::wstring& imagePath) override;
    void RemoveCommandFromFrame(UINT id, long place) override;
    void SetCommandDescription(UINT id, const std::wstring& toolTip, const std::wstring& imagePath) override;
    void ShowAddinMenu(IMenu* menu) override;
    void TrackResourceMenu(int menuNumber, int popupIndex, long x, long y) override;
    IPaneHost* PaneHost() override;
    void ExportTemplate(bool selected) override;

    // The formatting bar's boxes and colours written to the active sheet's selection.
    void ApplyFontSelection();
    void ApplyColor(long color, UINT button);
    void RefreshColorButtons();
    QComboBox* FontBox() const { return fontBox_; }
    QComboBox* SizeBox() const { return sizeBox_; }

    // The add-in menu shown last (for tests).
    IMenu* ShownAddinMenu() const { return shownMenu_; }
    // The browser inside the help pane or the Tablet PC help pane.
    RuxHelpBrowser* HelpBrowser(UINT paneId) const;
    // Shows the help pane, pinned, on the page.
    void ShowHelpPage(const std::wstring& page);
    // The task note pane inside its docking pane.
    notes::TaskNotePaneWidget* NotePane() const { return notePane_; }
    // The task information pane (for tests).
    pane::TaskInfoPane* InfoPane() const { return taskInfoPane_.get(); }
    // The template bar's content (for tests).
    templates::RuxTemplateBar* TemplateBar() const { return templateBar_; }

private:
    // ICommandTarget
    bool OnCommand(UINT id) override;
    bool OnUpdateCommand(UINT id, frame::CommandUpdate& state) override;
    bool HasHandler(UINT id) override;

    static LRESULT FrameProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    void CreateBars();
    void CreateFormattingBar();
    void CreatePanes();
    // The bars' and panes' layout of the last run, kept in the user's profile.
    void RestoreBarLayout();
    void StoreBarLayout() const;
    QWidget* PaneContent(UINT id);
    QWidget* MakeTemplateBar();
    QWidget* MakeNotePane();
    void LoadTabletHelp();
    void CreateStatusBar();
    void LoadMainMenu();
    void BuildLanguageMenu(HMENU menu);
    void PlaceCalendarBox();
    void MakeCalendarBox(QWidget& bar);
    void ReplaceUndoRedoButtons();
    void TranslateCommandTexts();
    bool RouteAddinCommand(UINT id, frame::CommandUpdate* update);
    bool RouteActionHandler(UINT id, frame::CommandUpdate* update);
    bool RouteFrameEntries(UINT id, frame::CommandUpdate* update);
    void OnBarCheck(UINT id);
    void UpdateBarCheck(UINT id, frame::CommandUpdate& state);
    HMENU MenuOfPlace(long place) const;
    CComPtr<IGrid> ActiveSheet() const;
    void AppendAddinMenuItems(HMENU target, IMenu* menu);

    std::unique_ptr<DocumentSite> central_;
    Services services_;
    WindowPlacement& placement_;
    std::unique_ptr<frame::MainFrame> frame_;
    std::unique_ptr<GanttChartView> view_;
    std::unique_ptr<AddinPaneBars> addinPanes_;
    std::unique_ptr<RuxHelpBrowser> helpBrowser_;
    std::unique_ptr<RuxHelpBrowser> tabletHelpBrowser_;
    std::unique_ptr<pane::TaskInfoPane> taskInfoPane_;
    notes::TaskNotePaneWidget* notePane_ = nullptr; // owned by its pane
    std::unique_ptr<TemplateBarSite> templateSite_;
    // Recognize on the note pane's ink tool bar; outlives the pane's control.
    std::unique_ptr<recognition::TabletRecognizeCommand> noteRecognize_;
    templates::RuxTemplateBar* templateBar_ = nullptr; // owned by its pane
    HWND handle_ = nullptr;
    HMENU menu_ = nullptr;
    // The sheet names the View menu lists since it was last built; none before the first build.
    std::optional<std::vector<std::wstring>> sheetMenuNames_;
    HMENU languageMenu_ = nullptr;
    IActionHandler* handler_ = nullptr;
    bool standalone_ = true;
    std::vector<std::wstring> languages_;
    QComboBox* zoomBox_ = nullptr;
    QPointer<QComboBox> calendarBox_; // replaced, with its action, when the standard bar is loaded again
    QComboBox* fontBox_ = nullptr;
    QComboBox* sizeBox_ = nullptr;
    CComPtr<IMenu> shownMenu_;
    bool taskSeparator_ = false;
    bool helpSeparator_ = false;
    bool importSeparator_ = false;
    bool refreshingCalendars_ = false;
};

} // namespace rux::shell
