// The main frame's menus: the standalone and host menus with their language,
// sheet and recent-file lists, the command texts, and resource menus shown as pop-ups.

#include "app/shell/frame/GanttMainFrame.h"

#include "app/shell/commands/ShellCommandIds.h"
#include "app/shell/frame/FrameTexts.h"
#include "app/shell/frame/ShellResources.h"

#include "interfaces/RuxGanttChart/RuxGanttChartLib.h"
#include "platform/base/ModuleInstance.h"
#include "platform/dispatch/DispatchCall.h"
#include "platform/frame/KitToolBar.h"
#include "platform/frame/ToolBarResources.h"
#include "platform/menus/MenuApi.h"
#include "platform/menus/MenuTemplate.h"
#include "platform/menus/MenuTranslation.h"
#include "platform/oleaut/variant/ComVariant.h"

namespace rux::shell {

namespace {

using frame_texts::T;

// Compares the whole text with the string key as it stands in the resource, so it has to run
// before TranslateMenu replaces the keys. It gives the first match, or -1 if there is none.
int MenuPosition(HMENU menu, const wchar_t* text)
{
    const int count = GetMenuItemCount(menu);
    for (int position = 0; position < count; ++position) {
        wchar_t buffer[128] = {};
        GetMenuStringW(menu, static_cast<UINT>(position), buffer, 128, MF_BYPOSITION);
        if (std::wstring(buffer) == text)
            return position;
    }
    return -1;
}

} // namespace

// Adds the language list to the view menu of a freshly loaded, untranslated menu. The former
// languageMenu_ handle is simply overwritten, as that submenu belongs to the old main menu and is
// destroyed with it.
void GanttMainFrame::BuildLanguageMenu(HMENU menu)
{
    languageMenu_ = CreatePopupMenu();
    // Language number 2 gets the id kLanguageFirst + 2; languages beyond the id range are left
    // out.
    for (size_t index = 0; index < languages_.size() && index <= kLanguageLast - kLanguageFirst; ++index)
        AppendMenuW(languageMenu_, MF_STRING, kLanguageFirst + index, languages_[index].c_str());
    const int view = MenuPosition(menu, L"miView");
    if (view < 0) {
        // Without a view menu nothing would own the new pop-up, so it is destroyed here and the
        // handle cleared.
        DestroyMenu(languageMenu_);
        languageMenu_ = nullptr;
        return;
    }
    // The caption is a string key too; SetMainMenuMode translates it along with the rest of the
    // menu.
    AppendMenuW(GetSubMenu(menu, view), MF_POPUP, reinterpret_cast<UINT_PTR>(languageMenu_), L"sLanguage");
}

// Switches between the standalone and the host menu, and rebuilds what hangs on them. The mode is
// stored first because RebuildRecentFiles and RebuildSheetMenu read it, and menu_ is replaced
// before they run because they write into it.
void GanttMainFrame::SetMainMenuMode(bool standalone)
{
    standalone_ = standalone;
    const int number = standalone ? kMainMenuBar : kHostMenuBar;
    HMENU menu = LoadMenuW(ModuleInstance(kShellModule), MAKEINTRESOURCEW(number));
    BuildLanguageMenu(menu);
    menus::TranslateMenu(menu, [](std::wstring_view key) { return T(key); });
    // The frame gets the new menu before the old one is destroyed, so it is not left holding a
    // dead handle.
    frame_->SetMenu(menu);
    if (menu_)
        DestroyMenu(menu_);
    menu_ = menu;
    // Loading replaces the bar's buttons and controls, so the calendar box and the undo and redo
    // buttons have to be placed again afterwards.
    if (frame::KitToolBar* bar = frame_->ToolBar(kStandardBar))
        bar->Load(*frame::FindToolBarResource(kShellModule, number), frame_->Commands());
    PlaceCalendarBox();
    ReplaceUndoRedoButtons();
    RebuildRecentFiles();
    // A new menu: the sheets' items go into it whatever it held before.
    sheetMenuNames_.reset();
    RebuildSheetMenu();
    frame_->RefreshMenuBar();
}

// Translates the texts in the listed id ranges, then sets the prompts of the commands in the
// table. The static table holds keys and not texts, so each call looks the texts up anew.
void GanttMainFrame::TranslateCommandTexts()
{
    frame_->Commands().TranslateTexts({{0, 5999}, {40000, 40199}, {57300, 57799}, {59300, 60009}},
                                      [](std::wstring_view key) { return T(key); });
    // The status texts of the fixed commands come from their string keys.
    static const std::pair<UINT, const wchar_t*> kPrompts[] = {
        {kFileNew, L"sFileNew"},
        {kFileOpen, L"sFileOpen"},
        {kFileSave, L"sFileSave"},
        {kFileSaveAs, L"sFileSaveAs"},
        {kFileClose, L"sFileClose"},
        {kFilePrint, L"sFilePrint"},
        {kFilePrintPreview, L"sFilePreview"},
        {kEditCut, L"sCut"},
        {kEditCopy, L"sCopy"},
        {kEditPaste, L"sPaste"},
        {kEditUndo, L"sUndo"},
        {kEditRedo, L"sRedo"},
        {kTaskNew, L"sNewTask"},
        {kTaskDelete, L"sDeleteTask"},
        {kTaskProperties, L"sTaskProp"},
        {kTaskShiftUp, L"sTaskShiftUp"},
        {kTaskShiftDown, L"sTaskShiftDown"},
        {kTaskIndent, L"sTaskIndent"},
        {kTaskOutdent, L"sTaskOutdent"},
        {kTaskDependencyLink, L"sTaskDependencyLink"},
        {kTaskDependencyUnlink, L"sTaskDependencyUnlink"},
        {kViewCriticalPath, L"sShowCritPath"},
        {kViewPenMode, L"sPenMode"},
        {kViewMouseMode, L"sMouseMode"},
        {kViewZoomIn, L"sZoomIn"},
        {kViewZoomOut, L"sZoomOut"},
        {kViewCurrentTask, L"sShowTask"},
        {kViewCurrentDate, L"sShowDate"},
        {kViewTasks, L"sTaskView"},
        {kViewResources, L"sResourcesView"},
        {kViewFieldNames, L"sFieldNamesView"},
        {kViewCalendarProperties, L"sCalendarProperties"},
        {kFileSaveAsTemplate, L"sSaveAsTemplate"},
        {kFileSaveSelectedAsTemplate, L"sSaveSelectedAsTemplate"},
        {40008, L"sGridAlwaysDown"},
        {40009, L"sGridAlwaysRight"},
        {kBold, L"sFontBold"},
        {kItalic, L"sFontItalic"},
        {kUnderline, L"sFontUnderline"},
        {kAlignLeft, L"sLeftAlign"},
        {kAlignCenter, L"sCenterAlign"},
        {kAlignRight, L"sRightAlign"},
        {kFillColor, L"sFillColor"},
        {kTextColor, L"sTextColor"},
        {kRecalc, L"sRecalc"},
        {kAppExit, L"sAppExit"},
        {kAppAbout, L"sAppAbout"},
    };
    for (const auto& [id, key] : kPrompts)
        frame_->Commands().SetPrompt(id, T(key));
}

// Lists the spreadsheet's sheets from number 3 on behind the built-in views. It reads the names
// first and touches the menu only if they differ from what it shows. Nothing happens until both
// the menu and the view exist.
void GanttMainFrame::RebuildSheetMenu()
{
    if (!menu_ || !view_)
        return;
    // The submenu is found by position: the first entry of the fourth main menu, in both modes.
    HMENU view = GetSubMenu(menu_, 3);
    HMENU grids = view ? GetSubMenu(view, 0) : nullptr;
    if (!grids)
        return;
    // The built-in views stay: three items in the standalone menu, four in the host menu.
    const int kept = standalone_ ? 3 : 4;
    std::vector<std::wstring> names;
    CComPtr<IDispatch> sheet;
    IGanttChartControl* chart = ChartControl();
    if (chart && SUCCEEDED(chart->GetSpreadSheetControl(&sheet)) && sheet) {
        auto get = [&](DISPID dispid, VARIANT* result) {
            return DispatchCall(sheet, dispid, DISPATCH_PROPERTYGET, nullptr, 0, result);
        };
        auto put = [&](DISPID dispid, short value) {
            CComVariant argument(value);
            DispatchCall(sheet, dispid, DISPATCH_PROPERTYPUT, &argument, 1, nullptr);
        };
        CComVariant current, count;
        get(405, &current);
        get(381, &count);
        // If a conversion fails, the type checks below skip the loop or the writing back, so no
        // wrong union member is read.
        current.ChangeType(VT_I2);
        count.ChangeType(VT_I4);
        for (LONG number = 3; count.vt == VT_I4 && number <= count.lVal && number + kSheetNumberOffset <= kSheetLast;
             ++number) {
            // The name is read for whichever sheet property 405 is set to, so the loop changes the
            // control's state. The value read before it is put back afterwards.
            put(405, static_cast<short>(number));
            CComVariant name;
            get(385, &name);
            // An unreadable name is added as empty text, so that index and sheet number stay in
            // step: names[0] is sheet 3, names[1] is sheet 4.
            names.emplace_back(name.vt == VT_BSTR && name.bstrVal ? name.bstrVal : L"");
        }
        if (current.vt == VT_I2)
            put(405, current.iVal);
    }
    // Opening a document selects and lists its sheets several times over; the
    // menu bar is built again only when the list it shows changed.
    if (sheetMenuNames_ && *sheetMenuNames_ == names && GetMenuItemCount(grids) == kept + int(names.size()))
        return;
    // Deleting at the same position moves the next item up, so the built-in items in front are not
    // touched.
    while (GetMenuItemCount(grids) > kept)
        DeleteMenu(grids, static_cast<UINT>(kept), MF_BYPOSITION);
    // With fewer sheets than before, the entries of the missing ones would otherwise stay in the
    // command table.
    frame_->Commands().RemoveRange(kSheetFirst, kSheetLast);
    for (std::size_t index = 0; index < names.size(); ++index) {
        // The reverse of the reading loop: index 2 is sheet 5 and gets the id 5 +
        // kSheetNumberOffset.
        const UINT id = static_cast<UINT>(index + 3) + kSheetNumberOffset;
        AppendMenuW(grids, MF_STRING, id, names[index].c_str());
        frame::CommandEntry& entry = frame_->Commands().FindOrCreate(id);
        entry.menuText = entry.tooltipText = entry.statusText = names[index];
    }
    sheetMenuNames_ = std::move(names);
    frame_->RefreshMenuBar();
}

// Fills the recent-files submenu of the standalone file menu; in host mode it does nothing.
void GanttMainFrame::RebuildRecentFiles()
{
    if (!menu_ || !standalone_)
        return;
    HMENU file = GetSubMenu(menu_, 0);
    HMENU recent = nullptr;
    // The submenu is recognised by the id of its first item and not by its position, so it is
    // still found after add-in commands have been inserted into the file menu.
    for (int position = 0; file && position < GetMenuItemCount(file); ++position) {
        HMENU sub = GetSubMenu(file, position);
        if (sub && GetMenuItemID(sub, 0) >= kRecentFileFirst && GetMenuItemID(sub, 0) <= kRecentFileLast)
            recent = sub;
    }
    if (!recent)
        return;
    while (GetMenuItemCount(recent) > 0)
        DeleteMenu(recent, 0, MF_BYPOSITION);
    const std::vector<std::wstring> files = services_.recentFiles ? services_.recentFiles()
                                                                  : std::vector<std::wstring>();
    // The greyed line carries the first recent-file id, which also lets the search above find the
    // submenu the next time. Left empty, it would not be recognised again.
    if (files.empty())
        AppendMenuW(recent, MF_STRING | MF_GRAYED, kRecentFileFirst, T(L"sRecentFilesEmpty").c_str());
    for (size_t index = 0; index < files.size() && index <= kRecentFileLast - kRecentFileFirst; ++index) {
        // The first file, say "plan", becomes "&1 plan", with 1 as its access key. The status text
        // and tool-tip show the name without the number.
        const std::wstring text = L"&" + std::to_wstring(index + 1) + L" " + files[index];
        AppendMenuW(recent, MF_STRING, kRecentFileFirst + index, text.c_str());
        frame::CommandEntry& entry = frame_->Commands().FindOrCreate(kRecentFileFirst + static_cast<UINT>(index));
        entry.menuText = text;
        entry.statusText = entry.tooltipText = files[index];
    }
    frame_->RefreshMenuBar();
}

// Loads the numbered menu resource for this one use, translates it and shows one of its submenus
// at the given point. If the menu or the submenu does not exist, nothing is shown.
void GanttMainFrame::TrackResourceMenu(int menuNumber, int popupIndex, long x, long y)
{
    HMENU menu = LoadMenuW(ModuleInstance(kShellModule), MAKEINTRESOURCEW(menuNumber));
    if (!menu)
        return;
    menus::TranslateMenu(menu, [](std::wstring_view key) { return T(key); });
    if (HMENU popup = GetSubMenu(menu, popupIndex))
        frame_->TrackPopupMenu(popup, QPoint(static_cast<int>(x), static_cast<int>(y)));
    // The submenu belongs to the loaded menu, so this frees both, and it must come after the
    // pop-up has been shown.
    DestroyMenu(menu);
}

} // namespace rux::shell
