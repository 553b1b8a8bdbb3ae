// Version 5's add-in commands in the window: where the placement codes and bar
// 3 put them, and the click and state questions their entries raise.

#include "peers/mindmanager/window/CommandBars.h"
#include "peers/mindmanager/objects/MapCommands.h"
#include "peers/mindmanager/objects/MapSession.h"
#include "peers/mindmanager/objects/MindMapApplication.h"
#include "peers/mindmanager/window/tests/WindowTestApplication.h"
#include "platform/com/connections/ConnectionPointInterfaces.h"
#include "platform/dispatch/DispatchEventSink.h"
#include "platform/oleaut/text/ComBstr.h"

#include <QAction>
#include <QApplication>
#include <QMainWindow>
#include <QMenu>
#include <QToolBar>

#include <gtest/gtest.h>

namespace {

using namespace rux::mindmap;

// Plays the add-in's side of the event connection. It counts clicks and answers state queries from
// enabled_, so the test can change the answer between two queries; the check mark is always
// reported as set.
struct Answering : _IMindMapCommandEventsHandler {
    HRESULT Click() override
    {
        ++clicks;
        return S_OK;
    }
    HRESULT UpdateState(VARIANT_BOOL* enabled, VARIANT_BOOL* checked) override
    {
        *enabled = enabled_;
        *checked = VARIANT_TRUE;
        return S_OK;
    }
    int clicks = 0;
    VARIANT_BOOL enabled_ = VARIANT_TRUE;
};

// Turns a menu or bar into one list of texts with "-" for a separator, so a single comparison
// checks order, separators and the absence of extra entries.
QStringList Texts(const QList<QAction*>& actions)
{
    QStringList texts;
    for (QAction* action : actions)
        texts << (action->isSeparator() ? QStringLiteral("-") : action->text());
    return texts;
}

TEST(CommandBarsTest, PlacesCommandsByCodeAndBarAndRaisesTheirEvents)
{
    rux::mindmap::testing::EnsureWindowTestApplication();
    CComPtr<MindMapApplication> application = MakeComObject<MindMapApplication>();
    CComPtr<IMindMapCommands> commands;
    ASSERT_EQ(application->get_Commands(&commands), S_OK);
    // Creates a command the way an add-in does and returns it. The flag is the second placement
    // argument: "Hide" is placed with true and is expected below with a separator in front of it,
    // while "First topic command" and "Options" are placed with false and get none.
    auto add = [&](const wchar_t* name, const wchar_t* caption, LONG code, bool flag) {
        CComPtr<IMindMapCommand> command;
        EXPECT_EQ(commands->Add(CComBSTR(L"Some.AddIn"), CComBSTR(name), &command), S_OK);
        command->put_Caption(CComBSTR(caption));
        command->SetPlacement(code, flag ? VARIANT_TRUE : VARIANT_FALSE);
        return command;
    };
    add(L"First", L"First topic command", 17, false);
    add(L"Filter", L"Hide", 17, true);
    add(L"Options", L"Options", 11, false);
    // Placement code 0 belongs to no menu. The exact list comparisons below would fail if
    // "Unplaced" turned up in one of them. "Show" has code 0 as well, so the bar is the only place
    // it is expected.
    add(L"Nowhere", L"Unplaced", 0, false);
    CComPtr<IMindMapCommand> show = add(L"Show", L"Show", 0, false);
    CComPtr<IMindMapBars> bars;
    CComPtr<IMindMapBar> bar;
    CComPtr<IMindMapBarControls> controls;
    application->get_Bars(&bars);
    bars->get_Item(3, &bar);
    bar->get_Controls(&controls);
    ASSERT_EQ(controls->Add(show, 0), S_OK);

    Answering handler;
    DispatchEventSink<_IMindMapCommandEvents>* sink = DispatchEventSink<_IMindMapCommandEvents>::Create(handler);
    CComPtr<IConnectionPointContainer> container;
    show->QueryInterface(IID_IConnectionPointContainer, reinterpret_cast<void**>(&container));
    CComPtr<IConnectionPoint> point;
    ASSERT_EQ(container->FindConnectionPoint(_IMindMapCommandEvents::iid, &point), S_OK);
    DWORD cookie = 0;
    // The sink is connected before the bars are built, because the entry is expected to be enabled
    // and checked further down without any UpdateStates call in between.
    ASSERT_EQ(point->Advise(sink, &cookie), S_OK);

    QMainWindow window;
    CommandBars commandBars(application->Session(), &window);
    EXPECT_EQ(Texts(commandBars.TopicMenu()->actions()),
              QStringList({QStringLiteral("First topic command"), QStringLiteral("-"), QStringLiteral("Hide")}));
    EXPECT_EQ(Texts(commandBars.ToolsMenu()->actions()), QStringList({QStringLiteral("Options")}));
    ASSERT_EQ(Texts(commandBars.AddinBar()->actions()), QStringList({QStringLiteral("Show")}));

    QAction* showEntry = commandBars.AddinBar()->actions().front();
    EXPECT_TRUE(showEntry->isEnabled());
    EXPECT_TRUE(showEntry->isChecked());
    showEntry->trigger();
    EXPECT_EQ(handler.clicks, 1);
    // The changed answer is expected at the entry once UpdateStates has put the question again.
    handler.enabled_ = VARIANT_FALSE;
    commandBars.UpdateStates();
    EXPECT_FALSE(showEntry->isEnabled());
    // A command nobody listens to shows disabled.
    EXPECT_FALSE(commandBars.ToolsMenu()->actions().front()->isEnabled());

    // The sink is a counted object of its own, while the handler is a local of this test. The
    // connection is ended and the sink detached before the test gives up its reference, so no
    // event can arrive after the handler is gone.
    point->Unadvise(cookie);
    sink->Disconnect();
    sink->Release();
}

} // namespace
