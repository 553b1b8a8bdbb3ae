/*
 * Builds the surroundings of each adapter test and offers helpers to fill and inspect them.
 * Registration and the trace log setting are done once per process; each test then gets its own
 * temporary folder, adapter and document host. LaunchWithMap has to come before Central and
 * AddMappedTask, because both use the map it leaves in the adapter's state, whereas AddTask needs
 * only the host. MarkLog and LogSince work as a pair around the action whose log output a test
 * wants to see.
 */
#include "adapters/mm6/tests/Mm6TestSupport.h"

#include "adapters/mm6/connection/MindMapConnection.h"

#include "common/files/WidePath.h"
#include "common/settings/TraceLog.h"
#include "peers/mindmanager/objects/MindMapApplication.h"
#include "platform/com/connections/ConnectionPointInterfaces.h"
#include "platform/dispatch/ErrorInfo.h"
#include "platform/registry/Registry.h"

#include <cstdlib>
#include <fstream>
#include <iterator>

#include <dlfcn.h>
#include <unistd.h>

using rux::common::TraceLogPath;
using rux::common::WideFromPath;
using rux::xmladapter::ControlDocumentHost;

namespace fs = std::filesystem;

namespace rux::mm6adapter {

namespace {

using ServerFunction = HRESULT (*)();

// Loads a module from the folder named by RUX_BINARY_DIR, which has to be set, and calls one of
// its exports that takes no arguments. A module that does not load and an export that is not there
// both give E_FAIL.
HRESULT CallModule(const char* file, const char* function)
{
    const std::string path = (fs::path(std::getenv("RUX_BINARY_DIR")) / file).string();
    // RTLD_NOW makes an unresolved symbol fail here and not at some later call. RTLD_LOCAL keeps
    // the module's exports out of the global scope, where server modules would share names such as
    // DllRegisterServer.
    void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (module == nullptr)
        return E_FAIL;
    auto call = reinterpret_cast<ServerFunction>(dlsym(module, function));
    return call != nullptr ? call() : E_FAIL;
}

void EnableTraceLog()
{
    HKEY key = nullptr;
    // A failed ASSERT returns from this function, so the key is open when the value is written.
    ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, L"SOFTWARE\\Rux20\\RuxGanttDisplay\\Settings", 0, nullptr,
                              REG_OPTION_NON_VOLATILE, KEY_WRITE, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    const DWORD on = 1;
    RegSetValueExW(key, L"LogEnabled", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&on), sizeof(on));
    RegCloseKey(key);
}

} // namespace

CComPtr<IMindMapApplication> NewMapApplication()
{
    CComPtr<rux::mindmap::MindMapApplication> made = MakeComObject<rux::mindmap::MindMapApplication>();
    // The new pointer takes its own reference to the object, which therefore outlives the local
    // one.
    return CComPtr<IMindMapApplication>(static_cast<IMindMapApplication*>(made.p));
}

void RegisterMapProgram(bool registered)
{
    ASSERT_EQ(CallModule("libruxmindmap.so", registered ? "DllRegisterServer" : "DllUnregisterServer"), S_OK);
}

void Mm6AdapterTest::SetUpTestSuite()
{
    // A function-local static runs its initialiser once per process, however often the suite is
    // set up. The lambda returns a value, so it can use EXPECT but not ASSERT.
    static const bool ready = [] {
        EnableTraceLog(); // before anything asks whether the log is on: that is read once
        EXPECT_EQ(ControlDocumentHost::RegisterModules(std::getenv("RUX_BINARY_DIR")), S_OK);
        RegisterMapProgram(true);
        return true;
    }();
    (void)ready;
}

void Mm6AdapterTest::SetUp()
{
    std::string pattern = (fs::temp_directory_path() / "rux-mm6-XXXXXX").string();
    // mkdtemp replaces the six X characters in the string itself, so the folder's name can be
    // taken from it only after this call.
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    folder = pattern;
    adapter = MakeComObject<RuxMm5Adapter>();
    host = std::make_unique<ControlDocumentHost>();
    ASSERT_EQ(host->Create(adapter), S_OK);
}

void Mm6AdapterTest::TearDown()
{
    // The host was created over the adapter, so it goes first, while the fixture's reference still
    // keeps the adapter alive.
    host.reset();
    adapter.Release();
    std::error_code ignored;
    fs::remove_all(folder, ignored);
}

CComPtr<IMindMapApplication> Mm6AdapterTest::NewMapProgram(CComPtr<IMindMapDocument>& map)
{
    CComPtr<IMindMapApplication> program = NewMapApplication();
    CComPtr<IMindMapDocuments> documents;
    CComPtr<IMindMapDocument> added;
    EXPECT_EQ(program->get_Documents(VARIANT_TRUE, &documents), S_OK);
    EXPECT_EQ(documents->Add(VARIANT_FALSE, &added), S_OK);
    map = added;
    return program;
}

