// RuxGantt started by a client in another process, over a bus of the test's
// own: the client shows it, connects a host and quits it; an instance nobody
// sees ends when its last client is killed.

#include "platform/bridge/tests/PrivateBus.h"

#include "interfaces/RuxInterfaces/RuxInterfaces.h"
#include "interfaces/RuxInterfaces/RuxInterfacesProxies.h"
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

constexpr DISPID kQuit = 5;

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
    RegisterRuxInterfacesProxies();
    CComPtr<IDispatch> program;
    ASSERT_EQ(CoCreateInstance(CLSID_RuxGanttDisplayApplication, nullptr, CLSCTX_LOCAL_SERVER, IID_IDispatch,
                               reinterpret_cast<void**>(&program)),
              S_OK);
    const std::string owner = OwnerOf(program);
    ASSERT_FALSE(owner.empty());
    // The application through its own interface: the generated proxy calls Invoke by DISPID.
    CComPtr<IApplication> application;
    ASSERT_EQ(program->QueryInterface(IID_IApplication, reinterpret_cast<void**>(&application)), S_OK);
    CComPtr<IUnknown> identity, programIdentity;
    application->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&identity));
    program->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&programIdentity));
    EXPECT_EQ(identity.p, programIdentity.p);

    VARIANT_BOOL visible = VARIANT_TRUE;
    ASSERT_EQ(application->get_Visible(&visible), S_OK);
    EXPECT_EQ(visible, VARIANT_FALSE);
    ASSERT_EQ(application->put_Visible(VARIANT_TRUE), S_OK);
    ASSERT_EQ(application->get_Visible(&visible), S_OK);
    EXPECT_EQ(visible, VARIANT_TRUE);
    CComBSTR version;
    ASSERT_EQ(application->get_Version(&version), S_OK);
    EXPECT_GT(version.Length(), 0u);

    // The document is the same object under another dual interface: calls reach that interface.
    CComPtr<IDocumentData> document;
    ASSERT_EQ(application->get_DocumentData(&document), S_OK);
    ASSERT_TRUE(document);
    CComPtr<ITaskTree> tree;
    ASSERT_EQ(document->get_TaskTree(&tree), S_OK);
    CComPtr<ITask> task;
    ASSERT_EQ(tree->AddTask(0, -1, CComBSTR(L"From another process"), &task), S_OK);
    CComBSTR name;
    ASSERT_EQ(task->get_Name(&name), S_OK);
    EXPECT_STREQ(name, L"From another process");
    ASSERT_EQ(document->put_IsModified(VARIANT_FALSE), S_OK);

    // A host no adapter supports: the call succeeds and only the menus follow.
    CComVariant none;
    EXPECT_EQ(application->Connect(nullptr, CComBSTR(L"Some.Host.5"), 0, none), S_OK);
    // The same through late binding.
    EXPECT_EQ(DispatchCall(program, kQuit, DISPATCH_METHOD, nullptr, 0, nullptr), S_OK);
    application.Release();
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
