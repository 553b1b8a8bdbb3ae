/*
 * Gives the shell's commands, bars, panes and indicators their numbers, and keeps each command's
 * number, run member and state member together in one macro row. The row list is expanded with
 * different macros: here into enumerators, in the main frame's tables into pointers to
 * IActionHandler members, so a new row reaches the enum and the tables without a second list to
 * edit. Ids written out by hand after the rows are in neither table, and a lookup of one returns
 * null. Ids given out at run time come from inclusive ranges, which InRange can test. Everything
 * is a compile-time constant, so there is no state and no order of calls.
 */
#pragma once
// Command ids of the main window: menu items, tool-bar buttons, accelerators
// and status panes, and the dynamic id ranges handed out at run time.

#include "platform/base/WinTypes.h"

// The commands the central object carries out through IActionHandler, one row
// each, in the order the main frame searches them: the id's name and number,
// the member that runs the command and the member that answers its state. A
// command without a state member (ALWAYS_ON) is never disabled. The ids below
// and the frame's tables (MainFrameCommandTable.cpp) are made from these rows.
#define RUX_ACTION_HANDLER_COMMANDS(COMMAND, ALWAYS_ON)                                                           \
    /* File */                                                                                                    \
    COMMAND(kFileNew, 57600, OnFileNew, OnUpdateFileNew)                                                          \
    COMMAND(kFileOpen, 57601, OnFileOpen, OnUpdateFileOpen)                                                       \
    COMMAND(kFileSave, 57603, OnFileSave, OnUpdateFileSave)                                                       \
    COMMAND(kFileSaveAs, 40003, OnFileSaveAs, OnUpdateFileSaveAs)                                                 \
    COMMAND(kFileSaveAsTemplate, 40068, OnFileSaveAsTemplate, OnUpdateFileSaveAsTemplate)                         \
    COMMAND(kFileSaveSelectedAsTemplate, 40069, OnFileSaveSelectedAsTemplate, OnUpdateFileSaveSelectedAsTemplate) \
    COMMAND(kFileExport, 125, OnFileExport, OnUpdateFileExport)                                                   \
    COMMAND(kFileClose, 57602, OnFileClose, OnUpdateFileClose)                                                    \
    COMMAND(kFilePrint, 57607, OnFilePrint, OnUpdateFilePrint)                                                    \
    COMMAND(kFilePrintPreview, 57609, OnFilePrintPreview, OnUpdateFilePrintPreview)                               \
    COMMAND(kFilePrintTaskNotes, 40096, OnFilePrintTaskNotes, OnUpdateFilePrintTaskNotes)                         \
    COMMAND(kFileProperties, 40006, OnFileProperties, OnUpdateFileProperties)                                     \
    COMMAND(kFileExportToExcel, 181, OnFileExportToExcel, OnUpdateFileExportToExcel)                              \
    COMMAND(kFileImportFromExcel, 5018, OnFileImportFromExcel, OnUpdateFileImportFromExcel)                       \
    COMMAND(kFileImportTasksFromExcel, 40092, OnFileImportTasksFromExcel, OnUpdateFileImportTasksFromExcel)       \
    COMMAND(kFileExportAllBook, 5030, OnFileExportAllBook, OnUpdateFileExportAllBook)                             \
    COMMAND(kFilePrintParameters, 5034, OnFilePrintParameters, OnUpdateFilePrintParameters)                       \
    COMMAND(kFileExportToImage, 679, OnFileExportToImage, OnUpdateFileExportToImage)                              \
    /* Edit */                                                                                                    \
    COMMAND(kEditCut, 57635, OnEditCut, OnUpdateEditCut)                                                          \
    COMMAND(kEditCopy, 57634, OnEditCopy, OnUpdateEditCopy)                                                       \
    COMMAND(kEditPaste, 57637, OnEditPaste, OnUpdateEditPaste)                                                    \
    COMMAND(kEditUndo, 57643, OnEditUndo, OnUpdateEditUndo)                                                       \
    COMMAND(kEditRedo, 57644, OnEditRedo, OnUpdateEditRedo)                                                       \
    /* Task */                                                                                                    \
    COMMAND(kTaskNew, 40010, OnTaskNew, OnUpdateTaskNew)                                                          \
    ALWAYS_ON(kTaskNewSameLevel, 40002, OnTaskNewSameLevel)                                                       \
    COMMAND(kTaskDelete, 40011, OnTaskDelete, OnUpdateTaskDelete)                                                 \
    COMMAND(kTaskProperties, 40012, OnTaskProperties, OnUpdateTaskProperties)                                     \
    COMMAND(kAddAttachment, 40031, OnAddAttachment, OnUpdateAddAttachment)                                        \
    COMMAND(kTaskEditLink, 40079, OnTaskEditLink, OnUpdateTaskEditLink)                                           \
    COMMAND(kTaskColor, 40013, OnTaskColor, OnUpdateTaskColor)                                                    \
    COMMAND(kTaskShiftUp, 40014, OnTaskShiftUp, OnUpdateTaskShiftUp)                                              \
    COMMAND(kTaskShiftDown, 40015, OnTaskShiftDown, OnUpdateTaskShiftDown)                                        \
    COMMAND(kTaskIndent, 40016, OnTaskIndent, OnUpdateTaskIndent)                                                 \
    COMMAND(kTaskOutdent, 40017, OnTaskOutdent, OnUpdateTaskOutdent)                                              \
    COMMAND(kTaskDependencyLink, 40018, OnTaskDependencyLink, OnUpdateTaskDependencyLink)                         \
    COMMAND(kTaskDependencyUnlink, 40019, OnTaskDependencyUnlink, OnUpdateTaskDependencyUnlink)                   \
    COMMAND(kProjectStartDate, 40066, OnProjectChangeStartDate, OnUpdateProjectChangeStartDate)                   \
    COMMAND(kRecognizeAllTasks, 40077, OnRecognizeAllTasks, OnUpdateRecognizeAllTasks)                            \
    COMMAND(kTaskEditTabletTask, 40103, OnTaskEditTabletTask, OnUpdateTaskEditTabletTask)                         \
    /* View */                                                                                                    \
    COMMAND(kViewAdjustTimeRange, 40060, OnViewAdjustTimeRange, OnUpdateViewAdjustTimeRange)                      \
    COMMAND(kViewProject, 241, OnViewProject, OnUpdateViewProject)                                                \
    COMMAND(kViewFieldNames, 243, OnViewFieldNames, OnUpdateViewFieldNames)                                       \
    COMMAND(kViewTasks, 107, OnViewTasks, OnUpdateViewTasks)                                                      \
    COMMAND(kViewResources, 108, OnViewResources, OnUpdateViewResources)                                          \
    COMMAND(kViewTreePane, 135, OnViewTreePane, OnUpdateViewTreePane)                                             \
    COMMAND(kViewTimelinePane, 136, OnViewTimelinePane, OnUpdateViewTimelinePane)                                 \
    COMMAND(kViewGanttChartPane, 137, OnViewGanttChartPane, OnUpdateViewGanttChartPane)                           \
    COMMAND(kViewZoomIn, 102, OnViewZoomIn, OnUpdateViewZoomIn)                                                   \
    COMMAND(kViewZoomOut, 103, OnViewZoomOut, OnUpdateViewZoomOut)                                                \
    COMMAND(kViewAutoAlign, 40044, OnViewAutoAlign, OnUpdateViewAutoAlign)                                        \
    COMMAND(kViewAutocorrect, 119, OnViewAutocorrectTaskDates, OnUpdateViewAutocorrectTaskDates)                  \
    COMMAND(kViewTextColors, 124, OnViewTextColors, OnUpdateViewTextColors)                                       \
    COMMAND(kViewLineColors, 540, OnViewLineColors, OnUpdateViewLineColors)                                       \
    COMMAND(kViewBrushColors, 639, OnViewBrushColors, OnUpdateViewBrushColors)                                    \
    COMMAND(kViewRefresh, 130, OnViewRefresh, OnUpdateViewRefresh)                                                \
    COMMAND(kViewFilter, 431, OnViewFilter, OnUpdateViewFilter)                                                   \
    COMMAND(kViewAutoDepend, 538, OnViewAutoDepend, OnUpdateViewAutoDepend)                                       \
    COMMAND(kViewSortable, 272, OnViewSortable, OnUpdateViewSortable)                                             \
    COMMAND(kViewCalendarProperties, 640, OnViewCalendarProperties, OnUpdateViewCalendarProperties)               \
    COMMAND(kViewCriticalPath, 5044, OnViewCriticalPath, OnUpdateViewCriticalPath)                                \
    COMMAND(kViewPenMode, 671, OnViewPenMode, OnUpdateViewPenMode)                                                \
    COMMAND(kViewMouseMode, 691, OnViewMouseMode, OnUpdateViewMouseMode)                                          \
    COMMAND(kViewCurrentTask, 693, OnViewCurrentTask, OnUpdateViewCurrentTask)                                    \
    COMMAND(kViewCurrentDate, 694, OnViewCurrentDate, OnUpdateViewCurrentDate)                                    \
    COMMAND(kViewTreeLinkColumn, 40087, OnViewTreeLinkColumn, OnUpdateViewTreeLinkColumn)                         \
    COMMAND(kViewTreeAttachmentsColumn, 40089, OnViewTreeAttachmentsColumn, OnUpdateViewTreeAttachmentsColumn)    \
    COMMAND(kViewTreeNotesColumn, 40088, OnViewTreeNotesColumn, OnUpdateViewTreeNotesColumn)                      \
    COMMAND(kViewTreePriorColumn, 40084, OnViewTreePriorColumn, OnUpdateViewTreePriorColumn)                      \
    COMMAND(kViewAddins, 40094, OnViewAddins, OnUpdateViewAddins)                                                 \
    /* Sheet */                                                                                                   \
    COMMAND(kProjectGridName, 246, OnProjectGridName, OnUpdateProjectGridName)                                    \
    COMMAND(kProjectGridDuration, 247, OnProjectGridDuration, OnUpdateProjectGridDuration)                        \
    COMMAND(kProjectGridPercent, 250, OnProjectGridPercent, OnUpdateProjectGridPercent)                           \
    COMMAND(kProjectGridStartDate, 248, OnProjectGridStartDate, OnUpdateProjectGridStartDate)                     \
    COMMAND(kProjectGridEndDate, 249, OnProjectGridEndDate, OnUpdateProjectGridEndDate)                           \
    COMMAND(kProjectGridResources, 251, OnProjectGridResources, OnUpdateProjectGridResources)                     \
    COMMAND(kProjectGridCost, 252, OnProjectGridCost, OnUpdateProjectGridCost)                                    \
    COMMAND(kProjectGridDepend, 253, OnProjectGridDepend, OnUpdateProjectGridDepend)                              \
    COMMAND(kProjectGridLink, 254, OnProjectGridLink, OnUpdateProjectGridLink)                                    \
    COMMAND(kProjectGridPriority, 5022, OnProjectGridPriority, OnUpdateProjectGridPriority)                       \
    COMMAND(kProjectGridInputFromList, 1151, OnProjectGridInputFromList, OnUpdateProjectGridInputFromList)        \
    COMMAND(kProjectGridEditNames, 5024, OnProjectGridEditNames, OnUpdateProjectGridEditNames)                    \
    COMMAND(kProjectGridCellType, 5027, OnProjectGridCellType, OnUpdateProjectGridCellType)                       \
    COMMAND(kBold, 40030, OnProjectGridBold, OnUpdateProjectGridBold)                                             \
    COMMAND(kItalic, 40032, OnProjectGridItalic, OnUpdateProjectGridItalic)                                       \
    COMMAND(kUnderline, 40033, OnProjectGridUnderline, OnUpdateProjectGridUnderline)                              \
    COMMAND(kAlignLeft, 276, OnProjectGridAlignLeft, OnUpdateProjectGridAlignLeft)                                \
    COMMAND(kAlignCenter, 277, OnProjectGridAlignCenter, OnUpdateProjectGridAlignCenter)                          \
    COMMAND(kAlignRight, 278, OnProjectGridAlignRight, OnUpdateProjectGridAlignRight)                             \
    COMMAND(kProjectGridClear, 501, OnProjectGridClear, OnUpdateProjectGridClear)                                 \
    COMMAND(kProjectGridAlwaysRight, 40009, OnProjectGridAlwaysRight, OnUpdateProjectGridAlwaysRight)             \
    COMMAND(kProjectGridAlwaysDown, 40008, OnProjectGridAlwaysDown, OnUpdateProjectGridAlwaysDown)                \
    COMMAND(kProjectGridParameters, 258, OnProjectGridParameters, OnUpdateProjectGridParameters)                  \
    COMMAND(kPasteLink, 186, OnProjectGridPasteLink, OnUpdateProjectGridPasteLink)                                \
    COMMAND(kProjectGridAddRow, 5040, OnProjectGridAddRow, OnUpdateProjectGridAddRow)                             \
    COMMAND(kProjectGridAddCol, 5041, OnProjectGridAddCol, OnUpdateProjectGridAddCol)                             \
    COMMAND(kProjectGridDeleteRow, 5042, OnProjectGridDeleteRow, OnUpdateProjectGridDeleteRow)                    \
    COMMAND(kProjectGridDeleteCol, 5043, OnProjectGridDeleteCol, OnUpdateProjectGridDeleteCol)

