#pragma once
// Command ids of the main window: menu items, tool-bar buttons, accelerators
// and status panes, and the dynamic id ranges handed out at run time.

#include "platform/com/WinTypes.h"

namespace rux::shell {

enum CommandId : UINT {
    // File
    kFileNew = 57600, kFileOpen = 57601, kFileClose = 57602, kFileSave = 57603, kFileSaveAs = 40003,
    kFileSaveAsTemplate = 40068, kFileSaveSelectedAsTemplate = 40069, kFileExport = 125, kFilePrint = 57607,
    kFilePrintPreview = 57609, kFilePrintTaskNotes = 40096, kFileProperties = 40006, kFileExportToExcel = 181,
    kFileImportFromExcel = 5018, kFileImportTasksFromExcel = 40092, kFileExportAllBook = 5030,
    kFilePrintParameters = 5034, kFileExportToImage = 679, kRecentFileFirst = 57616, kRecentFileLast = 57631,
    kAppExit = 57665, kAppAbout = 57664, kHelpUserGuide = 126, kCheckForUpdates = 40105,
    // Edit
    kEditCut = 57635, kEditCopy = 57634, kEditPaste = 57637, kEditUndo = 57643, kEditRedo = 57644,
    kPasteLink = 186,
    // Task
    kTaskNew = 40010, kTaskNewSameLevel = 40002, kTaskDelete = 40011, kTaskProperties = 40012,
    kAddAttachment = 40031, kTaskEditLink = 40079, kTaskColor = 40013, kTaskShiftUp = 40014,
    kTaskShiftDown = 40015, kTaskIndent = 40016, kTaskOutdent = 40017, kTaskDependencyLink = 40018,
    kTaskDependencyUnlink = 40019, kProjectStartDate = 40066, kRecognizeAllTasks = 40077,
    kTaskEditTabletTask = 40103,
    // View
    kViewProject = 241, kViewFieldNames = 243, kViewTasks = 107, kViewResources = 108,
    kViewTreePane = 135, kViewTimelinePane = 136, kViewGanttChartPane = 137, kViewZoomIn = 102,
    kViewZoomOut = 103, kViewAdjustTimeRange = 40060, kViewAutoAlign = 40044, kViewAutocorrect = 119,
    kViewTextColors = 124, kViewLineColors = 540, kViewBrushColors = 639, kViewRefresh = 130,
    kViewFilter = 431, kViewAutoDepend = 538, kViewSortable = 272, kViewCalendarProperties = 640,
    kViewCriticalPath = 5044, kViewPenMode = 671, kViewMouseMode = 691, kViewCurrentTask = 693,
    kViewCurrentDate = 694, kViewTreeLinkColumn = 40087, kViewTreeAttachmentsColumn = 40089,
    kViewTreeNotesColumn = 40088, kViewTreePriorColumn = 40084, kViewAddins = 40094,
    kProjectGridParameters = 258,
    // Formatting bar
    kFontName = 40028, kFontSize = 40029, kBold = 40030, kItalic = 40032, kUnderline = 40033,
    kAlignLeft = 276, kAlignCenter = 277, kAlignRight = 278, kFillColor = 484, kTextColor = 485,
    kRecalc = 1093, kCalendarBox = 690, kZoomBox = 692,
    // Bars and panes (show/hide commands carry the bar's id)
    kMainMenuBar = 128, kHostMenuBar = 429, kStandardBar = 59392, kStatusBar = 59393, kFormattingBar = 502,
    kProjectPagesBar = 5012, kAddinsBar = 3312, kZoomBar = 5, kTaskInfoPane = 40054, kTaskNotePane = 40055,
    kTemplatePane = 40056, kHelpPane = 40057, kTabletHelpPane = 40058,
    // Status panes
    kAutoSaveIndicator = 197, kModifiedIndicator = 60000, kSyncIndicator = 60001,
    // Keys without a handler
    kNextPane = 57680, kPrevPane = 57681,
};

// Dynamic ranges, both ends included.
inline constexpr UINT kLanguageFirst = 3411, kLanguageLast = 3461;
inline constexpr UINT kSheetFirst = 3900, kSheetLast = 3940;
inline constexpr UINT kSheetNumberOffset = 3897;
inline constexpr UINT kAddinMenuFirst = 4000, kAddinMenuLast = 4300;
inline constexpr UINT kAddinCommandFirst = 5600, kAddinCommandLast = 5900;
inline constexpr UINT kAddinPaneFirst = 8000, kAddinPaneLast = 8300;

constexpr bool InRange(UINT id, UINT first, UINT last)
{
    return id >= first && id <= last;
}

} // namespace rux::shell
