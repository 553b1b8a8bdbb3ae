// The autosave copy: written by the main window's one-second timer once the
// interval has passed and the document changed, at once after a document is
// opened as new, retried a minute after a failed write, and removed with its key when
// the document is opened, saved or closed and when autosave is switched off.

#include "app/shell/autosave/tests/AutoSaveTesting.h"

#include "app/shell/host/RegistryKeys.h"

#include "platform/frame/KitStatusBar.h"
#include "platform/frame/MainFrame.h"

#include "platform/dispatch/DispatchEventSink.h"
#include "platform/win/messages/TimerClock.h"

#include <fstream>
#include <functional>

namespace rux::shell::testing {

namespace {

namespace fs = std::filesystem;

// Window timers fire only when the test moves the clock on.
class ManualClock {
public:
    ManualClock() { win::SetManualTimerClock(true); }
    ~ManualClock() { win::SetManualTimerClock(false); }
    void Seconds(UINT count) { win::AdvanceManualTimerClock(count * 1000); }
};

} // namespace

TEST_F(AutoSaveTest, TheWindowTimerCopiesAChangedDocumentOncePerInterval)
{
    ManualClock clock;
    ASSERT_TRUE(Start());
    const fs::path copy = OwnCopy();
    EXPECT_EQ(copy.parent_path(), fs::path(std::getenv("XDG_DATA_HOME")) / "Kestrelway" / "RuxGanttPro2" / "AutoSave");
    EXPECT_TRUE(AutoSaveService::IsInstanceAlive(Service().InstanceId()));

    AddTask(L"Edited before the copy");
    clock.Seconds(299);
    EXPECT_FALSE(fs::exists(copy)) << "the default interval is five minutes";
    clock.Seconds(1);
    ASSERT_TRUE(fs::is_regular_file(copy));
    EXPECT_TRUE(RecordedName(Service().InstanceId()).has_value());
    EXPECT_FALSE(NeedsAutoSave());
    EXPECT_FALSE(Central().AutoSaveIndicator());

    // Nothing changed: the next interval writes nothing.
    fs::remove(copy);
    clock.Seconds(300);
    EXPECT_FALSE(fs::exists(copy));
    AddTask(L"Edited again");
    clock.Seconds(300);
    EXPECT_TRUE(fs::exists(copy));
}

// The interval as stored in the user's settings, read when the program starts.
class StoredIntervalTest : public AutoSaveTest, public ::testing::WithParamInterface<DWORD> {};

TEST_P(StoredIntervalTest, AnIntervalOfZeroOrLessMakesEveryTickEligible)
{
    WriteUserDword(kAutoSaveSettingsKey, L"AutoSaveMinutes", GetParam());
    application = std::make_unique<GanttApplication>();
    ASSERT_TRUE(Start());
    const fs::path copy = OwnCopy();
    AddTask(L"First");
    Service().Tick(false);
    EXPECT_TRUE(fs::exists(copy));
    fs::remove(copy);
    Service().Tick(false);
    EXPECT_FALSE(fs::exists(copy)) << "an unchanged document is not copied again";
    AddTask(L"Second");
    Service().Tick(false);
    EXPECT_TRUE(fs::exists(copy));
}

INSTANTIATE_TEST_SUITE_P(ZeroAndNegative, StoredIntervalTest, ::testing::Values(DWORD(0), DWORD(0xFFFFFFFF)));

TEST_F(AutoSaveTest, SwitchingAutosaveOffRemovesTheCopyAndTheIntervalRunsOn)
{
    ASSERT_TRUE(Start());
    const fs::path copy = OwnCopy();
    const std::wstring id = Service().InstanceId();
    AddTask(L"Edited");
    Service().Tick(true);
    ASSERT_TRUE(fs::exists(copy));
    ASSERT_TRUE(KeyExists(id));

    Service().SetEnabled(0);
    EXPECT_FALSE(fs::exists(copy));
    EXPECT_FALSE(KeyExists(id));
    AddTask(L"Edited while off");
    for (int tick = 0; tick < 300; ++tick)
        Service().Tick(false);
    EXPECT_FALSE(fs::exists(copy));

    // A fresh service reads the switch; switched on, the interval already passed.
    DWORD stored = 1, type = 0, bytes = sizeof stored;
    HKEY key = nullptr;
    ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, kAutoSaveSettingsKey, 0, KEY_READ, &key), ERROR_SUCCESS);
    RegQueryValueExW(key, L"EnabledAutoSave", nullptr, &type, reinterpret_cast<BYTE*>(&stored), &bytes);
    RegCloseKey(key);
    EXPECT_EQ(stored, 0u);
    Service().SetEnabled(1);
    Service().Tick(false);
    EXPECT_TRUE(fs::exists(copy));
}