namespace rux::shell {

// Unscoped and based on UINT, so an enumerator converts by itself to the UINT id of a table entry
// and to the arguments of InRange; a scoped enum would need a cast at each of these places. The
// price is that every name lands directly in rux::shell and must be unique there. The language
// lets two enumerators share a number, and EachIdOnce compares rows only with rows, so a number
// written out by hand below has to be kept apart from the rows and from the dynamic ranges by
// whoever adds it.
enum CommandId : UINT {
// The trailing dots take up the member names, two in a COMMAND row and one in an ALWAYS_ON row, so
// one macro fits both shapes. The members are dropped unread, which is why this header needs no
// declaration of IActionHandler.
#define RUX_COMMAND_ID(name, number, ...) name = number,
    // Both parameters get the same macro because a command needs an id whether or not it has a
    // state member. COMMAND(kFileNew, 57600, ...) becomes kFileNew = 57600, and
    // ALWAYS_ON(kTaskNewSameLevel, 40002, ...) becomes kTaskNewSameLevel = 40002. Each expansion
    // ends in its own comma, so the list needs none here and the enumerators below can follow
    // directly.
    RUX_ACTION_HANDLER_COMMANDS(RUX_COMMAND_ID, RUX_COMMAND_ID)
#undef RUX_COMMAND_ID
    // File
    kRecentFileFirst = 57616,
    // Included in the range: 57616 to 57631 is 16 ids, and InRange(57631, kRecentFileFirst,
    // kRecentFileLast) is true while 57632 gives false. Only 57632 and 57633 are free above it,
    // since kEditCopy has 57634; a longer list would run into the edit commands.
    kRecentFileLast = 57631,
    // Exit has no row, so FindExecuteMember(57665) goes through the whole table and returns null.
    // Code that dispatches by the tables has to handle such an id apart from IActionHandler. The
    // same holds for About and the ids after it in this group.
    kAppExit = 57665,
    kAppAbout = 57664,
    kHelpUserGuide = 126,
    kCheckForUpdates = 40105,
    // Formatting bar (its bold, italic, underline and alignment buttons are sheet commands above)
    kFontName = 40028,
    // The next number, 40030, belongs to kBold, which has a row. The formatting bar therefore
    // mixes ids that the tables know with ids that they don't, and the two font ids can't be
    // extended upwards.
    kFontSize = 40029,
    kFillColor = 484,
    kTextColor = 485,
    kRecalc = 1093,
    kCalendarBox = 690,
    // Not adjacent to kCalendarBox: 691 between them is kViewMouseMode, and 693 and 694 are view
    // commands with rows as well. Compare the two boxes one by one, because a range test from 690
    // to 692 would also catch the mouse mode command.
    kZoomBox = 692,
    // Bars and panes (show/hide commands carry the bar's id)
    kMainMenuBar = 128,
    kHostMenuBar = 429,
    kStandardBar = 59392,
    kStatusBar = 59393,
    // Directly after kProjectGridClear, 501, which is a sheet command. As a bar's show/hide
    // command carries the bar's own id, a bar that took the number of a row would make
    // FindExecuteMember return that row's member for the show/hide command.
    kFormattingBar = 502,
    kProjectPagesBar = 5012,
    kAddinsBar = 3312,
    // The smallest number in the enum; the next one up is kViewZoomIn with 102.
    kZoomBar = 5,
    kTaskInfoPane = 40054,
    kTaskNotePane = 40055,
    kTemplatePane = 40056,
    kHelpPane = 40057,
    // Last of five consecutive pane ids, 40054 to 40058. The nearest row above is
    // kViewAdjustTimeRange with 40060, which leaves only 40059 for another pane in this run.
    kTabletHelpPane = 40058,
    // Status panes
    kAutoSaveIndicator = 197,
    kModifiedIndicator = 60000,
    // The largest id here. WM_COMMAND carries the id in the low 16 bits of wParam, so command ids
    // must stay at or below 65535; a larger one would arrive cut off and match a different number.
    kSyncIndicator = 60001,
    // Keys without a handler
    kNextPane = 57680,
    // With no row for either pane key, both table lookups return null for 57680 and 57681.
    kPrevPane = 57681,
};

// Dynamic ranges, both ends included.
inline constexpr UINT kLanguageFirst = 3411, kLanguageLast = 3461;
// Room for 41 sheets, 3900 to 3940. A 42nd would get 3941 and fail the range test. The range can
// grow up to 3999, where the add-in menu ids begin at 4000.
inline constexpr UINT kSheetFirst = 3900, kSheetLast = 3940;
// Lies 3 below kSheetFirst and is not a sheet id itself. A sheet id less this offset runs from 3
// for 3900 to 43 for 3940, so moving kSheetFirst without moving the offset by the same amount
// would shift these results.
inline constexpr UINT kSheetNumberOffset = 3897;
// 301 ids, because both ends count: 4300 - 4000 + 1.
inline constexpr UINT kAddinMenuFirst = 4000, kAddinMenuLast = 4300;
// Also 301 ids, starting well above the highest sheet command, 5044, so an add-in command can't be
// mistaken for a row of the tables.
inline constexpr UINT kAddinCommandFirst = 5600, kAddinCommandLast = 5900;
// A range of its own, again with 301 ids, so that a number alone tells an add-in pane from an
// add-in's menu or command.
inline constexpr UINT kAddinPaneFirst = 8000, kAddinPaneLast = 8300;

// All three parameters are plain UINT, so the compiler accepts them in the wrong order; the id
// comes first. Being constexpr, it can also be used in a static_assert.
constexpr bool InRange(UINT id, UINT first, UINT last)
{
    // Both comparisons include equality, to match ranges that name their last valid id: for the
    // sheets 3900 and 3940 give true, 3899 and 3941 false. If first is greater than last, no id
    // passes.
    return id >= first && id <= last;
}

} // namespace rux::shell
