// The main frame's command routing: every command and every state request of
// the update pass goes, in a fixed order, to the sheet list, the add-in menu
// shown last, add-in commands and panes, the action handler's table, the
// languages, the recent files, the frame's own entries and the application.
// A command first settles a text typed into the task information pane and
// ends every edit open in a sheet.

#include "app/shell/frame/GanttMainFrame.h"

#include "app/shell/addins/AddinCommand.h"
#include "app/shell/addins/AddinMenu.h"
#include "app/shell/commands/MainFrameCommandTable.h"
#include "app/shell/commands/ShellCommandIds.h"
#include "app/shell/host/AdapterErrorText.h"
#include "app/taskui/pane/TaskPanesController.h"

#include "interfaces/RuxGanttChart/RuxGanttChartLib.h"
#include "platform/dispatch/ErrorInfo.h"
#include "platform/frame/PaneDocking.h"
#include "platform/oleaut/text/ComBstr.h"
#include "platform/win/services/DialogServices.h"
#include "platform/win/windows/OpenEdits.h"

namespace rux::shell {

bool GanttMainFrame::OnCommand(UINT id)
{
    // A text typed into the task information pane and not applied yet goes to
    // its tasks before any command reads them, as an edit box's text goes when
    // the box loses the focus; a tool-bar button or a key the box leaves to
    // the window takes no focus. Undo and redo drop it instead.
    pane::TaskPanesController& panes = pane::TaskPanesController::Instance();
    if (id == kEditUndo || id == kEditRedo)
        panes.DropTypedText();
    else
        panes.ApplyTypedText();
    // A cell still being typed in is ended as Enter ends it; a text its sheet
    // refuses keeps the cell open with the sheet's word, and the command waits.
    if (!win::EndOpenEdits())
        return true;
    return Route(id, nullptr);
}

bool GanttMainFrame::OnUpdateCommand(UINT id, frame::CommandUpdate& state)
{
    return Route(id, &state);
}

bool GanttMainFrame::HasHandler(UINT id)
{
    // Asked after a state request that set nothing: an add-in command whose
    // update failed stays disabled and is not run.
    if (InRange(id, kAddinCommandFirst, kAddinCommandLast))
        return false;
    if (handler_ && FindExecuteMember(id))
        return true;
    frame::CommandUpdate ignored;
    return RouteFrameEntries(id, &ignored);
}

bool GanttMainFrame::Route(UINT id, frame::CommandUpdate* update)
{
    // 1. The sheet list.
    if (InRange(id, kSheetFirst, kSheetLast)) {
        IGanttChartControl* chart = ChartControl();
        const LONG sheet = static_cast<LONG>(id - kSheetNumberOffset);
        if (update) {
            LONG current = 0;
            if (chart)
                chart->get_CurrentList(&current);
            update->Enable();
            update->SetCheck(current == sheet ? frame::kChecked : frame::kUnchecked);
        } else if (chart) {
            chart->put_CurrentList(sheet);
        }
        return true;
    }
    // 2. The items of the add-in menu shown last.
    if (InRange(id, kAddinMenuFirst, kAddinMenuLast)) {
        auto* menu = static_cast<AddinMenu*>(shownMenu_.p);
        if (!menu)
            return true;
        if (update) {
            bool enabled = false, checked = false;
            if (menu->FireUpdateState(static_cast<LONG>(id - kAddinMenuFirst), enabled, checked)) {
                update->Enable(enabled);
                update->SetCheck(checked ? frame::kChecked : frame::kUnchecked);
            }
        } else {
            menu->FireClick(static_cast<LONG>(id - kAddinMenuFirst));
        }
        return true;
    }
    // 3. Add-in commands.
    if (InRange(id, kAddinCommandFirst, kAddinCommandLast) && RouteAddinCommand(id, update))
        return true;
    // 4. Add-in panes' show/hide.
    if (InRange(id, kAddinPaneFirst, kAddinPaneLast) && frame_->Panes().Pane(id)) {
        if (update)
            UpdateBarCheck(id, *update);
        else
            OnBarCheck(id);
        return true;
    }
    // 5. The fixed command table.
    if (RouteActionHandler(id, update))
        return true;
    // 6. Languages.
    if (InRange(id, kLanguageFirst, kLanguageLast) && id - kLanguageFirst < languages_.size()) {
        const std::wstring& language = languages_[id - kLanguageFirst];
        if (update) {
            update->Enable();
            update->SetCheck(services_.languageName && services_.languageName() == language ? frame::kChecked
                                                                                            : frame::kUnchecked);
        } else if (services_.storeLanguage) {
            services_.storeLanguage(language);
        }
        return true;
    }
    // 7. Recent files.
    if (InRange(id, kRecentFileFirst, kRecentFileLast)) {
        const size_t count = services_.recentFiles ? services_.recentFiles().size() : 0;
        if (update) {
            update->Enable(id - kRecentFileFirst < count);
            update->SetCheck(frame::kUnchecked);
            return true;
        }
        return id - kRecentFileFirst < count && services_.applicationCommand && services_.applicationCommand(id);
    }
    // 9. The frame's own entries, then the application.
    if (RouteFrameEntries(id, update))
        return true;
    if (!update && services_.applicationCommand)
        return services_.applicationCommand(id);
    if (update && (id == kAppExit || id == kAppAbout || id == kHelpUserGuide || id == kCheckForUpdates)) {
        update->Enable();
        return true;
    }
    return false;
}

bool GanttMainFrame::RouteAddinCommand(UINT id, frame::CommandUpdate* update)
{
    AddinCommand* command = central_->FindCommandById(static_cast<LONG>(id));
    if (!command)
        return false;
    if (update) {
        bool enabled = false, checked = false;
        if (SUCCEEDED(command->FireUpdateState(enabled, checked))) {
            update->Enable(enabled);
            update->SetCheck(checked ? frame::kChecked : frame::kUnchecked);
        }
        return true;
    }
    // The add-in's changes during Click undo as one step named after the command.
    CComPtr<AddinCommand> hold(command);
    IGanttChartControl* chart = ChartControl();
    if (chart)
        chart->BeginTransaction(CComBSTR(command->Name().c_str()));
    SetErrorInfo(0, nullptr);
    // A progress window an add-in shows (an import) may be cancelled; the add-in stops at its next step.
    central_->BeginCancellableLoad();
    // An add-in whose command failed leaves the reason as error information: the user sees it.
    const std::wstring reason = FAILED(command->FireClick()) ? TakeAdapterErrorText() : std::wstring();
    central_->EndCancellableLoad();
    if (chart)
        chart->EndTransaction();
    if (!reason.empty())
        central_->ShowMessage(reason, MB_OK | MB_ICONERROR);
    return true;
}

bool GanttMainFrame::RouteActionHandler(UINT id, frame::CommandUpdate* update)
{
    if (!handler_)
        return false;
    if (update) {
        const UpdateMember member = FindUpdateMember(id);
        if (!member)
            return false;
        VARIANT_BOOL enabled = 0;
        RuxCheckState check = csUnchecked;
        (handler_->*member)(&enabled, &check);
        update->Enable(enabled == VARIANT_TRUE);
        update->SetCheck(check == csChecked         ? frame::kChecked
                         : check == csIndeterminate ? frame::kIndeterminate
                                                    : frame::kUnchecked);
        return true;
    }
    const ExecuteMember member = FindExecuteMember(id);
    if (!member)
        return false;
    // Commands that end the program are not run through a handler that goes away under them.
    CComPtr<IActionHandler> hold(handler_);
    (handler_->*member)();
    return true;
}

bool GanttMainFrame::RouteFrameEntries(UINT id, frame::CommandUpdate* update)
{
    switch (id) {
    case kAutoSaveIndicator:
        if (update)
            update->Enable(central_->AutoSaveIndicator());
        return true;
    case kModifiedIndicator: {
        if (update) {
            VARIANT_BOOL modified = VARIANT_FALSE;
            central_->Document().get_IsModified(&modified);
            update->Enable(modified == VARIANT_TRUE);
        }
        return true;
    }
    case kSyncIndicator:
        if (update)
            update->Enable(false);
        return true;
    case kCalendarBox:
    case kZoomBox:
        if (update)
            update->Enable();
        return true;
    case kFontName:
    case kFontSize:
    case kFillColor:
    case kTextColor:
        if (update) {
            CComPtr<IGrid> sheet = ActiveSheet();
            VARIANT_BOOL formatting = VARIANT_FALSE;
            update->Enable(sheet && SUCCEEDED(sheet->get_EnableFormatingBar(&formatting)) &&
                           formatting == VARIANT_TRUE);
        }
        return true;
    case kZoomBar:
    case kMainMenuBar:
    case kFormattingBar:
    case kAddinsBar:
    case kProjectPagesBar:
    case kTaskInfoPane:
    case kTaskNotePane:
    case kTemplatePane:
    case kHelpPane:
    case kTabletHelpPane:
        if (update)
            UpdateBarCheck(id, *update);
        else
            OnBarCheck(id);
        return true;
    default: return false;
    }
}

} // namespace rux::shell
