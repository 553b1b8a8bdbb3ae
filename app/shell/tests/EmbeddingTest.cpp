// RuxGantt started by a client in another process, over a bus of the test's
// own: the client shows it, connects a host and quits it; an instance nobody
// sees ends when its last client is killed; connected with our map program in a
// third process, it follows the map's edits live.

#include "platform/bridge/tests/PeerProcesses.h"
#include "platform/bridge/tests/PrivateBus.h"

#include "interfaces/MindMap/RuxMindMapLib.h"
#include "interfaces/MindMap/RuxMindMapLibProxies.h"
#include "interfaces/RuxInterfaces/RuxInterfaces.h"
#include "interfaces/RuxInterfaces/RuxInterfacesProxies.h"
#include "platform/bridge/BridgeEndpoint.h"
#include "platform/com/activation/Activation.h"
#include "platform/com/activation/ClassesRootKeys.h"
#include "platform/com/tests/TemporaryRegistry.h"
#include "platform/dispatch/DispatchCall.h"
#include "platform/oleaut/text/Bstr.h"

#include <QtCore/QCoreApplication>
#include <QtDBus/QDBusConnection>
#include <QtDBus/QDBusConnectionInterface>

#include <gtest/gtest.h>

#include <algorithm>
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
        // Our map program, started by activation, offers its running application.
        WriteClassesRootText(ClassesRootKeys::ClassKeyPath(CLSID_MindMapApplication, L"LocalServer32"), nullptr,
                             L"\"" + (BinaryFolder() / "ruxmindmap").wstring() + L"\"");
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

namespace {

// The names of the tasks RuxGantt's document holds, by task id.
std::vector<std::wstring> TaskNames(ITaskTree* tree)
{
    std::vector<std::wstring> names;
    for (LONG id = 1; id <= 64; ++id) {
        VARIANT_BOOL exists = VARIANT_FALSE;
        CComPtr<ITask> task;
        CComBSTR name;
        if (SUCCEEDED(tree->TaskIDExists(id, &exists)) && exists == VARIANT_TRUE &&
            SUCCEEDED(tree->GetTask(id, &task)) && task && SUCCEEDED(task->get_Name(&name)))
            names.emplace_back(name.m_str != nullptr ? name.m_str : L"");
    }
    return names;
}

bool Holds(const std::vector<std::wstring>& names, const std::wstring& name)
{
    return std::find(names.begin(), names.end(), name) != names.end();
}

} // namespace

TEST(Embedding, ConnectedWithAMapInOurMapProgramItFollowsTheMapsEdits)
{
    RegisterRuxInterfacesProxies();
    RegisterRuxMindMapLibProxies();
    // The map program runs in a process of its own with a new map.
    CComPtr<IMindMapApplication> map;
    ASSERT_EQ(CoCreateInstance(CLSID_MindMapApplication, nullptr, CLSCTX_LOCAL_SERVER, IMindMapApplication::iid,
                               reinterpret_cast<void**>(&map)),
              S_OK);
    const std::string mapProgram = OwnerOf(map);
    ASSERT_FALSE(mapProgram.empty());
    CComPtr<IMindMapDocument> document;
    ASSERT_EQ(map->get_ActiveDocument(&document), S_OK);
    ASSERT_TRUE(document);
    CComPtr<IMindMapTopic> central;
    ASSERT_EQ(document->get_CentralTopic(&central), S_OK);
    CComPtr<IMindMapTopics> subtopics;
    ASSERT_EQ(central->get_SubTopics(VARIANT_FALSE, &subtopics), S_OK);
    CComPtr<IMindMapTopic> before;
    ASSERT_EQ(subtopics->AddSubTopic(CComBSTR(L"Before the connection"), &before), S_OK);

    // RuxGantt in a third process, connected as the map program's version 6 would.
    CComPtr<IApplication> gantt;
    ASSERT_EQ(CoCreateInstance(CLSID_RuxGanttDisplayApplication, nullptr, CLSCTX_LOCAL_SERVER, IID_IApplication,
                               reinterpret_cast<void**>(&gantt)),
              S_OK);
    const std::string ganttProgram = OwnerOf(gantt);
    ASSERT_NE(ganttProgram, mapProgram);
    ASSERT_EQ(gantt->Connect(map, CComBSTR(L"MindManager.Application.6"), 0, CComVariant()), S_OK);
    CComPtr<IDocumentData> data;
    ASSERT_EQ(gantt->get_DocumentData(&data), S_OK);
    CComPtr<ITaskTree> tree;
    ASSERT_EQ(data->get_TaskTree(&tree), S_OK);
    EXPECT_TRUE(Holds(TaskNames(tree), L"Before the connection"));

    // Edits in the map reach RuxGantt through the map's events, while the edit's call waits.
    CComPtr<IMindMapTopic> added;
    ASSERT_EQ(subtopics->AddSubTopic(CComBSTR(L"Added in the map"), &added), S_OK);
    EXPECT_TRUE(Holds(TaskNames(tree), L"Added in the map"));
    ASSERT_EQ(added->put_Text(CComBSTR(L"Renamed in the map")), S_OK);
    EXPECT_TRUE(Holds(TaskNames(tree), L"Renamed in the map"));
    ASSERT_EQ(before->Delete(), S_OK);
    EXPECT_FALSE(Holds(TaskNames(tree), L"Before the connection"));

    ASSERT_EQ(gantt->Disconnect(), S_OK);
    ASSERT_EQ(gantt->Quit(), S_OK);
    tree.Release();
    data.Release();
    gantt.Release();
    WaitUntilGone(ganttProgram);
    // The map program is the user's: the test ends it.
    const uint pid = bridge::BridgeEndpoint::Instance()
                         ->Connection()
                         .interface()
                         ->servicePid(QString::fromStdString(mapProgram))
                         .value();
    added.Release();
    before.Release();
    subtopics.Release();
    central.Release();
    document.Release();
    map.Release();
    ASSERT_NE(pid, 0u);
    kill(pid_t(pid), SIGTERM);
    WaitUntilGone(mapProgram);
}
