/*
 * Sets up a map program object and a Gantt document host in one process, with the adapter's state
 * between them. Tests edit the map through the driver, the adapter hears it through two event
 * sinks, and the results are read back from the host, the map or the state. SaveAndOpen is the
 * step that starts the traffic: before its first call the sinks exist but are not subscribed, so
 * earlier edits reach the document only by the rebuild. Most helpers take a topic's GUID and go
 * from there to the topic, and through the state's topicTasks to its task.
 */
#include "adapters/mm6/sync/tests/SyncTestSupport.h"

#include "adapters/mm6/AdapterParts.h"
#include "adapters/mm6/connection/MindMapConnection.h"
#include "adapters/mm6/lookup/TopicLookup.h"
#include "common/settings/SettingsStore.h"
#include "common/settings/TraceLog.h"
#include "platform/registry/Registry.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

#include <unistd.h>

namespace rux::mm6adapter {

namespace {

// A null BSTR becomes an empty string. The length is taken from the BSTR, so the text is not cut
// at an embedded null character.
std::wstring Text(const CComBSTR& text)
{
    return text.m_str ? std::wstring(text.m_str, text.Length()) : std::wstring();
}

} // namespace

// Runs once per test suite, but the two static values make the registry write and the module
// registration happen once per process. Later suites only check the stored results.
void SyncTest::SetUpTestSuite()
{
    // The trace log is switched on before anything reads its switch: the tests read its lines.
    static const bool logging = [] {
        HKEY key = nullptr;
        if (RegCreateKeyExW(HKEY_LOCAL_MACHINE, common::SettingsStore::SettingsKey, 0, nullptr, 0, KEY_ALL_ACCESS,
                            nullptr, &key, nullptr) != ERROR_SUCCESS)
            return false;
        const DWORD on = 1;
        RegSetValueExW(key, L"LogEnabled", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&on), sizeof on);
        RegCloseKey(key);
        // Asked only after the value is written, so a switch that is read once and remembered is
        // remembered as on.
        return common::IsLogEnabled() != FALSE;
    }();
    ASSERT_TRUE(logging);
    static const HRESULT registered = xmladapter::ControlDocumentHost::RegisterModules(std::getenv("RUX_BINARY_DIR"));
    ASSERT_EQ(registered, S_OK);
}

void SyncTest::SetUp()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "rux-mm6sync-XXXXXX").string();
    // mkdtemp replaces the six X in place and creates the folder, so it needs the string's
    // writable buffer, and `pattern` holds the real name afterwards.
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    folder = pattern;
    host = std::make_unique<xmladapter::ControlDocumentHost>();
    ASSERT_EQ(host->Create(), S_OK);
    application = MakeComObject<mindmap::MindMapApplication>();
    driver = std::make_unique<mindmap::MapDriver>(application->Session());
    ASSERT_TRUE(driver->NewMap());
    state.documentData = host->Document();
    state.mmApplication = application;
    state.namespaceUri = kTestNamespace;
    objectSink = std::make_unique<MapEventSink>(*this, 1);
    documentSink = std::make_unique<MapEventSink>(*this, 2);
    // The state borrows plain pointers, while the fixture owns the sinks and keeps them alive
    // until the subscription has ended.
    state.objectSink = objectSink.get();
    state.documentSink = documentSink.get();
}

// The order matters: first the events are stopped, then the state lets go of topics, sources and
// documents, and only then do the driver, the application and the host that they came from go
// away.
void SyncTest::TearDown()
{
    UnadviseMmEvents(state);
    state.ClearMaps();
    state.deletingTopic.Release();
    state.objectEventSource.Release();
    state.documentEventSource.Release();
    state.mmDocument.Release();
    state.mmApplication.Release();
    state.documentData.Release();
    driver.reset();
    application.Release();
    host.reset();
    std::error_code ignored;
    // The form with an error code does not throw, so a file that cannot be removed does not fail
    // the test.
    std::filesystem::remove_all(folder, ignored);
}

// The old sources are released after unsubscribing, so that AdviseMmEvents starts from none. The
// mode changes in between, when no event can arrive under a mixed state.
void SyncTest::Resubscribe(bool hostMode)
{
    UnadviseMmEvents(state);
    state.objectEventSource.Release();
    state.documentEventSource.Release();
    state.hostMode = hostMode;
    ASSERT_EQ(AdviseMmEvents(state), S_OK);
}

