/*
 * Builds the frame the tests work on and the target that answers its commands from a table of
 * rules. The frame asks the target for states and handlers and passes it commands to run; the
 * target looks each id up in rules and notes what it ran in ran. A test may change the rules at
 * any time, and they count from the next question on.
 */
#include "platform/frame/tests/FrameFixture.h"

#include "platform/frame/DockPane.h"
#include "platform/frame/KitStatusBar.h"
#include "platform/frame/PaneDocking.h"
#include "platform/menus/MenuApi.h"
#include "platform/menus/MenuTemplate.h"
#include "platform/win/messages/VirtualKeys.h"

#include <QLineEdit>
#include <QTextEdit>

namespace rux::frame::testing {

// Looks at hasHandler alone and ignores enabled, so a disabled command that gets this far is
// recorded and shows up in a test.
bool ScriptedTarget::OnCommand(UINT id)
{
    if (!HasHandler(id))
        return false;
    ran.push_back(id);
    return true;
}

// False means "no answer" and leaves state untouched, both for an id without a rule and for a rule
// marked unanswered.
bool ScriptedTarget::OnUpdateCommand(UINT id, CommandUpdate& state)
{
    auto rule = rules.find(id);
    if (rule == rules.end() || !rule->second.answered)
        return false;
    state.Enable(rule->second.enabled);
    if (rule->second.check != kUnchecked)
        state.SetCheck(rule->second.check);
    return true;
}

bool ScriptedTarget::HasHandler(UINT id)
{
    auto rule = rules.find(id);
    return rule != rules.end() && rule->second.hasHandler;
}

// Members are built before this body runs, so the address of target is valid when the frame
// receives it.
SampleFrame::SampleFrame() : frame(std::make_unique<MainFrame>())
{
    using menus::MenuTemplateItem;
    menu = menus::BuildMenu({
        MenuTemplateItem::Popup(L"&File",
                                {MenuTemplateItem::Command(kNew, L"&New"), MenuTemplateItem::Command(kOpen, L"&Open…"),
                                 MenuTemplateItem::Command(kSave, L"&Save")}),
        MenuTemplateItem::Popup(L"&Edit",
                                {MenuTemplateItem::Command(kUndo, L"&Undo"), MenuTemplateItem::Command(kRedo, L"&Redo"),
                                 MenuTemplateItem::Separator(), MenuTemplateItem::Command(kCut, L"Cu&t")}),
        MenuTemplateItem::Popup(
            L"&View", {MenuTemplateItem::Popup(L"&Tool Bars", {MenuTemplateItem::Command(kStandardBar, L"&Standard"),
                                                               MenuTemplateItem::Command(kFormatBar, L"&Formatting")}),
                       MenuTemplateItem::Command(kRefresh, L"&Refresh")}),
    });
    frame->Commands().TakeMenuTexts(menu);
    frame->Commands().SetPrompt(kNew, L"Creates a new project\nNew project");
    frame->SetCommandTarget(&target);
    frame->SetMenu(menu);
    frame->SetAccelerators({{FVIRTKEY | FCONTROL, 'N', WORD(kNew)},
                            {FVIRTKEY | FCONTROL, 'Z', WORD(kUndo)},
                            {FVIRTKEY | FALT, VK_BACK, WORD(kUndo)},
                            {FVIRTKEY, (VK_F1 + 4), WORD(kRefresh)},
                            {FVIRTKEY | FALT | FSHIFT, VK_RIGHT, WORD(kIndent)}});
    frame->CreateToolBar(kStandardBar, "Standard", {kNew, kOpen, kSave, 0, kCut, 0, kUndo, kRedo});
    frame->CreateToolBar(kFormatBar, "Formatting", {kBold, kItalic, 0, kFill, kText});
    frame->PlaceColorButton(kFormatBar, kFill);
    frame->PlaceUndoRedoButton(kStandardBar, kUndo, UndoRedoButton::Kind::Undo);
    frame->StatusPanes()->AddIndicator(ID_INDICATOR_CAPS, "CAP");
    frame->StatusPanes()->AddIndicator(ID_INDICATOR_NUM, "NUM");
    frame->Panes().AddPane(kTaskInfo, "Task Information", new QLineEdit, Qt::RightDockWidgetArea);
    frame->Panes().AddPane(kTaskNote, "Task Note", new QTextEdit, Qt::BottomDockWidgetArea);
    frame->setCentralWidget(new QWidget);
    // A plain QWidget has no focus policy by default; this one has to act as the view that takes
    // the keys.
    frame->centralWidget()->setFocusPolicy(Qt::StrongFocus);
    frame->resize(900, 600);
}

SampleFrame::~SampleFrame()
{
    // Members die in reverse order, which would end target before the frame that points to it. The
    // frame therefore goes first, and the menu it shows after it.
    frame.reset();
    DestroyMenu(menu);
}

} // namespace rux::frame::testing
