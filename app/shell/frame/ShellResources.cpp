/*
 * Registers the shell's menus, context menus, tool bars and accelerator keys as tables under
 * kShellModule, each with a resource id. The tables hold command ids and text keys only; the work
 * behind an id is done where commands are routed. Small builder functions return the menu parts
 * that several menus share, so both menu bars stay alike where they should. There are two variants
 * of the menu bar and its tool bar, one under kMainMenuBar and one under kHostMenuBar.
 * RegisterShellResources is the single entry point and runs the four registering functions once
 * per process.
 */
#include "app/shell/frame/ShellResources.h"

#include "app/shell/commands/ShellCommandIds.h"

#include "platform/frame/AcceleratorTable.h"
#include "platform/frame/ToolBarResources.h"
#include "platform/menus/MenuApi.h"
#include "platform/menus/MenuTemplate.h"
#include "platform/win/messages/VirtualKeys.h"

namespace rux::shell {

namespace {

using frame::kSeparator;
using menus::MenuTemplateItem;

// Builds a command item from its id and text key. The checked flag sets only the mark the template
// starts with; for ids the main frame routes, the update pass decides the mark afterwards.
MenuTemplateItem Item(UINT id, const wchar_t* key, bool checked = false)
{
    MenuTemplateItem item = MenuTemplateItem::Command(id, key);
    // Or-ed in, so whatever state bits Command has set are kept.
    if (checked)
        item.state |= MF_CHECKED;
    return item;
}

// Shorthand that keeps the menu lists below readable. Separators take a position like any other
// item, so adding one shifts the items after it.
MenuTemplateItem Bar()
{
    return MenuTemplateItem::Separator();
}

// Both menu bars take their Edit menu from here, so a change shows in both. The context menus list
// their own cut, copy and paste items and are not affected.
std::vector<MenuTemplateItem> EditMenu()
{
    return {Item(kEditUndo, L"miUndo"),      Item(kEditRedo, L"miRedo"), Bar(),
            Item(kEditCut, L"miCut"),        Item(kEditCopy, L"miCopy"), Item(kEditPaste, L"miPaste"),
            Item(kPasteLink, L"miPasteLink")};
}

// Builds the Task menu for both menu bars; only the main one passes true and gets the attachment
// item. The Task context menu is a separate list further down and has to be changed on its own.
std::vector<MenuTemplateItem> TaskMenu(bool attachments)
{
    std::vector<MenuTemplateItem> items = {Item(kTaskNew, L"miNewTask"), Item(kTaskDelete, L"miDeleteTask"),
                                           Item(kTaskProperties, L"miTaskProperties"),
                                           Item(kTaskEditLink, L"miEditLink")};
    // Added between the two blocks because the list order is the menu order: with attachments it
    // is the fifth item, right after the link item, and without them the separator comes fifth.
    if (attachments)
        items.push_back(Item(kAddAttachment, L"miAttachment"));
    items.insert(items.end(),
                 {Bar(), Item(kTaskColor, L"miColor"), Bar(), Item(kTaskShiftUp, L"miShiftUp"),
                  Item(kTaskShiftDown, L"miShiftDown"), Bar(), Item(kTaskIndent, L"miIndent"),
                  Item(kTaskOutdent, L"miOutdent"), Bar(), Item(kTaskDependencyLink, L"miDependencyLink"),
                  Item(kTaskDependencyUnlink, L"miDependencyUnlink"), Bar(),
                  Item(kProjectStartDate, L"miProjectStartDate"), Item(kRecognizeAllTasks, L"miRecognizeAllTasks")});
    return items;
}

// One popup used three times: in the View menu of both menu bars and alone as context menu 5093.
// All five items start checked, the state in which the whole tree pane and its columns are
// visible.
MenuTemplateItem TreePaneMenu()
{
    return MenuTemplateItem::Popup(
        L"miTreePaneMenu",
        {Item(kViewTreePane, L"miTreePane", true), Item(kViewTreePriorColumn, L"miTreePriorColumn", true),
         Item(kViewTreeLinkColumn, L"miTreeLinkColumn", true), Item(kViewTreeNotesColumn, L"miTreeNotesColumn", true),
         Item(kViewTreeAttachmentsColumn, L"miTreeAttachmentsColumn", true)});
}

// Lists the bars and panes that can be shown or hidden. The caller passes the id of its own menu
// bar for the first item, since the two menu bars have different ids, and says whether tablet help
// is offered. The pane items use the same text keys with which CreatePanes docks the panes, so a
// pane's title and its menu item come from one key.
MenuTemplateItem ToolBarsMenu(UINT mainMenu, bool tabletHelp)
{
    std::vector<MenuTemplateItem> items = {Item(mainMenu, L"miMainMenu"),
                                           Item(kStandardBar, L"miStandard"),
                                           Item(kFormattingBar, L"miFormatting"),
                                           Item(kProjectPagesBar, L"miProjectPages"),
                                           Item(kAddinsBar, L"miAddins"),
                                           Item(kZoomBar, L"miZoombar"),
                                           Bar(),
                                           Item(kTaskInfoPane, L"sTaskInfo"),
                                           Item(kTemplatePane, L"sTemplateBar"),
                                           Item(kHelpPane, L"sHelpBar")};
    // Pushed before the note pane's item, so that tablet help sits directly under the help pane
    // and the note pane stays last in either variant.
    if (tabletHelp)
        items.push_back(Item(kTabletHelpPane, L"sTabletHelpBar"));
    items.push_back(Item(kTaskNotePane, L"sTaskNote"));
    return MenuTemplateItem::Popup(L"miToolBars", std::move(items));
}

// Registers both menu bars. The host variant has no items for new, open, save, save as, close or
// recent files, and it gains an Options menu, which takes over the autocorrect and auto-align
// items that the main variant keeps under View.
void RegisterMenus()
{
    // Serves the main menu bar only. The host's popup of the same name is written out in its own
    // template, because it starts with an extra export item and has its import and export items in
    // another order.
    const MenuTemplateItem importExport = MenuTemplateItem::Popup(
        L"miImportExport",
        {Item(kFileExportAllBook, L"miExportAllToExcel"), Bar(), Item(kFileImportFromExcel, L"miImportSheetFromExcel"),
         Item(kFileExportToExcel, L"miExportSheet"), Bar(), Item(kFileExportToImage, L"miImageSave")});
    // The recent-files popup is registered with a single item, kRecentFileFirst. When the frame's
    // own routing answers for it and the list is empty, it is disabled: its index is 0, and 0 < 0
    // does not hold. The items marked true here (tree pane, timeline and chart) start checked.
    menus::RegisterMenuTemplate(
        kShellModule, kMainMenuBar,
        {
            MenuTemplateItem::Popup(
                L"miFile", {Item(kFileNew, L"miNew"), Item(kFileOpen, L"miOpen"), Item(kFileSave, L"miSave"),
                            Item(kFileSaveAs, L"miSaveAs"), Item(kFileClose, L"miClose"), Bar(), importExport, Bar(),
                            Item(kFileProperties, L"miProperties"), Item(kFilePrint, L"miPrint"),
                            Item(kFilePrintParameters, L"miPrintOptions"), Item(kFilePrintPreview, L"miPrintPreview"),
                            Item(kFilePrintTaskNotes, L"miPrintTaskNotes"), Bar(),
                            MenuTemplateItem::Popup(L"miRecentFiles", {Item(kRecentFileFirst, L"q")}), Bar(),
                            Item(kAppExit, L"miExit")}),
            MenuTemplateItem::Popup(L"miEdit", EditMenu()),
            MenuTemplateItem::Popup(L"miTask", TaskMenu(true)),
            MenuTemplateItem::Popup(L"miView",
                                    {MenuTemplateItem::Popup(L"miGrids", {Item(kViewTasks, L"miTasks"),
                                                                          Item(kViewResources, L"miResources"),
                                                                          Item(kViewFieldNames, L"miFieldNames")}),
                                     Bar(),
                                     Item(kProjectGridParameters, L"miParameters"),
                                     Item(kViewAddins, L"miViewAddins"),
                                     Bar(),
                                     Item(kViewAutocorrect, L"miAutocorrectTaskDates"),
                                     Item(kViewAutoAlign, L"miAutoAlign"),
                                     Item(kViewCriticalPath, L"miShowCriticalPath"),
                                     Bar(),
                                     Item(kViewZoomIn, L"miZoomIn"),
                                     Item(kViewZoomOut, L"miZoomOut"),
                                     Item(kViewAdjustTimeRange, L"miAdjustTimeRange"),
                                     Bar(),
                                     TreePaneMenu(),
                                     Item(kViewTimelinePane, L"miTimeLinePane", true),
                                     Item(kViewGanttChartPane, L"miGanttChartPane", true),
                                     Bar(),
                                     ToolBarsMenu(kMainMenuBar, true),
                                     Item(kStatusBar, L"miStatusBar"),
                                     Bar()}),
            MenuTemplateItem::Popup(L"miHelp",
                                    {Item(kAppAbout, L"miAboutRuxGantt"), Item(kHelpUserGuide, L"miUsersGuide"),
                                     Item(kCheckForUpdates, L"miCheckForUpdates")}),
        });
    // The View menu here also has project, sortable and refresh items. The tool-bars popup is
    // asked for without tablet help and names kHostMenuBar as its menu bar.
    menus::RegisterMenuTemplate(
        kShellModule, kHostMenuBar,
        {
            MenuTemplateItem::Popup(
                L"miFile",
                {MenuTemplateItem::Popup(L"miImportExport", {Item(kFileExport, L"miExport"), Bar(),
                                                             Item(kFileExportAllBook, L"miExportAllToExcel"), Bar(),
                                                             Item(kFileExportToExcel, L"miExportSheet"),
                                                             Item(kFileImportFromExcel, L"miImportSheetFromExcel"),
                                                             Bar(), Item(kFileExportToImage, L"miImageSave")}),
                 Bar(), Item(kFilePrint, L"miPrint"), Item(kFilePrintParameters, L"miPrintOptions"),
                 Item(kFilePrintPreview, L"miPrintPreview"), Item(kFilePrintTaskNotes, L"miPrintTaskNotes"), Bar(),
                 Item(kAppExit, L"miExit")}),
            MenuTemplateItem::Popup(L"miEdit", EditMenu()),
            MenuTemplateItem::Popup(L"miTask", TaskMenu(false)),
            MenuTemplateItem::Popup(
                L"miView",
                {MenuTemplateItem::Popup(L"miGrids", {Item(kViewTasks, L"miTasks"), Item(kViewProject, L"miProject"),
                                                      Item(kViewResources, L"miResources"),
                                                      Item(kViewFieldNames, L"miFieldNames")}),
                 Bar(),
                 Item(kViewSortable, L"miSortable"),
                 Item(kViewCriticalPath, L"miShowCriticalPath"),
                 Bar(),
                 Item(kProjectGridParameters, L"miParameters"),
                 Item(kViewAddins, L"miViewAddins"),
                 Bar(),
                 Item(kViewZoomIn, L"miZoomIn"),
                 Item(kViewZoomOut, L"miZoomOut"),
                 Item(kViewAdjustTimeRange, L"miAdjustTimeRange"),
                 Bar(),
                 TreePaneMenu(),
                 Item(kViewTimelinePane, L"miTimeLinePane", true),
                 Item(kViewGanttChartPane, L"miGanttChartPane", true),
                 Bar(),
                 ToolBarsMenu(kHostMenuBar, false),
                 Item(kStatusBar, L"miStatusBar"),
                 Bar(),
                 Item(kViewRefresh, L"miRefresh"),
                 Bar()}),
            MenuTemplateItem::Popup(
                L"miOptions",
                {Item(kViewAutocorrect, L"miAutocorrectTaskDates"), Item(kViewAutoAlign, L"miAutoAlign"), Bar(),
                 Item(kViewLineColors, L"miSyncLineColor"), Item(kViewBrushColors, L"miSyncFillColor"),
                 Item(kViewTextColors, L"miSyncTextColor"), Bar(), Item(kViewFilter, L"miApplyFilterRules", true),
                 Item(kViewAutoDepend, L"miSynchronizeMindManagerRelationships")}),
            MenuTemplateItem::Popup(L"miHelp",
                                    {Item(kAppAbout, L"miAboutRuxGantt"), Item(kHelpUserGuide, L"miUsersGuide")}),
        });
}

// Registers the context menus under numeric ids. Where a template holds several popups, their
// order in the list is their position, so a new popup belongs at the end if the existing positions
// are to stay the same.
void RegisterContextMenus()
{
    // Two popups share this template: tasks at position 0 and resources at position 1. Cut, copy
    // and paste carry the same ids as in the Edit menu, so one set of handlers serves them all.
    menus::RegisterMenuTemplate(
        kShellModule, 4,
        {
            MenuTemplateItem::Popup(
                L"Task", {Item(kTaskNew, L"miNewTask"), Item(kTaskDelete, L"miDeleteTask"),
                          Item(kTaskProperties, L"miProperties"), Item(kTaskEditLink, L"miEditLink"),
                          Item(kAddAttachment, L"miAttachment"), Bar(), Item(kTaskColor, L"miColor"), Bar(),
                          Item(kTaskShiftUp, L"miShiftUp"), Item(kTaskShiftDown, L"miShiftDown"), Bar(),
                          Item(kTaskIndent, L"miIndent"), Item(kTaskOutdent, L"miOutdent"), Bar(),
                          Item(kEditCut, L"miCut"), Item(kEditCopy, L"miCopy"), Item(kEditPaste, L"miPaste")}),
            MenuTemplateItem::Popup(L"miResource",
                                    {Item(40020, L"miNewResources"), Item(40021, L"miDeleteResources"),
                                     Item(40022, L"miPropertiesResources"), Bar(), Item(kEditCut, L"miCut"),
                                     Item(kEditCopy, L"miCopy"), Item(kEditPaste, L"miPaste")}),
        });
    // The template holds the tree pane popup alone, at position 0.
    menus::RegisterMenuTemplate(kShellModule, 5093, {TreePaneMenu()});
    // The same command can have another text here: kTaskNew reads miInsertTask instead of
    // miNewTask, and kTaskProperties reads miProperties instead of miTaskProperties. Only the text
    // key differs; the id, and with it the action, is the same.
    menus::RegisterMenuTemplate(
        kShellModule, 504,
        {
            MenuTemplateItem::Popup(
                L"miProjectGrid",
                {Item(kEditCopy, L"miCopy"), Bar(), Item(kTaskNew, L"miInsertTask"), Item(kTaskDelete, L"miDeleteTask"),
                 Item(kTaskProperties, L"miProperties"), Bar(),
                 MenuTemplateItem::Popup(L"miHideShow",
                                         {Item(246, L"miTaskName"), Item(247, L"miDuration"), Item(5022, L"miPriority"),
                                          Item(250, L"miPercent"), Item(248, L"miStartDate"), Item(249, L"miDueDate"),
                                          Item(251, L"miResources"), Item(252, L"miCost"), Item(253, L"miDepend"),
                                          Item(254, L"miLink")}),
                 Item(1151, L"miInputFromList"), Bar(), Item(5024, L"miEditNames")}),
        });
    // The name-editing item has the id 5024 here and in template 504, so both grids send the same
    // command.
    menus::RegisterMenuTemplate(
        kShellModule, 505,
        {
            MenuTemplateItem::Popup(L"miBaseGrid",
                                    {Item(kEditCut, L"miCut"), Item(kEditCopy, L"miCopy"), Item(kEditPaste, L"miPaste"),
                                     Item(kPasteLink, L"miPasteLink"), Item(501, L"miClear"), Bar(),
                                     Item(5040, L"miInsertRowCol"), Item(5042, L"miDeleteRowCol"), Bar(),
                                     Item(5024, L"miEditNames"), Item(5027, L"miCellType")}),
        });
}

// A tool bar is a list of command ids in button order, with kSeparator for a gap. Boxes such as
// kCalendarBox, kZoomBox and kFontName stand in the list like buttons; their ids go through the
// same routing for the enabled state.
void RegisterToolBars()
{
    // This bar has the same id as the main menu bar and its accelerator table. They do not
    // collide, because each kind of resource is registered through its own function.
    frame::RegisterToolBarResource(kShellModule, kMainMenuBar,
                                   {kFileNew,          kFileOpen,           kFileSave,
                                    kFilePrint,        kSeparator,          kEditCut,
                                    kEditCopy,         kEditPaste,          kSeparator,
                                    kEditUndo,         kEditRedo,           kSeparator,
                                    kTaskNew,          kTaskDelete,         kTaskProperties,
                                    kTaskShiftUp,      kTaskShiftDown,      kTaskOutdent,
                                    kTaskIndent,       kTaskDependencyLink, kTaskDependencyUnlink,
                                    kSeparator,        kCalendarBox,        kSeparator,
                                    kViewCriticalPath, kViewPenMode,        kViewMouseMode,
                                    kSeparator,        kFileSaveAsTemplate, kFileSaveSelectedAsTemplate});
    // Differs from the main bar in two places: it starts at print, without new, open and save, and
    // it has no separator before the two template commands. Other changes to the shared buttons
    // have to be made in both lists.
    frame::RegisterToolBarResource(kShellModule, kHostMenuBar,
                                   {kFilePrint,
                                    kSeparator,
                                    kEditCut,
                                    kEditCopy,
                                    kEditPaste,
                                    kSeparator,
                                    kEditUndo,
                                    kEditRedo,
                                    kSeparator,
                                    kTaskNew,
                                    kTaskDelete,
                                    kTaskProperties,
                                    kTaskShiftUp,
                                    kTaskShiftDown,
                                    kTaskOutdent,
                                    kTaskIndent,
                                    kTaskDependencyLink,
                                    kTaskDependencyUnlink,
                                    kSeparator,
                                    kCalendarBox,
                                    kSeparator,
                                    kViewCriticalPath,
                                    kViewPenMode,
                                    kViewMouseMode,
                                    kFileSaveAsTemplate,
                                    kFileSaveSelectedAsTemplate});
    // The first three buttons are the items of the main menu bar's grids popup, in the same order.
    frame::RegisterToolBarResource(
        kShellModule, kProjectPagesBar,
        {kViewTasks, kViewResources, kViewFieldNames, kSeparator, kViewCalendarProperties, kSeparator, 40008, 40009});
    // The zoom box stands between the zoom buttons and the two navigation buttons; the main frame
    // always reports it as enabled.
    frame::RegisterToolBarResource(
        kShellModule, kZoomBar,
        {kViewZoomIn, kViewZoomOut, kSeparator, kZoomBox, kSeparator, kViewCurrentTask, kViewCurrentDate});
    // The main frame enables the font and colour entries only while the active sheet allows its
    // formatting bar, so they are disabled when there is no sheet.
    frame::RegisterToolBarResource(kShellModule, kFormattingBar,
                                   {kFontName, kSeparator, kFontSize, kSeparator, kBold, kItalic, kUnderline,
                                    kSeparator, kAlignLeft, kAlignCenter, kAlignRight, kSeparator, kFillColor,
                                    kTextColor, kSeparator, kRecalc});
    // These are exactly the five panes that CreatePanes docks, so a pane added there needs a look
    // at this list too.
    frame::RegisterToolBarResource(kShellModule, 5068,
                                   {kTemplatePane, kTaskNotePane, kTaskInfoPane, kHelpPane, kTabletHelpPane});
}

// Registers keys for the main menu bar's id only; no table is registered here for kHostMenuBar.
// The modifier flags belong to the match: F6 alone goes to the next pane, and with Shift to the
// previous one.
void RegisterAccelerators()
{
    // With FVIRTKEY a letter stands for a virtual key code, which equals the capital letter's
    // character code. Letters must therefore be written in upper case: 'y' is 0x79, the code of
    // F10, while 'Y' is 0x59, the Y key. Ctrl+E and Ctrl+T send the same ids as the pane menu
    // items, so they end in OnBarCheck; Ctrl+E can pin and tuck away its pane, while Ctrl+T never
    // tucks away a pinned note pane.
    frame::RegisterAcceleratorTable(kShellModule, kMainMenuBar,
                                    {{FVIRTKEY | FCONTROL, 'Y', kEditRedo},
                                     // The first key of a command is the one its menu item shows.
                                     {FVIRTKEY | FCONTROL, 'Z', kEditUndo},
                                     {FVIRTKEY | FALT, VK_BACK, kEditUndo},
                                     {FVIRTKEY | FCONTROL, 'N', kFileNew},
                                     {FVIRTKEY | FCONTROL, 'O', kFileOpen},
                                     {FVIRTKEY | FCONTROL, 'S', kFileSave},
                                     {FVIRTKEY, VK_F6, kNextPane},
                                     {FVIRTKEY | FSHIFT, VK_F6, kPrevPane},
                                     {FVIRTKEY, VK_F9, kRecalc},
                                     {FVIRTKEY | FALT | FSHIFT, VK_RIGHT, kTaskIndent},
                                     {FVIRTKEY | FALT | FSHIFT, VK_LEFT, kTaskOutdent},
                                     {FVIRTKEY | FALT | FSHIFT, VK_DOWN, kTaskShiftDown},
                                     {FVIRTKEY | FALT | FSHIFT, VK_UP, kTaskShiftUp},
                                     {FVIRTKEY, VK_F5, kViewRefresh},
                                     {FVIRTKEY | FCONTROL, 'E', kTaskInfoPane},
                                     {FVIRTKEY | FCONTROL, 'T', kTaskNotePane}});
}

} // namespace

// May be called any number of times and from several places; calls after the first successful one
// change nothing.
void RegisterShellResources()
{
    // The initializer of a local static runs once, even when threads arrive together, and the
    // others wait for it. If a registration throws, the static counts as not initialized and the
    // next call starts again from the first step.
    static const bool registered = [] {
        RegisterMenus();
        RegisterContextMenus();
        RegisterToolBars();
        RegisterAccelerators();
        // The value itself carries no information; the lambda returns something only because the
        // static needs an initial value.
        return true;
    }();
    (void)registered;
}

} // namespace rux::shell
