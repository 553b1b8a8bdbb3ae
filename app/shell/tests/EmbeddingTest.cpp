// RuxGantt started by a client in another process, over a bus of the test's
// own: the client shows it, connects a host and quits it; an instance nobody
// sees ends when its last client is killed.

#include "platform/bridge/tests/PrivateBus.h"

#include "app/shell/RuxGanttDisplayApplication.h"
#include "platform/bridge/BridgeEndpoint.h"
#include "platform/bridge/RemoteObject.h"
#include "platform/com/activation/Activation.h"
#include "platform/com/tests/TemporaryRegistry.h"
#include "platform/dispatch/DispatchCall.h"
#include "platform/oleaut/text/Bstr.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QEventLoop>
#include <QtDBus/QDBusConnection>
#include <QtDBus/QDBusConnectionInterface>

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr DISPID kConnect = 1, kVisible = 3, kQuit = 5;

class EmbeddingEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        static int argc = 1;
        static char name[] = "app_shell_embedding_tests";
        static char* argv[] = {name, nullptr};
        application_ = new QCoreApplication(argc, argv);
        bus_ = new PrivateBus;
        registry_ = new TemporaryRegistry;
        // The program registers itself and its modules into the test's registry.
        ASSERT_EQ(Run({(BinaryFolder() / "RuxGantt").string(), "-RegServer"}), 0);
    }
    void TearDown() override
    {
        delete application_;
        delete registry_;
        delete bus_;
    }
    static int Run(const std::vector<std::string>& command)
    {
        const pid_t pid = fork();
        if (pid == 0) {
            std::vector<char*> argv;
            for (const std::string& word : command)
                argv.push_back(const_cast<char*>(word.c_str()));
            argv.push_back(nullptr);
            execv(argv[0], argv.data());
            _exit(127);
        }
        int status = 0;
        waitpid(pid, &status, 0);
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

private:
    QCoreApplication* application_ = nullptr;
    PrivateBus* bus_ = nullptr;
    TemporaryRegistry* registry_ = nullptr;
};

[[maybe_unused]] ::testing::Environment* const environment =
    ::testing::AddGlobalTestEnvironment(new EmbeddingEnvironment);

std::string OwnerOf(IDispatch* object)
{
    bridge::RemoteObject* remote = nullptr;
    if (FAILED(object->QueryInterface(bridge::IID_IRemoteObject, reinterpret_cast<void**>(&remote))))
        return {};
    std::string peer = remote->Peer();
    remote->Release();
    return peer;
}

// Waits, serving events, until the bus name has no owner.
void WaitUntilGone(const std::string& name)
{
    bridge::BridgeEndpoint* endpoint = bridge::BridgeEndpoint::Instance();
    ASSERT_TRUE(endpoint);
    const QString watched = QString::fromStdString(name);
    QEventLoop loop;
    QObject::connect(endpoint, &bridge::BridgeEndpoint::NameOwnerChanged, &loop,
                     [&](const QString& changed, const QString& owner) {
                         if (changed == watched && owner.isEmpty())
                             loop.quit();
                     });
    // Asked once the change would be seen: the name may be gone already.
    if (endpoint->Connection().interface()->isServiceRegistered(watched))
        loop.exec();
}

} // namespace

TEST(Embedding, AClientShowsConnectsAndQuitsTheProgram)
{
    CComPtr<IDispatch> program;
    ASSERT_EQ(CoCreateInstance(CLSID_RuxGanttDisplayApplication, nullptr, CLSCTX_LOCAL_SERVER, IID_IDispatch,
                               reinterpret_cast<void**>(&program)),
              S_OK);
    const std::string owner = OwnerOf(program);
    ASSERT_FALSE(owner.empty());

    CComVariant visible;
    ASSERT_EQ(DispatchCall(program, kVisible, DISPATCH_PROPERTYGET, nullptr, 0, &visible), S_OK);
    EXPECT_EQ(visible.boolVal, VARIANT_FALSE);
    CComVariant show(true);
    ASSERT_EQ(DispatchCall(program, kVisible, DISPATCH_PROPERTYPUT, &show, 1, nullptr), S_OK);
    visible.Clear();
    ASSERT_EQ(DispatchCall(program, kVisible, DISPATCH_PROPERTYGET, nullptr, 0, &visible), S_OK);
    EXPECT_EQ(visible.boolVal, VARIANT_TRUE);

    // A host no adapter supports: the call succeeds and only the menus follow.
    VARIANT connect[4];
    connect[0].vt = VT_EMPTY;
    connect[1].vt = VT_I4;
    connect[1].lVal = 0;
    CComBSTR hostId(L"Some.Host.5");
    connect[2].vt = VT_BSTR;
    connect[2].bstrVal = hostId;
    connect[3].vt = VT_UNKNOWN;
    connect[3].punkVal = nullptr;
    EXPECT_EQ(DispatchCall(program, kConnect, DISPATCH_METHOD, connect, 4, nullptr), S_OK);

    EXPECT_EQ(DispatchCall(program, kQuit, DISPATCH_METHOD, nullptr, 0, nullptr), S_OK);
    program.Release();
    WaitUntilGone(owner);
}

TEST(Embedding, AnUnseenInstanceEndsWhenItsLastClientIsKilled)
{
    // A client of its own, in another process, starts the program.
    int lines[2];
    ASSERT_EQ(pipe(lines), 0);
    const pid_t client = fork();
    if (client == 0) {
        dup2(lines[1], STDOUT_FILENO);
        const std::string server = (BinaryFolder() / "bridge_test_server").string();
        execl(server.c_str(), server.c_str(), "client", "{BBF9DFCA-B48B-4A77-BF43-AC9527D5C25C}", nullptr);
        _exit(127);
    }
    close(lines[1]);
    std::string line;
    char c = 0;
    while (read(lines[0], &c, 1) == 1 && c != '\n')
        line += c;
    close(lines[0]);
    ASSERT_EQ(line.rfind("ready :", 0), 0u) << line;
    const std::string program = line.substr(6);
    ASSERT_TRUE(bridge::Connected());
    kill(client, SIGKILL);
    int status = 0;
    waitpid(client, &status, 0);
    // Nobody sees the program and its last client has gone: it ends.
    WaitUntilGone(program);
}
