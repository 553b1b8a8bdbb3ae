// The main frame's docking panes: the built-in panes, the help panes' browsers,
// the show/hide commands of panes and bars, and their layout between runs.

#include "app/shell/frame/GanttMainFrame.h"

#include "app/shell/addins/AddinPaneBars.h"
#include "app/shell/commands/ShellCommandIds.h"
#include "app/shell/dialogs/RuxHelpBrowser.h"
#include "app/shell/frame/FrameTexts.h"
#include "app/shell/host/ProcessState.h"
#include "app/taskui/notes/InkControlSurface.h"
#include "app/taskui/notes/RichTextNoteEditor.h"
#include "app/taskui/notes/TaskNotePaneWidget.h"
#include "app/taskui/pane/TaskInfoPane.h"
#include "app/taskui/pane/TaskPanesController.h"
#include "app/taskui/printnotes/InkPicture.h"
#include "app/taskui/recognition/TabletRecognizeCommand.h"

#include "common/files/WidePath.h"
#include "common/settings/ApplicationProfile.h"
#include "platform/frame/BarLayout.h"
#include "platform/frame/DockPane.h"
#include "platform/frame/PaneDocking.h"
#include "platform/frame/ProfileStore.h"
#include "platform/frame/ToolBarResources.h"

#include <QScrollArea>

using rux::common::ApplicationProfile;
using rux::common::PathFromWide;
using rux::common::WideFromPath;