TEST_F(AutoSaveTest, AFailedWriteIsToldOnceAndTriedAgainAMinuteLater)
{
    ASSERT_TRUE(Start());
    const fs::path copy = OwnCopy();
    // A folder in the copy's place makes the write fail, as a full disk does.
    fs::create_directories(copy / "in the way");
    AddTask(L"Edited");
    dialogs.messages.clear();
    Service().Tick(true);
    EXPECT_FALSE(fs::is_regular_file(copy));
    EXPECT_FALSE(KeyExists(Service().InstanceId())) << "no key records a copy that was not written";
    EXPECT_TRUE(NeedsAutoSave());
    EXPECT_FALSE(Central().AutoSaveIndicator());
    // The user hears of it, with the adapter's account of the cause.
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].rfind(L"The automatic copy of the document could not be written:\nCould not save \"" +
                                            copy.wstring() + L"\": it is a folder.",
                                        0),
              0u)
        << QString::fromStdWString(dialogs.messages[0]).toStdString();
    EXPECT_EQ(Frame().Window().StatusPanes()->currentMessage(), QStringLiteral("Automatic copy failed"));

    // The retries fail in silence; the one after the folder went writes the copy.
    Service().Tick(true);
    EXPECT_EQ(dialogs.messages.size(), 1u) << "told once, not at every retry";
    fs::remove_all(copy);
    for (int second = 1; second < 60; ++second)
        Service().Tick(false);
    EXPECT_FALSE(fs::is_regular_file(copy)) << "not tried again every second";
    Service().Tick(false);
    EXPECT_TRUE(fs::is_regular_file(copy));
    EXPECT_TRUE(KeyExists(Service().InstanceId()));

    // A later run of failures is told again.
    fs::remove(copy);
    fs::create_directories(copy / "in the way");
    AddTask(L"Edited again");
    Service().Tick(true);
    EXPECT_EQ(dialogs.messages.size(), 2u);
}

// An add-in's sink that notes, at each save it hears of, whether the autosave indicator shows.
struct SaveListener : _IDocumentEventsHandler {
    std::vector<std::wstring> names;
    std::vector<bool> indicator;
    RuxGanttDisplayApplication* central = nullptr;
    HRESULT FileSave(BSTR name) override
    {
        names.push_back(name ? name : L"");
        indicator.push_back(central->AutoSaveIndicator());
        return S_OK;
    }
};

TEST_F(AutoSaveTest, AddinsHearOfTheCopyWhileTheIndicatorShows)
{
    ASSERT_TRUE(Start());
    SaveListener listener;
    listener.central = &Central();
    auto* sink = DispatchEventSink<_IDocumentEvents>::Create(listener);
    DWORD cookie = 0;
    ASSERT_EQ(Central().DocumentEvents().Advise(sink, &cookie), S_OK);
    AddTask(L"Edited");
    Service().Tick(true);
    EXPECT_EQ(listener.names, std::vector<std::wstring>{L""});
    EXPECT_EQ(listener.indicator, std::vector<bool>{true});
    EXPECT_FALSE(Central().AutoSaveIndicator());
    Central().DocumentEvents().Unadvise(cookie);
    sink->Disconnect();
    sink->Release();
}

TEST_F(AutoSaveTest, OpeningSavingAndClosingRemoveTheCopy)
{
    ASSERT_TRUE(Start());
    const fs::path document = TempFile("Office move.rux3");
    fs::copy_file(SampleDocument(), document);
    struct Case {
        const char* name;
        std::function<HRESULT()> run;
    };
    const Case cases[] = {
        {"open", [&] { return Central().OpenFile(document.wstring()); }},
        {"save as", [&] { return Central().SaveAs(CComBSTR(TempFile("saved.rux3").wstring().c_str())); }},
        {"save", [&] { return Central().Save(); }},
        {"close", [&] { return Central().Close(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AddTask(L"Edited");
        Service().Tick(true);
        ASSERT_TRUE(fs::exists(OwnCopy()));
        dialogs.answers = {IDNO}; // the edit is not saved when another document opens
        EXPECT_EQ(c.run(), S_OK);
        EXPECT_FALSE(fs::exists(OwnCopy()));
        EXPECT_FALSE(KeyExists(Service().InstanceId()));
    }
}

TEST_F(AutoSaveTest, ADocumentOpenedAsNewIsCopiedAtOnce)
{
    ASSERT_TRUE(Start());
    ASSERT_EQ(Central().OpenAsNew(CComBSTR(SampleDocument().wstring().c_str()), CComBSTR(L"Moving plan")), S_OK);
    EXPECT_TRUE(fs::exists(OwnCopy()));
    EXPECT_EQ(RecordedName(Service().InstanceId()), L"Moving plan");
    // The copy is the document: opened, it holds the same tasks.
    const LONG tasks = TaskCount();
    Service().DeleteCopy();
    AddTask(L"Only in the copy");
    Service().Tick(true);
    dialogs.answers = {IDNO};
    ASSERT_EQ(Central().Open(CComBSTR(OwnCopy().wstring().c_str())), S_OK);
    EXPECT_EQ(TaskCount(), tasks + 1);
    EXPECT_TRUE(HasTask(L"Only in the copy"));
}

} // namespace rux::shell::testing