void Mm6AdapterTest::LaunchWithMap()
{
    // The order matters: launching fills mmApplication, adding a document gives the program an
    // active map, and only then can FetchActiveMap put one into mmDocument.
    ASSERT_EQ(LaunchMindManager(State()), S_OK);
    CComPtr<IMindMapDocuments> documents;
    CComPtr<IMindMapDocument> added;
    ASSERT_EQ(State().mmApplication->get_Documents(VARIANT_TRUE, &documents), S_OK);
    ASSERT_EQ(documents->Add(VARIANT_FALSE, &added), S_OK);
    ASSERT_EQ(FetchActiveMap(State()), S_OK);
    ASSERT_TRUE(State().mmDocument);
}

CComPtr<IMindMapTopic> Mm6AdapterTest::Central()
{
    CComPtr<IMindMapTopic> central;
    EXPECT_EQ(State().mmDocument->get_CentralTopic(&central), S_OK);
    return central;
}

CComPtr<IMindMapTopic> Mm6AdapterTest::AddTopic(IMindMapTopic* parent, const wchar_t* text)
{
    CComPtr<IMindMapTopics> subtopics;
    CComPtr<IMindMapTopic> added;
    EXPECT_EQ(parent->get_SubTopics(VARIANT_TRUE, &subtopics), S_OK);
    EXPECT_EQ(subtopics->AddSubTopic(CComBSTR(text), &added), S_OK);
    return added;
}

CComPtr<ITask> Mm6AdapterTest::AddTask(LONG parent, const wchar_t* name)
{
    CComPtr<ITask> task;
    // A parent of 0 makes a root task; otherwise it is the ID of the task to add below.
    EXPECT_EQ(host->Tree()->AddTask(parent, -1, CComBSTR(name), &task), S_OK);
    return task;
}

CComPtr<ITask> Mm6AdapterTest::AddMappedTask(const wchar_t* name, IMindMapTopic** topic)
{
    CComPtr<ITask> task = AddTask(0, name);
    CComPtr<IMindMapTopic> added = AddTopic(Central(), name);
    LONG id = 0;
    EXPECT_EQ(task->get_ID(&id), S_OK);
    // The pair is entered in both directions, task ID to topic and topic to task ID, so that a
    // lookup from either side agrees with the other.
    State().taskTopics[id] = added;
    State().topicTasks[added] = id;
    // The caller receives a reference of its own, because the local pointer gives up its one on
    // return.
    if (topic != nullptr) {
        *topic = added;
        added->AddRef();
    }
    return task;
}

fs::path Mm6AdapterTest::WriteFile(const std::string& name, const std::string& content)
{
    const fs::path file = folder / name;
    // Binary mode keeps the bytes as given. The stream is a temporary, so the file is flushed and
    // closed at the end of this statement, before the path is returned.
    std::ofstream(file, std::ios::binary) << content;
    return file;
}

void Mm6AdapterTest::MarkLog()
{
    logMark_ = ReadText(TraceLogPath()).size();
}

std::string Mm6AdapterTest::LogSince() const
{
    const std::string text = ReadText(TraceLogPath());
    // With a mark of 120 and a log of 150 bytes this gives the last 30. A log shorter than the
    // mark gives an empty text, where substr would throw.
    return text.size() > logMark_ ? text.substr(logMark_) : std::string();
}

// The sinks connected to a subscription.
ULONG SinkConnections(IMindMapSubscription* subscription)
{
    CComPtr<IConnectionPointContainer> container;
    CComPtr<IConnectionPoint> point;
    CComPtr<IEnumConnections> connections;
    EXPECT_EQ(subscription->QueryInterface(IID_IConnectionPointContainer, reinterpret_cast<void**>(&container)), S_OK);
    EXPECT_EQ(container->FindConnectionPoint(_IMindMapEvents::iid, &point), S_OK);
    EXPECT_EQ(point->EnumConnections(&connections), S_OK);
    ULONG count = 0;
    CONNECTDATA data{};
    ULONG fetched = 0;
    // Next hands out each sink with a reference that the caller owns, so it is released as soon as
    // it is counted.
    while (connections->Next(1, &data, &fetched) == S_OK && fetched == 1) {
        data.pUnk->Release();
        ++count;
    }
    return count;
}

std::string ReadText(const fs::path& file)
{
    // A file that cannot be opened reads as an empty text, so a mark taken before the log exists
    // is 0.
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

std::wstring TakeErrorText()
{
    CComPtr<IErrorInfo> error;
    // GetErrorInfo also clears the thread's error object, so a second call finds none. It then
    // returns S_FALSE, which is a success code, hence the comparison with S_OK.
    if (GetErrorInfo(0, &error) != S_OK || !error)
        return {};
    CComBSTR description;
    error->GetDescription(&description);
    return description.m_str == nullptr ? std::wstring() : std::wstring(description.m_str);
}

} // namespace rux::mm6adapter