namespace rux::shell {

using frame_texts::Q;

namespace {

// The layout is kept in the application's profile, beside the recent-file list.
const ApplicationProfile& LayoutProfile()
{
    // Made on the first call and shared from then on, so restoring and storing the layout use one
    // and the same profile object.
    static const ApplicationProfile profile(L"Rux20", L"RuxGanttDisplay");
    return profile;
}

// The layout is written and read back under this one name, so changing it leaves earlier stored
// layouts unread.
constexpr const wchar_t* kLayoutName = L"RuxGanttDisplay";

} // namespace

// Docks each built-in pane with the content PaneContent makes for it, then sets how the panes
// start. central_ must exist by now, because its pen mode decides whether the tablet help pane is
// visible.
void GanttMainFrame::CreatePanes()
{
    struct DockedPane {
        UINT id;
        const wchar_t* key;
        Qt::DockWidgetArea area;
    };
    // The id does double duty: it names the pane in later calls and picks its icon. The same five
    // ids have cases in RouteFrameEntries, which is how their menu items reach OnBarCheck.
    const DockedPane panes[] = {{kTaskInfoPane, L"sTaskInfo", Qt::RightDockWidgetArea},
                                {kTaskNotePane, L"sTaskNote", Qt::BottomDockWidgetArea},
                                {kTemplatePane, L"sTemplateBar", Qt::RightDockWidgetArea},
                                {kHelpPane, L"sHelpBar", Qt::RightDockWidgetArea},
                                {kTabletHelpPane, L"sTabletHelpBar", Qt::RightDockWidgetArea}};
    for (const DockedPane& docked : panes) {
        // PaneContent can return null when a control fails to create; the pane is added all the
        // same.
        frame::DockPane* pane = frame_->Panes().AddPane(docked.id, Q(docked.key), PaneContent(docked.id), docked.area);
        pane->setWindowIcon(frame::CommandIcon("app", docked.id));
    }
    // The casts give the braced list a single element type, which the loop needs.
    for (UINT id : {UINT(kTaskNotePane), UINT(kTaskInfoPane), UINT(kTemplatePane)})
        frame_->Panes().SetAutoHide(id, true);
    frame_->Panes().ShowPane(kHelpPane, false);
    // Has to follow the docking loop: the tablet help browser is made there by PaneContent, and
    // without it this call does nothing.
    LoadTabletHelp();
    ShowTabletHelpBar(central_->PenMode());
    // PaneHost returns null until this line has run.
    addinPanes_ = std::make_unique<AddinPaneBars>(*frame_);
}

void GanttMainFrame::RestoreBarLayout()
{
    // Nothing stored, or a layout that fails its checks: the default layout stays.
    frame::ProfileStoreOf<ApplicationProfile> store(LayoutProfile());
    frame::LoadBarState(*frame_, store, kLayoutName);
}

void GanttMainFrame::StoreBarLayout() const
{
    frame::ProfileStoreOf<ApplicationProfile> store(LayoutProfile());
    frame::SaveBarState(*frame_, store, kLayoutName);
}

// Builds the content widget for one pane and keeps the objects behind it in members, so they
// outlive this call. A failed Create falls past the remaining id tests to the null return.
QWidget* GanttMainFrame::PaneContent(UINT id)
{
    if (id == kHelpPane || id == kTabletHelpPane) {
        // A reference to the member itself, so that one piece of code fills whichever of the two
        // browsers the id asks for.
        auto& browser = id == kHelpPane ? helpBrowser_ : tabletHelpBrowser_;
        browser = std::make_unique<RuxHelpBrowser>(ProgramFolder(), services_.languageName());
        if (browser->Create(nullptr, false))
            return browser->Window();
    }
    if (id == kTaskInfoPane) {
        taskInfoPane_ = std::make_unique<pane::TaskInfoPane>(pane::TaskPanesController::Instance());
        if (taskInfoPane_->Create(nullptr, true)) {
            auto* scroller = new QScrollArea;
            // With the minimum height set below, a pane whose hint is 600 stays 600 high and
            // scrolls in an area of 400, and grows to 800 in an area of 800.
            scroller->setWidgetResizable(true);
            scroller->setFrameShape(QFrame::NoFrame);
            scroller->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
            // It keeps its height and scrolls when the docking area is lower; its width follows the area's.
            taskInfoPane_->Window()->setMinimumSize(0, taskInfoPane_->Window()->sizeHint().height());
            scroller->setWidget(taskInfoPane_->Window());
            return scroller;
        }
    }
    if (id == kTemplatePane)
        return MakeTemplateBar();
    if (id == kTaskNotePane)
        return MakeNotePane();
    return nullptr; // every pane CreatePanes docks has its content above
}

// Order matters here: the Recognize command is attached while the local pointer still owns the ink
// surface, which then moves into the pane widget.
QWidget* GanttMainFrame::MakeNotePane()
{
    // Without an ink control the pane is the editor alone; without the
    // rich-text control the editor shows its placeholder.
    std::unique_ptr<notes::InkControlSurface> ink = notes::InkControlSurface::Create();
    // The ink tool bar's Recognize button.
    if (ink && ink->Control()) {
        // The lambda reads handle_ when it is called, not when the command is made.
        noteRecognize_ = std::make_unique<recognition::TabletRecognizeCommand>([this] { return handle_; }, nullptr,
                                                                               printnotes::RenderInkTextPicture);
        // The control gets a bare pointer; noteRecognize_ keeps ownership of the command.
        ink->Control()->SetRecognizeCommand(noteRecognize_.get());
    }
    notePane_ = new notes::TaskNotePaneWidget(
        pane::TaskPanesController::Instance(), [this] { return central_->PenMode(); }, std::move(ink));
    notePane_->Editor().CreateControl();
    // The pane starts with its note disabled.
    notePane_->EnableNote(false);
    return notePane_;
}

// Gives null for an id that is not a help pane, and also before CreatePanes has made the browser.
// The frame keeps ownership.
RuxHelpBrowser* GanttMainFrame::HelpBrowser(UINT paneId) const
{
    return paneId == kHelpPane ? helpBrowser_.get() : paneId == kTabletHelpPane ? tabletHelpBrowser_.get() : nullptr;
}

void GanttMainFrame::ShowHelpPage(const std::wstring& page)
{
    // Shown first and pinned second, as in OnBarCheck, because a hidden pane would stay out of
    // sight if only its mode changed.
    frame_->Panes().ShowPane(kHelpPane, true);
    frame_->Panes().SetAutoHide(kHelpPane, false);
    if (helpBrowser_)
        helpBrowser_->Navigate(page);
}

// Reads the language anew on each call. For a language name "English" the page is
// HelpBar/English/TabletPC.html under the program folder.
void GanttMainFrame::LoadTabletHelp()
{
    if (tabletHelpBrowser_)
        tabletHelpBrowser_->Navigate(
            WideFromPath(ProgramFolder() / "HelpBar" / PathFromWide(services_.languageName()) / "TabletPC.html"));
}

// Runs the show/hide command of a pane or a bar. From its hidden start the help pane goes to
// pinned on the first call, to auto-hidden on the second and back to pinned on the third.
void GanttMainFrame::OnBarCheck(UINT id)
{
    // The main menu bar cannot be switched off, which is why UpdateBarCheck reports it as checked.
    if (id == kMainMenuBar)
        return;
    // Tablet help is offered in pen mode only.
    if (id == kTabletHelpPane && !central_->PenMode())
        return;
    frame::DockPane* pane = frame_->Panes().Pane(id);
    // An id without a pane is taken for a tool bar, which is simply shown or hidden.
    if (!pane) {
        frame_->ShowBar(id, !frame_->IsBarShown(id));
        return;
    }
    // A pane hidden with its tab (the help pane at start) is shown, pinned:
    // switching the mode alone would leave it out of sight.
    if (!frame_->Panes().IsPaneShown(id)) {
        frame_->Panes().ShowPane(id, true);
        frame_->Panes().SetAutoHide(id, false);
        return;
    }
    // This command never tucks away a pinned note pane; an auto-hidden one goes on to the toggle
    // and is pinned.
    if (!pane->IsAutoHidden() && id == kTaskNotePane)
        return;
    frame_->Panes().ToggleAutoHide(id);
    // The pane is asked again after the toggle, so the slide is cancelled only if the toggle has
    // just tucked it away.
    if (pane->IsAutoHidden())
        frame_->Panes().CancelSlide();
}

// A check mark on a pane means shown and pinned. An auto-hidden pane counts as unchecked although
// its tab is there, so the mark tells which way OnBarCheck will switch.
void GanttMainFrame::UpdateBarCheck(UINT id, frame::CommandUpdate& state)
{
    state.Enable();
    if (frame::DockPane* pane = frame_->Panes().Pane(id))
        state.SetCheck(frame_->Panes().IsPaneShown(id) && !pane->IsAutoHidden() ? frame::kChecked : frame::kUnchecked);
    else if (id == kMainMenuBar)
        state.SetCheck(frame::kChecked);
    else
        state.SetCheck(frame_->IsBarShown(id) ? frame::kChecked : frame::kUnchecked);
}

// Pins the note pane only if it is auto-hidden; a missing or already pinned pane is left as it is.
void GanttMainFrame::ShowTaskNotePane()
{
    frame::DockPane* pane = frame_->Panes().Pane(kTaskNotePane);
    if (pane && pane->IsAutoHidden())
        frame_->Panes().SetAutoHide(kTaskNotePane, false);
}

void GanttMainFrame::ShowTabletHelpBar(bool show)
{
    // Auto-hide is taken off before hiding, so the pane does not carry that mode into its next
    // showing.
    if (!show && frame_->Panes().Pane(kTabletHelpPane) && frame_->Panes().Pane(kTabletHelpPane)->IsAutoHidden())
        frame_->Panes().SetAutoHide(kTabletHelpPane, false);
    frame_->Panes().ShowPane(kTabletHelpPane, show);
}

IPaneHost* GanttMainFrame::PaneHost()
{
    return addinPanes_.get();
}

} // namespace rux::shell