HRESULT SyncTest::DocObjectEvent(LONG kind, short phase, IDispatch* object, VARIANT* data)
{
    // The full name is needed: plain DocObjectEvent would find this member again instead of the
    // adapter's function.
    return rux::mm6adapter::DocObjectEvent(state, kind, phase, object, data);
}

HRESULT SyncTest::DocumentEvent(LONG kind, short phase, IDispatch* object, VARIANT* data)
{
    return rux::mm6adapter::DocumentEvent(state, kind, phase, object, data);
}

std::wstring SyncTest::CentralGuid()
{
    return driver->Map()->Guid(driver->Map()->CentralTopic());
}

std::wstring SyncTest::AddTopic(const std::wstring& parentGuid, const wchar_t* text)
{
    std::wstring guid = driver->AddTopic(parentGuid, text);
    // Only an expectation, since a fatal assertion cannot be used in a function that returns a
    // value. After a failure the caller goes on with an empty GUID.
    EXPECT_FALSE(guid.empty()) << "topic " << testing::PrintToString(std::wstring(text));
    return guid;
}

void SyncTest::SetDates(const std::wstring& guid, DATE start, DATE due, const wchar_t* resources)
{
    mindmap::TaskInfo task;
    task.start = start;
    task.due = due;
    task.resources = resources;
    EXPECT_TRUE(driver->SetTask(guid, task));
}

void SyncTest::SetAttribute(const std::wstring& guid, const wchar_t* name, const std::wstring& value)
{
    EXPECT_TRUE(driver->SetAttribute(guid, kTestNamespace, name, value));
}

std::wstring SyncTest::Attribute(const std::wstring& guid, const wchar_t* name)
{
    std::wstring value;
    // Read through the adapter's own function, whereas SetAttribute writes through the driver, so
    // the two sides check each other. An attribute that is not there must also give S_OK, with an
    // empty value.
    EXPECT_EQ(GetAttributeValue(state, Topic(guid), name, value), S_OK);
    return value;
}

CComPtr<IMindMapTopic> SyncTest::Topic(const std::wstring& guid)
{
    CComPtr<IMindMapTopic> topic;
    // Before a map is opened the state has no document, so the active one is stored there, as the
    // lookup works on the state. Calling this early therefore changes the state.
    if (!state.mmDocument)
        application->get_ActiveDocument(&state.mmDocument);
    GetMmTopicByGuid(state, guid, topic);
    return topic;
}

std::wstring SyncTest::TopicText(const std::wstring& guid)
{
    CComBSTR text;
    CComPtr<IMindMapTopic> topic = Topic(guid);
    if (topic)
        topic->get_Text(&text);
    return Text(text);
}

std::vector<std::wstring> SyncTest::SubtopicTexts(const std::wstring& guid)
{
    std::vector<std::wstring> texts;
    CComPtr<IMindMapTopics> subtopics;
    LONG count = 0;
    if (CComPtr<IMindMapTopic> topic = Topic(guid); !topic || FAILED(topic->get_SubTopics(VARIANT_TRUE, &subtopics)))
        return texts;
    subtopics->get_Count(&count);
    // Counted from 1, as the map's collections are. A topic that cannot be read is skipped, so the
    // list can be shorter than the count.
    for (LONG index = 1; index <= count; ++index) {
        CComPtr<IMindMapTopic> each;
        CComBSTR text;
        if (SUCCEEDED(subtopics->get_Item(index, &each)) && SUCCEEDED(each->get_Text(&text)))
            texts.push_back(Text(text));
    }
    return texts;
}

LONG SyncTest::RelationshipCount(IMindMapTopic* topic)
{
    CComPtr<IMindMapRelationships> relationships;
    // Stays -1 for a null topic or a failed read, which keeps that apart from a topic with no
    // relationships.
    LONG count = -1;
    if (topic != nullptr && SUCCEEDED(topic->get_Relationships(&relationships)))
        relationships->get_Count(&count);
    return count;
}

