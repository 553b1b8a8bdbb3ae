// The docking panes and the parameter panes that add-ins get through the
// object model, driven through the test add-in that shows a window in each.

#include "app/shell/tests/ShellFixture.h"

#include "app/shell/addins/AddinPanes.h"
#include "app/shell/addins/RuxPropertyPage.h"
#include "app/shell/commands/ShellCommandIds.h"
#include "app/shell/frame/GanttMainFrame.h"
#include "platform/controls/CommonControls.h"
#include "platform/dialogs/DialogEnvironment.h"
#include "platform/dispatch/DispatchEventSink.h"
#include "platform/dispatch/EnumVariant.h"
#include "platform/frame/AutoHideStrip.h"
#include "platform/frame/DockPane.h"
#include "platform/frame/PaneDocking.h"
#include "platform/oleaut/text/ComBstr.h"
#include "platform/oleaut/variant/ComVariant.h"

#include <QApplication>
#include <QDialog>
#include <QImage>

#include <functional>

namespace rux::shell::testing {

namespace {

// Makes a window that can stand without a parent until a pane takes it, as WS_POPUP allows.
// Without WS_VISIBLE it starts hidden, so a later visibility check tells something about the pane.
HWND MakeWindow(const wchar_t* text)
{
    return CreateWindowExW(0, WC_STATICW, text, WS_POPUP, 0, 0, 120, 80, nullptr, nullptr, nullptr, nullptr);
}

// Text beyond 255 characters is cut off, as the buffer keeps one place for the ending null.
std::wstring TextOf(HWND window)
{
    wchar_t text[256] = {};
    GetWindowTextW(window, text, 256);
    return text;
}

// The cast is unchecked: pass only panes whose object is an AddinPane.
UINT BarIdOf(IPane* pane)
{
    return static_cast<AddinPane*>(pane)->BarId();
}

// A failing get_hWnd becomes a null handle, so one comparison is enough to check that a pane gives
// no window.
HWND ContentOf(IPane* pane)
{
    LONG window = 0;
    return SUCCEEDED(pane->get_hWnd(&window)) ? HandleFromLong<HWND>(window) : nullptr;
}

// Joins the events in the order they arrive, so one string comparison checks which came, in what
// order and with what index. An Apply for index 0 followed by an OK reads "Apply 0;OK;".
struct ParameterEventLog : _IParameterPaneEventsHandler {
    std::wstring events;
    HRESULT ClickedOK() override { return Add(L"OK;"); }
    HRESULT ClickedCancel() override { return Add(L"Cancel;"); }
    HRESULT ClickedApply(LONG index) override { return Add(L"Apply " + std::to_wstring(index) + L";"); }
    HRESULT Add(const std::wstring& event)
    {
        events += event;
        return S_OK;
    }
};

// Listens to one parameter pane while it lives.
class ParameterListener {
public:
    explicit ParameterListener(IParameterPane* pane) : sink_(DispatchEventSink<_IParameterPaneEvents>::Create(log))
    {
        CComQIPtr<IConnectionPointContainer> container(pane);
        if (container)
            container->FindConnectionPoint(uuidof<_IParameterPaneEvents>(), &point_);
        if (point_)
            point_->Advise(sink_, &cookie_);
    }
    ~ParameterListener()
    {
        // The pane is told to stop calling before the sink is cut off and the listener's reference
        // to it is released. The sink writes into log, which lives no longer than the listener,
        // while another holder could keep the sink itself alive.
        if (point_)
            point_->Unadvise(cookie_);
        sink_->Disconnect();
        sink_->Release();
    }
    // Must stay declared above sink_: members are constructed in the order of declaration, and the
    // constructor passes log to Create. For the same reason it is destroyed after the others.
    ParameterEventLog log;

private:
    DispatchEventSink<_IParameterPaneEvents>* sink_;
    CComPtr<IConnectionPoint> point_;
    DWORD cookie_ = 0;
};

// Opens a parameters sheet of one page of its own and the add-in pages; the
// user's part runs while it is open.
int RunParametersSheet(ParameterPanes& panes, const std::function<void(dialogs::PropertySheet&)>& user)
{
    dialogs::DialogTemplate ownTemplate;
    ownTemplate.caption = L"diMain";
    ownTemplate.width = 200;
    ownTemplate.height = 120;
    // The own page and the list of add-in pages are declared before the sheet, so they are
    // destroyed after it. The sheet holds on to the pages without owning them.
    dialogs::PropertyPage own(ownTemplate);
    std::vector<std::unique_ptr<RuxPropertyPage>> pages;
    dialogs::PropertySheet sheet(L"sParamsOfGantt");
    // The own page is added first and takes position 0, so the page of the first pane with a
    // window is page 1 in the tests below.
    sheet.AddPage(own);
    AddParameterPanePages(sheet, panes, pages);
    // Has to be in place before DoModal, which would otherwise wait for a real user.
    dialogs::ScopedModalRunner runner([&](QWidget&) { user(sheet); });
    return sheet.DoModal();
}

} // namespace

class PaneTest : public ShellTest {
protected:
    void StartWithPaneAddin()
    {
        ListAddin(HKEY_CURRENT_USER, L"RuxShellTest.PaneAddin", 1);
        ASSERT_TRUE(Start());
        ASSERT_EQ(Central().get_Panes(&panes), S_OK);
        // Five built-in panes take the indexes 0 to 4, so the first pane of an add-in is at 5.
        ASSERT_EQ(panes->Item(5, &addinPane), S_OK);
    }
    LONG Count()
    {
        // Starts at -1, so that a call which writes nothing is not taken for an empty collection.
        LONG count = -1;
        panes->get_Count(&count);
        return count;
    }
    frame::PaneDocking& Docking() { return Frame().Window().Panes(); }

