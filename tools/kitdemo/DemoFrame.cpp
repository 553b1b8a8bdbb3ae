/*
 * Builds a main window around a tree of sample tasks and answers for its commands. Menu, tool bars
 * and accelerators are first registered as tables under one module name, then loaded back by id,
 * so registration has to come before any loading. A command id ties everything together: the same
 * number names a menu item, a button, a prompt, an icon and, for some, a bar or pane. OnCommand
 * changes the tree or a few state fields, and OnUpdateCommand derives enabling and check marks
 * from that same state. Edits are recorded as captions in two lists that feed the undo and redo
 * buttons.
 */
#include "tools/kitdemo/DemoFrame.h"

#include "platform/base/ModuleInstance.h"
#include "platform/clipboard/ClipboardApi.h"
#include "platform/clipboard/ClipboardBytes.h"
#include "platform/dialogs/DataExchange.h"
#include "platform/dialogs/Dialog.h"
#include "platform/frame/ColorButton.h"
#include "platform/frame/DockPane.h"
#include "platform/frame/KitStatusBar.h"
#include "platform/frame/KitToolBar.h"
#include "platform/frame/PaneDocking.h"
#include "platform/frame/ToolBarResources.h"
#include "platform/menus/MenuApi.h"
#include "platform/menus/MenuTemplate.h"
#include "platform/menus/MenuTranslation.h"
#include "platform/win/messages/VirtualKeys.h"

#include "common/settings/Translator.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFontComboBox>
#include <QFormLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QMessageBox>
#include <QSpinBox>
#include <QTextEdit>
#include <QTreeWidget>

using rux::common::Translator;