HRESULT SyncTest::SaveAndOpen(const wchar_t* fileName)
{
    const std::filesystem::path file = folder / fileName;
    CComPtr<IMindMapDocument> document;
    if (HRESULT hr = application->get_ActiveDocument(&document); FAILED(hr))
        return hr;
    if (HRESULT hr = document->SaveAs(CComBSTR(file.wstring().c_str()), 0); FAILED(hr))
        return hr;
    // The map is closed so that FileOpen reads it from the file. On the first call this happens
    // before the subscription, so the adapter does not hear the closing.
    document->Close();
    // The adapter hears the map program from here on, as after its launch.
    if (!state.objectEventSource)
        if (HRESULT hr = AdviseMmEvents(state); FAILED(hr))
            return hr;
    return FileOpen(state, 0, CComBSTR(file.wstring().c_str()));
}

CComPtr<ITask> SyncTest::TaskOf(const std::wstring& guid)
{
    CComPtr<ITask> task;
    CComPtr<IMindMapTopic> topic = Topic(guid);
    // Null comes back when the topic has no entry here, which is how tests see that it is still
    // waiting or was ignored.
    const auto found = state.topicTasks.find(topic);
    if (found != state.topicTasks.end())
        host->Tree()->GetTask(found->second, &task);
    return task;
}

CComPtr<ITask> SyncTest::TaskByName(const wchar_t* name)
{
    CComPtr<IEnumTasks> tasks;
    LONG count = 0;
    host->Tree()->EnumTasks(&tasks);
    tasks->get_Count(&count);
    // The Gantt lists count from 0, unlike the map's. The first task of that name wins.
    for (LONG index = 0; index < count; ++index) {
        CComPtr<ITask> task;
        if (SUCCEEDED(tasks->Item(index, &task)) && Name(task) == name)
            return task;
    }
    return {};
}

std::wstring SyncTest::Name(ITask* task)
{
    CComBSTR name;
    if (task != nullptr)
        task->get_Name(&name);
    return Text(name);
}

std::vector<std::wstring> SyncTest::RootNames()
{
    std::vector<std::wstring> names;
    CComPtr<ITasks> roots;
    LONG count = 0;
    host->Tree()->get_RootTasks(&roots);
    roots->get_Count(&count);
    for (LONG index = 0; index < count; ++index) {
        CComPtr<ITask> task;
        roots->Item(index, &task);
        names.push_back(Name(task));
    }
    return names;
}

LONG SyncTest::TaskCount()
{
    CComPtr<IEnumTasks> tasks;
    LONG count = 0;
    host->Tree()->EnumTasks(&tasks);
    tasks->get_Count(&count);
    return count;
}

// Looks among the dependent's predecessors for the source's ID, so swapping the tasks asks about
// the opposite link. Both must be non-null. Without a link, `found` is false and the type stays
// finish-to-start, so callers have to look at `found`.
RuxDependencyType SyncTest::DependencyType(ITask* source, ITask* dependent, bool* found)
{
    CComPtr<ITaskDependencies> predecessors;
    CComPtr<ITaskDependency> dependency;
    LONG sourceId = 0;
    RuxDependencyType type = dtFinishToStart;
    source->get_ID(&sourceId);
    *found = SUCCEEDED(dependent->get_Predecessors(&predecessors)) &&
             SUCCEEDED(predecessors->ItemByTaskID(sourceId, &dependency)) && dependency &&
             SUCCEEDED(dependency->get_Type(&type));
    return type;
}

std::vector<std::wstring> SyncTest::UndoCaptions()
{
    std::vector<std::wstring> captions;
    LONG count = 0;
    host->Control()->get_CountUndoActions(&count);
    // Undo actions count from 1, and the tests rely on the first being the newest.
    for (LONG index = 1; index <= count; ++index) {
        CComBSTR caption;
        host->Control()->GetUndoActionCaption(index, &caption);
        captions.push_back(Text(caption));
    }
    return captions;
}

// Reads the whole log anew on each call, including lines from earlier tests, so callers compare
// with a count taken before. What follows the first bar is kept, and lines without one are left
// out.
std::vector<std::string> SyncTest::LoggedSteps()
{
    std::ifstream file(common::TraceLogPath());
    std::stringstream text;
    text << file.rdbuf();
    std::vector<std::string> steps;
    std::string line;
    while (std::getline(text, line))
        if (const std::size_t bar = line.find('|'); bar != std::string::npos)
            steps.push_back(line.substr(bar + 1));
    return steps;
}

} // namespace rux::mm6adapter