    CComPtr<IPanes> panes;
    CComPtr<IPane> addinPane;
};

TEST_F(PaneTest, BuiltInPanesComeFirstAndAddinPanesAreNumberedAgainAfterADelete)
{
    StartWithPaneAddin();
    CComPtr<IPanes> again;
    Central().get_Panes(&again);
    // Asking twice must give the same collection object, not a second one with a numbering of its
    // own.
    EXPECT_EQ(again.p, panes.p);
    ASSERT_EQ(Count(), 6);
    const RuxPaneType types[] = {ptTaskInfo, ptHelp, ptGanttParts, ptTabletPC, ptTaskNote, ptCustom};
    for (LONG index = 0; index < 6; ++index) {
        CComPtr<IPane> pane;
        ASSERT_EQ(panes->Item(index, &pane), S_OK);
        RuxPaneType type{};
        LONG number = -1;
        pane->get_Type(&type);
        pane->get_Index(&number);
        EXPECT_EQ(type, types[index]) << "pane " << index;
        EXPECT_EQ(number, index);
    }
    CComPtr<IPane> none;
    EXPECT_EQ(panes->Item(6, &none), E_INVALIDARG);
    EXPECT_EQ(panes->Item(-1, &none), E_INVALIDARG);
    EXPECT_EQ(panes->Item(0, nullptr), E_POINTER);
    CComPtr<IUnknown> enumerator;
    ASSERT_EQ(panes->get__NewEnum(&enumerator), S_OK);
    CComQIPtr<IEnumVARIANT> items(enumerator);
    ASSERT_TRUE(items);
    VARIANT fetched[8] = {};
    ULONG count = 0;
    // Eight are asked for and six exist: Next hands out the six and answers S_FALSE, its result
    // for fewer items than wanted.
    EXPECT_EQ(items->Next(8, fetched, &count), S_FALSE);
    EXPECT_EQ(count, 6u);
    // The fetched variants hold references to the panes, which have to be released by hand because
    // a plain VARIANT has no destructor.
    for (ULONG i = 0; i < count; ++i)
        VariantClear(&fetched[i]);

    // A second add-in pane: index 6 and the next bar id.
    const HWND firstWindow = ContentOf(addinPane);
    // The handle is taken before the delete, as the pane object gives none afterwards. That it is
    // a window now gives the IsWindow check after the delete its meaning.
    ASSERT_TRUE(IsWindow(firstWindow));
    CComPtr<IPane> second;
    ASSERT_EQ(panes->Add(HandleToLong(MakeWindow(L"second")), nullptr, CComBSTR(L"Second"), &second), S_OK);
    LONG index = -1;
    second->get_Index(&index);
    EXPECT_EQ(index, 6);
    const UINT firstId = BarIdOf(addinPane);
    EXPECT_TRUE(InRange(firstId, kAddinPaneFirst, kAddinPaneLast));
    EXPECT_EQ(BarIdOf(second), firstId + 1);

    // Built-in panes stay; an add-in pane goes with its window.
    EXPECT_EQ(panes->Delete(0), E_INVALIDARG);
    EXPECT_NE(Docking().Pane(kTaskInfoPane), nullptr);
    // Seven panes exist here, with indexes 0 to 6, so 7 is the first one out of range.
    EXPECT_EQ(panes->Delete(7), E_INVALIDARG);
    EXPECT_EQ(panes->Delete(-1), E_INVALIDARG);
    ASSERT_EQ(panes->Delete(5), S_OK);
    EXPECT_EQ(Count(), 6);
    second->get_Index(&index);
    EXPECT_EQ(index, 5);
    CComPtr<IPane> fifth;
    panes->Item(5, &fifth);
    // The pane that was at 6 is now found at 5, and it is the same object: a delete renumbers the
    // panes and does not make them anew.
    EXPECT_EQ(fifth.p, second.p);
    EXPECT_EQ(Docking().Pane(firstId), nullptr);
    EXPECT_FALSE(IsWindow(firstWindow));

    // The deleted pane's object outlives its pane and reaches nothing.
    CComBSTR name;
    EXPECT_EQ(addinPane->put_Visible(VARIANT_TRUE), E_FAIL);
    EXPECT_EQ(addinPane->Activate(), E_FAIL);
    EXPECT_EQ(addinPane->get_Name(&name), E_FAIL);
    EXPECT_EQ(ContentOf(addinPane), nullptr);

    // Ids are never used twice; a pane without a window stays empty.
    CComPtr<IPane> third;
    ASSERT_EQ(panes->Add(0, nullptr, CComBSTR(L"Third"), &third), S_OK);
    // One add-in pane was left before this Add, so an id taken from the count would be firstId +
    // 1, which second still has. The id follows the last one given out instead.
    EXPECT_EQ(BarIdOf(third), firstId + 2);
    LONG window = 7;
    EXPECT_EQ(third->get_hWnd(&window), E_FAIL);
    EXPECT_EQ(panes->Add(0, nullptr, nullptr, nullptr), E_POINTER);
}

// Takes one pane through its states in order: a tab, opened, collapsed by its command, hidden and
// shown again. The checks build on the state left by those before them, so their order matters.
TEST_F(PaneTest, AnAddinPaneStartsAsATabAndFollowsItsToggleActivateAndVisible)
{
    StartWithPaneAddin();
    const UINT id = BarIdOf(addinPane);
    frame::DockPane* dock = Docking().Pane(id);
    ASSERT_NE(dock, nullptr);
    EXPECT_TRUE(dock->IsAutoHidden());
    EXPECT_NE(Docking().Strip(Qt::RightDockWidgetArea)->Tab(id), nullptr);
    EXPECT_EQ(Docking().SlidingPane(), 0u);
    // Visible and the check mark of the toggle command differ for a collapsed pane: its tab is
    // enough for Visible to be true, while the command is checked only once the pane is open.
    VARIANT_BOOL visible = VARIANT_FALSE;
    addinPane->get_Visible(&visible);
    EXPECT_EQ(visible, VARIANT_TRUE);
    EXPECT_EQ(Frame().Window().QueryCommand(id).check, frame::kUnchecked);

    ASSERT_EQ(addinPane->Activate(), S_OK);
    EXPECT_FALSE(dock->IsAutoHidden());
    EXPECT_EQ(Frame().Window().QueryCommand(id).check, frame::kChecked);
    // It opens as wide as the program's own panes, the add-in's window covering it.
    QApplication::processEvents();
    EXPECT_EQ(dock->width(), 250);
    const HWND content = ContentOf(addinPane);
    // A client rectangle starts at 0, 0, so right and bottom are the width and height. The check
    // that the host is wider than 0 keeps two empty rectangles from passing as a window that
    // covers its host.
    RECT host{}, shown{};
    GetClientRect(GetParent(content), &host);
    GetClientRect(content, &shown);
    EXPECT_GT(host.right, 0);
    EXPECT_EQ(shown.right, host.right);
    EXPECT_EQ(shown.bottom, host.bottom);
    EXPECT_TRUE(IsWindowVisible(content));

    // The toggle command collapses it again; Visible FALSE hides it with its tab.
    EXPECT_TRUE(Frame().Window().ExecuteCommand(id));
    EXPECT_TRUE(dock->IsAutoHidden());
    ASSERT_EQ(addinPane->put_Visible(VARIANT_FALSE), S_OK);
    addinPane->get_Visible(&visible);
    EXPECT_EQ(visible, VARIANT_FALSE);
    EXPECT_FALSE(Docking().IsPaneShown(id));
    EXPECT_EQ(Docking().Strip(Qt::RightDockWidgetArea)->Tab(id), nullptr);
    addinPane->put_Visible(VARIANT_TRUE);
    EXPECT_TRUE(Docking().IsPaneShown(id));

    // The name is the pane's title, on its tab as well.
    ASSERT_EQ(addinPane->put_Name(CComBSTR(L"Renamed")), S_OK);
    CComBSTR name;
    addinPane->get_Name(&name);
    EXPECT_EQ(std::wstring(name), L"Renamed");
    EXPECT_EQ(dock->windowTitle().toStdWString(), L"Renamed");
    EXPECT_EQ(Docking().Strip(Qt::RightDockWidgetArea)->Tab(id)->text().toStdWString(), L"Renamed");

    // The first window stays; built-in panes keep their own content.
    EXPECT_EQ(addinPane->put_hWnd(HandleToLong(MakeWindow(L"other"))), E_FAIL);
    // Zero is refused like another window, so put_hWnd cannot be used to take the content out
    // again.
    EXPECT_EQ(addinPane->put_hWnd(0), E_FAIL);
    EXPECT_EQ(ContentOf(addinPane), content);
    CComPtr<IPane> taskInfo;
    panes->Item(0, &taskInfo);
    EXPECT_EQ(taskInfo->put_hWnd(HandleToLong(MakeWindow(L"other"))), E_FAIL);

    // A picture that can be read becomes the pane's icon; one that cannot changes nothing.
    QImage picture(16, 16, QImage::Format_RGB32);
    picture.fill(Qt::darkGreen);
    ASSERT_TRUE(picture.save(QString::fromStdString(TempFile("pane.png").string())));
    ASSERT_EQ(addinPane->put_ImagePath(CComBSTR(TempFile("pane.png").wstring().c_str())), S_OK);
    // The pane's bar id is also the id of its toggle command, so the icon is looked up in that
    // command's entry.
    frame::CommandEntry* entry = Frame().Window().Commands().Find(id);
    ASSERT_NE(entry, nullptr);
    ASSERT_FALSE(entry->icon.isNull());
    const qint64 icon = entry->icon.cacheKey();
    // The call succeeds even though the file is missing. That the old icon was kept shows in the
    // cache key, which would differ for a newly loaded picture.
    EXPECT_EQ(addinPane->put_ImagePath(CComBSTR(TempFile("missing.png").wstring().c_str())), S_OK);
    EXPECT_EQ(entry->icon.cacheKey(), icon);
}

TEST_F(PaneTest, PaneObjectsKeptAfterTheMainFrameWentFailAndItsPanesTakeTheirWindowsAlong)
{
    StartWithPaneAddin();
    // Read while the frame exists, since the handle is needed after the pane can no longer be
    // asked for it.
    const HWND content = ContentOf(addinPane);
    CComPtr<IPane> taskInfo;
    panes->Item(0, &taskInfo);
    application->OnAppExit();
    QApplication::processEvents();
    ASSERT_EQ(application->MainFrame(), nullptr);
    EXPECT_FALSE(IsWindow(content));
    // An add-in pane and a built-in one must behave alike once the frame is gone, though the test
    // still holds both objects.
    for (IPane* pane : {addinPane.p, taskInfo.p}) {
        CComBSTR name;
        VARIANT_BOOL visible = VARIANT_TRUE;
        EXPECT_EQ(pane->put_Visible(VARIANT_TRUE), E_FAIL);
        EXPECT_EQ(pane->Activate(), E_FAIL);
        EXPECT_EQ(pane->get_Name(&name), E_FAIL);
        // Unlike the other calls, reading Visible still succeeds and reports FALSE. The variable
        // starts as TRUE to show that the call wrote it.
        EXPECT_EQ(pane->get_Visible(&visible), S_OK);
        EXPECT_EQ(visible, VARIANT_FALSE);
    }
    CComPtr<IPane> added;
    EXPECT_EQ(panes->Add(0, nullptr, CComBSTR(L"Late"), &added), E_FAIL);
}

TEST_F(ShellTest, PanesAskedForBeforeTheMainFrameListTheBuiltInPanesOnceItExists)
{
    IPaneHost* frame = nullptr;
    // The lambda captures the variable by reference, so the same collection finds the frame as
    // soon as the variable is set below; it need not be made again.
    CComPtr<AddinPanes> panes = MakeComObject<AddinPanes>([&frame] { return frame; });
    LONG count = -1;
    panes->get_Count(&count);
    EXPECT_EQ(count, 0);
    CComPtr<IPane> pane;
    EXPECT_EQ(panes->Add(0, nullptr, CComBSTR(L"Early"), &pane), E_FAIL);

    ASSERT_TRUE(Start());
    frame = Frame().PaneHost();
    panes->get_Count(&count);
    // Just the built-in panes: the Add that failed before the frame existed left nothing behind to
    // appear now.
    EXPECT_EQ(count, 5);
    ASSERT_EQ(panes->Item(4, &pane), S_OK);
    RuxPaneType type{};
    pane->get_Type(&type);
    EXPECT_EQ(type, ptTaskNote);
    panes->ForgetFrame();
}

TEST_F(PaneTest, ParameterPanesAreNumberedAgainAndHearApplyWithTheirNewIndex)
{
    StartWithPaneAddin();
    CComPtr<IParameterPanes> list;
    ASSERT_EQ(Central().get_ParameterPanes(&list), S_OK);
    LONG count = 0;
    list->get_Count(&count);
    // The add-in's own pane is at 0, so mine gets 1 and windowless 2, and 3 is the first index out
    // of range. Deleting 0 then moves mine to 0 and windowless to 1.
    ASSERT_EQ(count, 1);
    CComPtr<IParameterPane> mine, windowless, none;
    ASSERT_EQ(list->Add(HandleToLong(MakeWindow(L"mine")), CComBSTR(L"Mine"), &mine), S_OK);
    ASSERT_EQ(list->Add(0, CComBSTR(L"No window"), &windowless), S_OK);
    EXPECT_EQ(list->Item(3, &none), E_INVALIDARG);
    EXPECT_EQ(list->Delete(3), E_INVALIDARG);
    ASSERT_EQ(list->Delete(0), S_OK);
    LONG index = -1;
    mine->get_Index(&index);
    EXPECT_EQ(index, 0);
    windowless->get_Index(&index);
    EXPECT_EQ(index, 1);
    // No sheet is open, so the pane has no host page to mark as modified.
    EXPECT_EQ(mine->StateModified(), E_FAIL);

    ParameterListener listener(mine);
    int pageCount = 0;
    const int result = RunParametersSheet(*Central().ParameterPaneList(), [&](dialogs::PropertySheet& sheet) {
        pageCount = sheet.PageCount();
        // The page has to be shown before the buttons are pressed, because a page never shown is
        // not told of them.
        ASSERT_TRUE(sheet.SetActivePage(1));
        EXPECT_EQ(sheet.TabText(1), L"Mine");
        // Apply is off until the pane reports a change, which travels from StateModified through
        // the host page to the sheet.
        EXPECT_FALSE(sheet.IsApplyEnabled());
        EXPECT_EQ(mine->StateModified(), S_OK);
        EXPECT_TRUE(sheet.IsApplyEnabled());
        sheet.PressApply();
        EXPECT_EQ(listener.log.events, L"Apply 0;OK;");
        sheet.PressOK();
    });
    EXPECT_EQ(result, IDOK);
    // The pane without a window got no page.
    EXPECT_EQ(pageCount, 2);
    // OnApply runs once for the Apply button and once more for OK, and each run fires ClickedApply
    // and then ClickedOK. So the pair stands twice, with index 0, the number mine got after the
    // delete.
    EXPECT_EQ(listener.log.events, L"Apply 0;OK;Apply 0;OK;");
    // The pages were destroyed when RunParametersSheet returned, and the page's destructor cleared
    // the pane's host page.
    EXPECT_EQ(mine->StateModified(), E_FAIL);
}

TEST_F(PaneTest, AnAddinsParameterWindowIsShownInItsPageAndHiddenBetweenOpenings)
{
    StartWithPaneAddin();
    CComPtr<IParameterPanes> list;
    CComPtr<IParameterPane> options;
    Central().get_ParameterPanes(&list);
    ASSERT_EQ(list->Item(0, &options), S_OK);
    LONG handle = 0;
    options->get_hWnd(&handle);
    const HWND window = HandleFromLong<HWND>(handle);
    // Control 2 of the add-in's window shows the events the add-in has heard, and control 1 a text
    // to be translated.
    const HWND log = GetDlgItem(window, 2);
    ASSERT_TRUE(IsWindow(log));
    ParameterPanes& panes = *Central().ParameterPaneList();

    // The page never shown hears nothing of OK.
    RunParametersSheet(panes, [](dialogs::PropertySheet& sheet) { sheet.PressOK(); });
    EXPECT_EQ(TextOf(log), L"");
    // The text is still the untranslated key, because translation happens when the page is first
    // shown, and this sheet was closed before that.
    EXPECT_EQ(TextOf(GetDlgItem(window, 1)), L"diGeneral");

    // The second opening proves that the window can be taken in again after it was handed back.
    // The first ends with Cancel and the second with OK, so both ways of closing are covered.
    for (int opening = 0; opening < 2; ++opening) {
        RunParametersSheet(panes, [&](dialogs::PropertySheet& sheet) {
            ASSERT_TRUE(sheet.SetActivePage(1));
            // Pending show and resize events are handled before visibility and size are read.
            QApplication::processEvents();
            EXPECT_TRUE(IsWindowVisible(window));
            EXPECT_NE(GetParent(window), nullptr);
            EXPECT_EQ(TextOf(GetDlgItem(window, 1)), L"General");
            RECT shown{};
            GetClientRect(window, &shown);
            EXPECT_EQ(shown.right, sheet.Page(1)->Window()->width());
            EXPECT_EQ(shown.bottom, sheet.Page(1)->Window()->height());
            opening == 0 ? sheet.PressCancel() : sheet.PressOK();
        });
        // Hidden and handed back, not destroyed.
        EXPECT_TRUE(IsWindow(window));
        EXPECT_FALSE(IsWindowVisible(window));
        EXPECT_EQ(GetParent(window), nullptr);
    }
    // The log runs on over both openings: Cancel from the first, then Apply and OK from the
    // second. Nothing stands before them, as the sheet whose page was never shown added no event.
    EXPECT_EQ(TextOf(log), L"Cancel;Apply 0;OK;");
}

} // namespace rux::shell::testing