namespace rux::demo {

namespace {

using frame::kSeparator;
using menus::MenuTemplateItem;

// Some numbers serve twice. kFormattingBar is both the bar's id and the id of its tool bar
// resource, and kTaskInfo and kTaskNote are both View commands and pane ids. KitDemo.cpp repeats
// 57643, 40054 and 40055 as plain numbers, so change those together with this list.
enum : UINT {
    kNew = 57600,
    kOpen = 57601,
    kSave = 57603,
    kPrint = 57607,
    kExit = 57665,
    kAbout = 57664,
    kUndo = 57643,
    kRedo = 57644,
    kCut = 57635,
    kCopy = 57634,
    kPaste = 57637,
    kNewTask = 40010,
    kDeleteTask = 40011,
    kTaskProperties = 40012,
    kIndent = 40016,
    kOutdent = 40017,
    kCriticalPath = 5044,
    kZoomIn = 102,
    kZoomOut = 103,
    kCalendarBox = 690,
    kZoomBox = 692,
    kFontName = 40028,
    kFontSize = 40029,
    kBold = 40030,
    kItalic = 40032,
    kUnderline = 40033,
    kAlignLeft = 276,
    kAlignCenter = 277,
    kAlignRight = 278,
    kFillColor = 484,
    kTextColor = 485,
    kStandardBar = 59392,
    kFormattingBar = 502,
    kStatusBar = 59393,
    kTaskInfo = 40054,
    kTaskNote = 40055,
    kModifiedPane = 60000,
};

// Resources are registered and looked up under this name, so both sides have to use it.
const char* const kModule = "kitdemo";

// A plain function, so that it can also be handed to TranslateMenu as the lookup for menu texts.
std::wstring T(std::wstring_view key)
{
    return Translator::Translate(key);
}

QString Q(std::wstring_view key)
{
    return QString::fromStdWString(T(key));
}

// Has to run before LoadMenuW, LoadAcceleratorTable and FindToolBarResource ask for these ids.
// Menu texts are translation keys here, replaced later by TranslateMenu.
void RegisterResources()
{
    // The order of the popups matters outside this function: SaveAll in KitDemo.cpp finds the Edit
    // menu as the second entry of the menu bar.
    menus::RegisterMenuTemplate(
        kModule, 128,
        {
            MenuTemplateItem::Popup(
                L"miFile", {MenuTemplateItem::Command(kNew, L"miNew"), MenuTemplateItem::Command(kOpen, L"miOpen"),
                            MenuTemplateItem::Command(kSave, L"miSave"), MenuTemplateItem::Separator(),
                            MenuTemplateItem::Command(kPrint, L"miPrint"), MenuTemplateItem::Separator(),
                            MenuTemplateItem::Command(kExit, L"miExit")}),
            MenuTemplateItem::Popup(
                L"miEdit",
                {MenuTemplateItem::Command(kUndo, L"miUndo"), MenuTemplateItem::Command(kRedo, L"miRedo"),
                 MenuTemplateItem::Separator(), MenuTemplateItem::Command(kCut, L"miCut"),
                 MenuTemplateItem::Command(kCopy, L"miCopy"), MenuTemplateItem::Command(kPaste, L"miPaste")}),
            MenuTemplateItem::Popup(L"miTask",
                                    {MenuTemplateItem::Command(kNewTask, L"miNewTask"),
                                     MenuTemplateItem::Command(kDeleteTask, L"miDeleteTask"),
                                     MenuTemplateItem::Command(kTaskProperties, L"miTaskProperties"),
                                     MenuTemplateItem::Separator(), MenuTemplateItem::Command(kIndent, L"miIndent"),
                                     MenuTemplateItem::Command(kOutdent, L"miOutdent")}),
            MenuTemplateItem::Popup(
                L"miView",
                {MenuTemplateItem::Popup(L"miToolBars", {MenuTemplateItem::Command(kStandardBar, L"miStandard"),
                                                         MenuTemplateItem::Command(kFormattingBar, L"miFormatting")}),
                 MenuTemplateItem::Command(kStatusBar, L"miStatusBar"), MenuTemplateItem::Separator(),
                 MenuTemplateItem::Command(kTaskInfo, L"miTaskInfo"),
                 MenuTemplateItem::Command(kTaskNote, L"miTaskNote"), MenuTemplateItem::Separator(),
                 MenuTemplateItem::Command(kCriticalPath, L"miShowCriticalPath"),
                 MenuTemplateItem::Command(kZoomIn, L"miZoomIn"), MenuTemplateItem::Command(kZoomOut, L"miZoomOut")}),
            MenuTemplateItem::Popup(L"miHelp", {MenuTemplateItem::Command(kAbout, L"miAbout")}),
        });
    // kCalendarBox and kZoomBox only hold a place in the row; BuildBars finds them with IndexOf
    // and puts combo boxes there.
    frame::RegisterToolBarResource(kModule, 128,
                                   {kNew,         kOpen,       kSave,           kPrint,   kSeparator, kCut,
                                    kCopy,        kPaste,      kSeparator,      kUndo,    kRedo,      kSeparator,
                                    kNewTask,     kDeleteTask, kTaskProperties, kOutdent, kIndent,    kSeparator,
                                    kCalendarBox, kSeparator,  kCriticalPath,   kZoomIn,  kZoomOut,   kZoomBox});
    // kFontName and kFontSize are places for combo boxes too, and the two colour ids are replaced
    // by colour buttons in BuildBars.
    frame::RegisterToolBarResource(kModule, 502,
                                   {kFontName, kSeparator, kFontSize, kSeparator, kBold, kItalic, kUnderline,
                                    kSeparator, kAlignLeft, kAlignCenter, kAlignRight, kSeparator, kFillColor,
                                    kTextColor});
    // Keys map to the same ids as the menu items, so a shortcut and its menu item end in the same
    // case of OnCommand. Insert and Delete carry no modifier.
    frame::RegisterAcceleratorTable(kModule, 128,
                                    {{FVIRTKEY | FCONTROL, 'N', kNew},
                                     {FVIRTKEY | FCONTROL, 'O', kOpen},
                                     {FVIRTKEY | FCONTROL, 'S', kSave},
                                     {FVIRTKEY | FCONTROL, 'P', kPrint},
                                     {FVIRTKEY | FCONTROL, 'Z', kUndo},
                                     {FVIRTKEY | FCONTROL, 'Y', kRedo},
                                     {FVIRTKEY | FCONTROL, 'X', kCut},
                                     {FVIRTKEY | FCONTROL, 'C', kCopy},
                                     {FVIRTKEY | FCONTROL, 'V', kPaste},
                                     {FVIRTKEY, VK_INSERT, kNewTask},
                                     {FVIRTKEY, VK_DELETE, kDeleteTask},
                                     {FVIRTKEY | FALT | FSHIFT, VK_RIGHT, kIndent},
                                     {FVIRTKEY | FALT | FSHIFT, VK_LEFT, kOutdent},
                                     {FVIRTKEY | FCONTROL, 'E', kTaskInfo},
                                     {FVIRTKEY | FCONTROL, 'T', kTaskNote}});
}

// The status and tooltip keys of the commands.
const std::pair<UINT, const wchar_t*> kPrompts[] = {
    {kNew, L"sFileNew"},
    {kOpen, L"sFileOpen"},
    {kSave, L"sFileSave"},
    {kPrint, L"sFilePrint"},
    {kUndo, L"sUndo"},
    {kRedo, L"sRedo"},
    {kCut, L"sCut"},
    {kCopy, L"sCopy"},
    {kPaste, L"sPaste"},
    {kNewTask, L"sNewTask"},
    {kDeleteTask, L"sDeleteTask"},
    {kTaskProperties, L"sTaskProp"},
    {kIndent, L"sTaskIndent"},
    {kOutdent, L"sTaskOutdent"},
    {kCriticalPath, L"sShowCritPath"},
    {kBold, L"sFontBold"},
    {kItalic, L"sFontItalic"},
    {kUnderline, L"sFontUnderline"},
    {kAlignLeft, L"sLeftAlign"},
    {kAlignCenter, L"sCenterAlign"},
    {kAlignRight, L"sRightAlign"},
    {kFillColor, L"sFillColor"},
    {kTextColor, L"sTextColor"},
};

// One row of the sample tree. The days are given, not computed from the dates; they count Monday
// to Friday, so 2026-03-02 to 2026-03-13 is 10.
struct SampleTask {
    const char* name;
    const char* start;
    const char* finish;
    int days;
    // Depth in the tree, 0 for a top row. It may be at most one more than the level of the row
    // before.
    int level;
};

// Rows stand in outline order, each parent before its children. The constructor selects the first
// child of the first child of the first row, "Choose the new site", so the table has to keep at
// least that depth at its start.
const SampleTask kTasks[] = {
    {"Office move", "2026-03-02", "2026-04-24", 40, 0},        {"Planning", "2026-03-02", "2026-03-13", 10, 1},
    {"Choose the new site", "2026-03-02", "2026-03-06", 5, 2}, {"Sign the lease", "2026-03-09", "2026-03-13", 5, 2},
    {"Preparation", "2026-03-16", "2026-04-03", 15, 1},        {"Order furniture", "2026-03-16", "2026-03-27", 10, 2},
    {"Set up the network", "2026-03-23", "2026-04-03", 10, 2}, {"Move", "2026-04-06", "2026-04-24", 15, 1},
    {"Pack and label", "2026-04-06", "2026-04-10", 5, 2},      {"Moving day", "2026-04-17", "2026-04-17", 1, 2},
};

// The task dialog, described in dialog units as a template.
dialogs::DialogTemplate TaskTemplate()
{
    using namespace dialogs;
    DialogTemplate dialog;
    dialog.id = 5100;
    dialog.caption = L"diTaskProperties";
    dialog.width = 230;
    dialog.height = 150;
    // Positions are x, y, width and height. The right edge of the fields is 223, as in 70 + 153
    // and 173 + 50, which leaves the same margin of 7 as on the left. The up-down control has to
    // follow edit box 1003 directly, because UDS_AUTOBUDDY pairs it with the control before it,
    // and UDS_SETBUDDYINT then writes the number there. ES_WANTRETURN lets Enter start a new line
    // in the notes instead of pressing the default button.
    dialog.controls = {
        StaticText(-1, L"diName", {7, 9, 60, 8}),
        EditBox(1001, {70, 7, 153, 12}, ES_AUTOHSCROLL),
        StaticText(-1, L"diStart", {7, 27, 60, 8}),
        Control(ControlKind::DateTime, 1002, {70, 25, 80, 12}, WS_TABSTOP),
        StaticText(-1, L"diDuration", {7, 45, 60, 8}),
        EditBox(1003, {70, 43, 40, 12}, ES_NUMBER),
        Control(ControlKind::UpDown, 1004, {110, 43, 10, 12}, UDS_AUTOBUDDY | UDS_SETBUDDYINT),
        CheckBox(1005, L"diMilestone", {130, 44, 90, 10}, BS_AUTOCHECKBOX | WS_TABSTOP),
        StaticText(-1, L"diNotes", {7, 63, 60, 8}),
        EditBox(1006, {7, 73, 216, 48}, ES_MULTILINE | ES_AUTOVSCROLL | ES_WANTRETURN),
        Button(IDOK, L"diOK", {119, 129, 50, 14}, BS_DEFPUSHBUTTON),
        Button(IDCANCEL, L"diCancel", {173, 129, 50, 14}),
    };
    return dialog;
}

// The caller fills the public fields before DoModal and reads them back after IDOK, as EditTask
// does.
class TaskDialog : public dialogs::Dialog {
public:
    TaskDialog() : Dialog(TaskTemplate()) {}
    std::wstring name;
    int days = 1;
    // An int rather than a bool because it holds a check box state, with 0 for cleared.
    int milestone = 0;
    std::wstring notes;

protected:
    // One list of fields serves both directions, filling the controls and reading them back. The
    // numbers have to match the control ids in TaskTemplate.
    void DoDataExchange(dialogs::DataExchange& exchange) override
    {
        exchange.Text(1001, name);
        // The duration is held to 0 through 999, the same range as the spin box in the task
        // information pane.
        exchange.Integer(1003, days, 0, 999);
        exchange.Check(1005, milestone);
        exchange.Text(1006, notes);
    }
};

} // namespace

// The order of the steps counts: resources before they are loaded, menu texts translated before
// the commands take them, and the tree built before the command handlers can look at its current
// row.
DemoFrame::DemoFrame() : frame_(std::make_unique<frame::MainFrame>())
{
    RegisterResources();
    // Registering the same name again gives the same format number, so a second running copy of
    // the demo can paste what this one copied.
    clipboardFormat_ = RegisterClipboardFormatW(L"Kit Demo Task Clipboard Format");
    frame_->setWindowTitle(QStringLiteral("Office move - Kit Demo"));
    frame::CommandManager& commands = frame_->Commands();
    menu_ = LoadMenuW(ModuleInstance(kModule), MAKEINTRESOURCEW(128));
    // Comes before TakeMenuTexts, so that the commands receive translated texts and not the keys.
    menus::TranslateMenu(menu_, T);
    commands.TakeMenuTexts(menu_);
    for (const auto& [id, key] : kPrompts)
        commands.SetPrompt(id, T(key));
    for (UINT id : commands.Ids())
        commands.FindOrCreate(id).icon = frame::CommandIcon("app", id);
    // The formatting commands have no menu item, so their icons are asked for by id.
    for (UINT id : {kBold, kItalic, kUnderline, kAlignLeft, kAlignCenter, kAlignRight, kFillColor, kTextColor})
        commands.FindOrCreate(id).icon = frame::CommandIcon("app", id);
    // The frame now calls back into this object, which is why the destructor takes the frame down
    // first.
    frame_->SetCommandTarget(this);
    frame_->SetAccelerators(frame::LoadAcceleratorTable(kModule, 128));
    frame_->SetMenu(menu_);

    tasks_ = new QTreeWidget;
    tasks_->setHeaderLabels({"Task", "Start", "Finish", "Days"});
    tasks_->setRootIsDecorated(true);
    tasks_->setUniformRowHeights(true);
    // Holds the path from the top row to the row added last, one entry for each level.
    std::vector<QTreeWidgetItem*> parents;
    for (const SampleTask& task : kTasks) {
        auto* item = new QTreeWidgetItem({task.name, task.start, task.finish, QString::number(task.days)});
        item->setTextAlignment(3, Qt::AlignRight | Qt::AlignVCenter);
        // Cuts the path back to the ancestors of the new row. For "Sign the lease" at level 2, the
        // path of three rows shrinks to "Office move" and "Planning", and the row goes under
        // "Planning". "Preparation" at level 1 leaves only "Office move". A level that skipped a
        // step would make resize add null pointers, and back() would return one of them.
        parents.resize(std::size_t(task.level));
        if (parents.empty())
            tasks_->addTopLevelItem(item);
        else
            parents.back()->addChild(item);
        parents.push_back(item);
    }
    tasks_->expandAll();
    tasks_->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    // Gives the commands that need a row one to work on from the start, and EditTask a task to
    // show.
    tasks_->setCurrentItem(tasks_->topLevelItem(0)->child(0)->child(0));
    // The main window owns the tree from here on; tasks_ stays valid only as long as frame_ does.
    frame_->setCentralWidget(tasks_);

    BuildBars();
    BuildPanes();
    // Fills the undo list so that it has something to show. The last caption, "Task duration", is
    // the newest and the first to be undone.
    for (const wchar_t* step : {L"New task", L"Move task", L"Task duration"})
        AddStep(step);
    // AddStep has just set the flag, so it is cleared again for the window to start unmodified.
    modified_ = false;
    frame_->resize(1180, 720);
}

// frame_ is declared first and would otherwise be destroyed last, after the undo lists that its
// buttons read through captured pointers. Resetting it here keeps menu_ and those lists alive
// until the window is gone.
DemoFrame::~DemoFrame()
{
    frame_.reset();
    DestroyMenu(menu_);
}

// Needs the tool bar resources registered, since the results of FindToolBarResource are
// dereferenced directly.
void DemoFrame::BuildBars()
{
    frame::MainFrame& frame = *frame_;
    frame::KitToolBar* standard =
        frame.CreateToolBar(kStandardBar, Q(L"sToolBar"), *frame::FindToolBarResource(kModule, 128));
    // Puts the formatting bar on a row of its own below the standard bar.
    frame.addToolBarBreak();
    frame::KitToolBar* formatting =
        frame.CreateToolBar(kFormattingBar, Q(L"sFormatingBar"), *frame::FindToolBarResource(kModule, 502));

    auto* calendars = new QComboBox;
    calendars->addItems({"Standard", "Night shift", "24 hours"});
    calendars->setMinimumContentsLength(14);
    calendars->setToolTip("Default calendar");
    standard->SetControl(standard->IndexOf(kCalendarBox), calendars);
    // Kept as a member because the zoom commands step through its entries. They run from largest
    // to smallest, so zooming in lowers the index; the starting index 3 is "100%".
    zoom_ = new QComboBox;
    zoom_->addItems({"800%", "400%", "200%", "100%", "50%", "25%", "12%", "8%", "4%", "2%", "1%"});
    zoom_->setCurrentIndex(3);
    zoom_->setToolTip("Time scale");
    standard->SetControl(standard->IndexOf(kZoomBox), zoom_);

    auto* fonts = new QFontComboBox;
    fonts->setMinimumContentsLength(16);
    formatting->SetControl(formatting->IndexOf(kFontName), fonts);
    auto* sizes = new QComboBox;
    for (const char* size : {"6", "8", "9", "10", "11", "12", "14", "16", "20", "24", "26", "32", "48", "72"})
        sizes->addItem(size);
    // The box is not editable, so this picks the matching entry and has an effect only because
    // "10" is in the list.
    sizes->setCurrentText("10");
    formatting->SetControl(formatting->IndexOf(kFontSize), sizes);

    for (UINT id : {kFillColor, kTextColor}) {
        frame::ColorButton* button = frame.PlaceColorButton(kFormattingBar, id);
        // Colours are COLORREF values with blue in the high byte and red in the low one:
        // 0x00CCF2FF is red FF, green F2, blue CC, a pale yellow.
        button->SetColor(id == kFillColor ? 0x00CCF2FF : 0x00000000);
        // A negative colour stands for the automatic choice and has no name to show, so it is
        // tested before the conversion. The button is the context object, so the connection ends
        // with it.
        QObject::connect(button, &frame::ColorButton::ColorChangedFinally, button, [this](long color, UINT which) {
            Say(QStringLiteral("%1 colour: %2")
                    .arg(which == kFillColor ? "Fill" : "Text",
                         color < 0 ? QStringLiteral("automatic") : frame::ColorFromColorRef(color).name()));
        });
    }
    for (auto kind : {frame::UndoRedoButton::Kind::Undo, frame::UndoRedoButton::Kind::Redo}) {
        const bool undo = kind == frame::UndoRedoButton::Kind::Undo;
        frame::UndoRedoButton* button = frame.PlaceUndoRedoButton(kStandardBar, undo ? kUndo : kRedo, kind);
        // The captions are read when asked for, so the list follows later edits. New steps are
        // appended at the end, so reversing puts the newest first: at startup "Task duration",
        // "Move task", "New task".
        button->SetCaptionSource([this, undo] {
            const auto& steps = undo ? undo_ : redo_;
            return std::vector<std::wstring>(steps.rbegin(), steps.rend());
        });
        // The translated text carries a printf-style %d, which QString::arg would not fill, so it
        // is replaced by hand.
        button->SetCountText([undo](int count) {
            return Q(undo ? L"sUndoCaption" : L"sRedoCaption").replace(QStringLiteral("%d"), QString::number(count));
        });
        // Several steps are run as that many single commands, from the newest on, so the opposite
        // list ends up in the same order as after separate clicks. Too large a count does no harm,
        // because OnCommand returns early on an empty list.
        QObject::connect(button, &frame::UndoRedoButton::StepsChosen, button, [this, undo](int count) {
            for (int i = 0; i < count; ++i)
                OnCommand(undo ? kUndo : kRedo);
        });
    }

    frame::KitStatusBar* status = frame.StatusPanes();
    status->SetIdleMessage(Q(L"sReady"));
    // This indicator has no widget code of its own here: OnUpdateCommand enables its id while
    // modified_ is set.
    status->AddIndicator(kModifiedPane, Q(L"sModified"));
    status->AddIndicator(frame::ID_INDICATOR_CAPS, Q(L"sCAPS"));
    status->AddIndicator(frame::ID_INDICATOR_NUM, Q(L"sNUM"));
    status->AddIndicator(frame::ID_INDICATOR_SCRL, Q(L"sSCRL"));
}

// The panes are added under the ids of their View commands, which lets OnCommand and
// OnUpdateCommand pass a command id straight to the pane lookup. Their contents are fixed samples
// and do not follow the selected row.
void DemoFrame::BuildPanes()
{
    auto* info = new QWidget;
    auto* form = new QFormLayout(info);
    auto* name = new QLineEdit("Choose the new site");
    auto* start = new QDateEdit(QDate(2026, 3, 2));
    start->setCalendarPopup(true);
    auto* days = new QSpinBox;
    days->setRange(0, 999);
    days->setValue(5);
    auto* priority = new QComboBox;
    priority->addItems({"Low", "Normal", "High"});
    priority->setCurrentIndex(2);
    form->addRow("Name:", name);
    form->addRow("Start:", start);
    form->addRow("Duration:", days);
    form->addRow("Priority:", priority);
    frame::DockPane* infoPane = frame_->Panes().AddPane(kTaskInfo, Q(L"sTaskInfo"), info, Qt::RightDockWidgetArea);
    infoPane->setWindowIcon(frame::CommandIcon("app", kTaskInfo));

    auto* note = new QTextEdit;
    note->setPlainText("Visit three sites with the team before the end of the first week. "
                       "The lease must allow network cabling in the ceilings.");
    frame::DockPane* notePane = frame_->Panes().AddPane(kTaskNote, Q(L"sTaskNote"), note, Qt::BottomDockWidgetArea);
    notePane->setWindowIcon(frame::CommandIcon("app", kTaskNote));
    // Sizes can be given only once both panes are docked: 300 is the width of the right pane, 130
    // the height of the bottom one.
    frame_->resizeDocks({infoPane}, {300}, Qt::Horizontal);
    frame_->resizeDocks({notePane}, {130}, Qt::Vertical);
}

// Records an edit that has just been made. Only the caption is kept, not the data needed to
// reverse it. A new edit ends the redo branch, so the redo list is emptied.
void DemoFrame::AddStep(const std::wstring& caption)
{
    undo_.push_back(caption);
    redo_.clear();
    modified_ = true;
}

void DemoFrame::Say(const QString& text)
{
    frame_->StatusPanes()->showMessage(text, 4000);
}

// Returns IDCANCEL without opening a dialog when no row is current, so callers see the same result
// as for a cancelled one.
int DemoFrame::EditTask()
{
    // The pointer is used again after DoModal returns, so nothing may delete this row while the
    // dialog is open.
    QTreeWidgetItem* item = tasks_->currentItem();
    if (!item)
        return IDCANCEL;
    TaskDialog dialog;
    dialog.name = item->text(0).toStdWString();
    dialog.days = item->text(3).toInt();
    dialog.notes = L"Visit three sites with the team.";
    const int result = dialog.DoModal(frame_.get());
    // Any other result leaves the row and the undo list as they were.
    if (result == IDOK) {
        item->setText(0, QString::fromStdWString(dialog.name));
        item->setText(3, QString::number(dialog.days));
        AddStep(L"Task properties");
    }
    return result;
}

// Asks OnUpdateCommand and throws the state away, so there is one list of handled ids. A new case
// in OnCommand needs one there too, or this answers false.
bool DemoFrame::HasHandler(UINT id)
{
    frame::CommandUpdate ignored;
    return OnUpdateCommand(id, ignored);
}

// The result says whether the id is known here, and the state whether it can be used now. A
// disabled command still returns true. Ids without a case, such as kStandardBar and kStatusBar,
// return false.
bool DemoFrame::OnUpdateCommand(UINT id, frame::CommandUpdate& state)
{
    QTreeWidgetItem* selected = tasks_->currentItem();
    switch (id) {
    case kNew:
    case kOpen:
    case kSave:
    case kPrint:
    case kExit:
    case kAbout:
    case kNewTask:
    case kZoomIn:
    case kZoomOut:
    case kCalendarBox:
    case kZoomBox:
    case kFontName:
    case kFontSize:
    case kFillColor:
    case kTextColor: state.Enable(); return true;
    case kUndo: state.Enable(!undo_.empty()); return true;
    case kRedo: state.Enable(!redo_.empty()); return true;
    case kCut:
    case kCopy:
    case kDeleteTask:
    case kTaskProperties: state.Enable(selected != nullptr); return true;
    case kIndent:
        // A row can be indented only under a sibling above it. "Planning" has index 0 under
        // "Office move" and is refused; "Preparation" has index 1 and is allowed. A top row has no
        // parent() and is refused as well.
        state.Enable(selected && selected->parent() && selected->parent()->indexOfChild(selected) > 0);
        return true;
    // Needs a grandparent to move to: "Sign the lease" has one, "Planning" does not.
    case kOutdent: state.Enable(selected && selected->parent() && selected->parent()->parent()); return true;
    // Depends on the clipboard alone, not on the selection, since Paste can add a top row.
    case kPaste: state.Enable(IsClipboardFormatAvailable(clipboardFormat_)); return true;
    case kCriticalPath:
        state.Enable();
        state.SetCheck(criticalPath_ ? frame::kChecked : frame::kUnchecked);
        return true;
    case kBold:
    case kItalic:
    case kUnderline: {
        const bool on = id == kBold ? bold_ : id == kItalic ? italic_ : underline_;
        state.Enable();
        state.SetCheck(on ? frame::kChecked : frame::kUnchecked);
        return true;
    }
    case kAlignLeft:
    case kAlignCenter:
    case kAlignRight:
        state.Enable();
        // alignment_ holds the chosen command's own id, so exactly one of the three shows as
        // checked.
        state.SetCheck(alignment_ == id ? frame::kChecked : frame::kUnchecked);
        return true;
    case kFormattingBar:
        state.Enable();
        state.SetCheck(frame_->IsBarShown(id) ? frame::kChecked : frame::kUnchecked);
        return true;
    case kTaskInfo:
    case kTaskNote: {
        frame::DockPane* pane = frame_->Panes().Pane(id);
        state.Enable();
        // Checked means the pane stays open; one that is hidden at the edge, or not found, shows
        // unchecked.
        state.SetCheck(pane && !pane->IsAutoHidden() ? frame::kChecked : frame::kUnchecked);
        return true;
    }
    case kModifiedPane: state.Enable(modified_); return true;
    default: return false;
    }
}

// Returns true for a known id even when there was nothing to do, and false for any other id.
bool DemoFrame::OnCommand(UINT id)
{
    QTreeWidgetItem* selected = tasks_->currentItem();
    switch (id) {
    case kNew:
    case kOpen:
    case kSave:
    case kPrint:
        // These commands show their own status prompt; saving also clears the modified mark.
        Say(frame_->Commands().StatusOf(id));
        if (id == kSave)
            modified_ = false;
        return true;
    case kExit: frame_->close(); return true;
    case kAbout: QMessageBox::about(frame_.get(), "Kit Demo", "A main window built from the desktop kit."); return true;
    case kUndo:
    case kRedo: {
        // One body serves both directions by choosing which list gives and which takes. After
        // startup, one undo leaves "New task" and "Move task" in undo_ and moves "Task duration"
        // to redo_.
        auto& from = id == kUndo ? undo_ : redo_;
        auto& to = id == kUndo ? redo_ : undo_;
        if (from.empty())
            return true;
        Say(QString::fromStdWString((id == kUndo ? L"Undone: " : L"Redone: ") + from.back()));
        // The caption moves directly instead of through AddStep, which would empty the redo list
        // that is being filled.
        to.push_back(from.back());
        from.pop_back();
        modified_ = true;
        return true;
    }
    case kCopy:
    case kCut: {
        // Needs a current row, the condition under which OnUpdateCommand enables both commands.
        // The name is copied out before Cut deletes the row, and only the name goes to the
        // clipboard, as UTF-8.
        const QByteArray bytes = selected->text(0).toUtf8();
        clipboard::PutBytes(nullptr, clipboardFormat_,
                            {reinterpret_cast<const BYTE*>(bytes.data()), std::size_t(bytes.size())});
        if (id == kCut) {
            // Deleting a tree item takes it out of the tree together with its subtasks.
            delete selected;
            AddStep(L"Cut");
        }
        return true;
    }
    case kPaste: {
        if (auto bytes = clipboard::GetBytes(nullptr, clipboardFormat_, 4096)) {
            // The length is passed along because the copied bytes have no terminating zero. The
            // new row becomes the last sibling of the current one, or a top row when that has no
            // parent or nothing is current.
            auto* item = new QTreeWidgetItem(
                {QString::fromUtf8(reinterpret_cast<const char*>(bytes->data()), qsizetype(bytes->size())), "", "",
                 "1"});
            (selected && selected->parent() ? selected->parent() : tasks_->invisibleRootItem())->addChild(item);
            AddStep(L"Paste");
        }
        return true;
    }
    case kNewTask: {
        // Placed by the same rule as a pasted row, but also made current, so the next command
        // works on it.
        auto* item = new QTreeWidgetItem({"New task", "2026-03-02", "2026-03-02", "1"});
        (selected && selected->parent() ? selected->parent() : tasks_->invisibleRootItem())->addChild(item);
        tasks_->setCurrentItem(item);
        AddStep(L"New task");
        return true;
    }
    case kDeleteTask:
        delete selected;
        AddStep(L"Delete task");
        return true;
    case kTaskProperties: EditTask(); return true;
    case kIndent:
    case kOutdent: AddStep(id == kIndent ? L"Indent" : L"Outdent"); return true;
    case kCriticalPath: criticalPath_ = !criticalPath_; return true;
    case kBold: bold_ = !bold_; return true;
    case kItalic: italic_ = !italic_; return true;
    case kUnderline: underline_ = !underline_; return true;
    case kAlignLeft:
    case kAlignCenter:
    case kAlignRight: alignment_ = id; return true;
    // Both zoom cases stop at the ends of the list. From "100%" at index 3, zooming in gives index
    // 2, "200%", and zooming out index 4, "50%".
    case kZoomIn: zoom_->setCurrentIndex(std::max(0, zoom_->currentIndex() - 1)); return true;
    case kZoomOut: zoom_->setCurrentIndex(std::min(zoom_->count() - 1, zoom_->currentIndex() + 1)); return true;
    case kFormattingBar: frame_->ShowBar(id, !frame_->IsBarShown(id)); return true;
    case kTaskInfo:
    case kTaskNote: frame_->Panes().ToggleAutoHide(id); return true;
    default: return false;
    }
}

} // namespace rux::demo
