// The Show command with the real RuxGantt, started across processes on a bus
// of the test's own: the first click starts it in host mode and shows it, the
// second brings the same process forward, a killed one is replaced in the
// next click.

#include "peers/mindmanager/driver/MapDriver.h"
#include "peers/mindmanager/objects/MindMapApplication.h"
#include "peers/mm5addin/RuxMm5GanttDisplayAddIn.h"
#include "peers/mm5addin/ShowGanttCommand.h"
#include "platform/bridge/tests/PeerProcesses.h"
#include "platform/bridge/tests/PrivateBus.h"
#include "platform/com/tests/TemporaryRegistry.h"

#include <gtest/gtest.h>

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using rux::mindmap::MapDriver;
using rux::mindmap::MindMapApplication;
using rux::mm5addin::RuxMm5GanttDisplayAddIn;

class ProcessEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        // The widget application comes from the window tests' environment.
        bus_ = new PrivateBus;
        registry_ = new TemporaryRegistry;
        // RuxGantt registers itself and its modules into the test's registry.
        const std::string program = (BinaryFolder() / "RuxGantt").string();
        const pid_t pid = fork();
        if (pid == 0) {
            execl(program.c_str(), program.c_str(), "-RegServer", nullptr);
            _exit(127);
        }
        int status = 0;
        waitpid(pid, &status, 0);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    void TearDown() override
    {
        delete registry_;
        delete bus_;
    }

private:
    PrivateBus* bus_ = nullptr;
    TemporaryRegistry* registry_ = nullptr;
};

[[maybe_unused]] ::testing::Environment* const environment =
    ::testing::AddGlobalTestEnvironment(new ProcessEnvironment);

class ShowAcrossProcesses : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(user_.NewMap());
        addin_ = MakeComObject<RuxMm5GanttDisplayAddIn>();
        ASSERT_EQ(
            addin_->OnConnection(static_cast<IMindMapApplication5*>(application_.p), ext_cm_Startup, nullptr, nullptr),
            S_OK);
    }
    void TearDown() override
    {
        // RuxGantt shown to the user stays after its host lets go: the test ends it.
        CComPtr<IApplication> gantt = addin_->ShowCommand()->Gantt();
        addin_->OnDisconnection(ext_dm_HostShutdown, nullptr);
        addin_.Release();
        if (gantt) {
            const std::string owner = OwnerOf(gantt);
            gantt->Quit();
            gantt.Release();
            WaitUntilGone(owner);
        }
    }
    bool Click() { return user_.ClickCommand(L"ShowGanttDisplayCommand"); }
    std::string Owner() const { return OwnerOf(addin_->ShowCommand()->Gantt()); }

    CComPtr<MindMapApplication> application_ = MakeComObject<MindMapApplication>();
    MapDriver user_{application_->Session()};
    CComPtr<RuxMm5GanttDisplayAddIn> addin_;
};

TEST_F(ShowAcrossProcesses, TheFirstClickStartsRuxGanttShownAndTheSecondBringsTheSameForward)
{
    ASSERT_TRUE(Click());
    IApplication* gantt = addin_->ShowCommand()->Gantt();
    ASSERT_TRUE(gantt);
    const std::string owner = Owner();
    ASSERT_FALSE(owner.empty()); // a proxy: RuxGantt runs in a process of its own
    VARIANT_BOOL visible = VARIANT_FALSE;
    ASSERT_EQ(gantt->get_Visible(&visible), S_OK);
    EXPECT_EQ(visible, VARIANT_TRUE);
    LONG window = 0;
    ASSERT_EQ(gantt->get_hWnd(&window), S_OK);
    EXPECT_NE(window, 0);

    // Hidden by its user meanwhile, it comes back: the same process, shown again.
    ASSERT_EQ(gantt->put_Visible(VARIANT_FALSE), S_OK);
    ASSERT_TRUE(Click());
    EXPECT_EQ(Owner(), owner);
    ASSERT_EQ(addin_->ShowCommand()->Gantt()->get_Visible(&visible), S_OK);
    EXPECT_EQ(visible, VARIANT_TRUE);
}

TEST_F(ShowAcrossProcesses, AKilledRuxGanttIsReplacedByANewProcessInTheNextClick)
{
    ASSERT_TRUE(Click());
    const std::string owner = Owner();
    ASSERT_FALSE(owner.empty());
    const unsigned pid = PidOf(owner);
    ASSERT_NE(pid, 0u);
    kill(pid_t(pid), SIGKILL);
    WaitUntilGone(owner);

    ASSERT_TRUE(Click());
    ASSERT_TRUE(addin_->ShowCommand()->IsConnected());
    const std::string replacement = Owner();
    EXPECT_FALSE(replacement.empty());
    EXPECT_NE(replacement, owner);
}

} // namespace
