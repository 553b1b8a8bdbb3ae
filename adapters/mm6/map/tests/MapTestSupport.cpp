/*
 * Builds and takes down the pair each map test works on, a chart document and a mind map, and
 * fills both sides in step. SetUp joins them in the adapter's state; the Add helpers then record
 * which topic belongs to which task, because the code under test finds topics through those
 * records. Attributes are read and written through the adapter's own calls, so tests see values in
 * the namespace the adapter uses.
 */
#include "adapters/mm6/map/tests/MapTestSupport.h"

#include "adapters/mm6/lookup/TopicLookup.h"

#include <cstdlib>

#include <unistd.h>

namespace rux::mm6adapter {

void MapTest::SetUpTestSuite()
{
    // The static runs the registration once per process, while its result is checked again for
    // each suite that comes through here.
    static const HRESULT registered = xmladapter::ControlDocumentHost::RegisterModules(std::getenv("RUX_BINARY_DIR"));
    ASSERT_EQ(registered, S_OK);
}

void MapTest::SetUp()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "rux-mm6map-XXXXXX").string();
    // mkdtemp replaces the X's in place, so the string must be writable and afterwards holds the
    // real path.
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    folder = pattern;
    host = std::make_unique<xmladapter::ControlDocumentHost>();
    ASSERT_EQ(host->Create(), S_OK);
    application = MakeComObject<mindmap::MindMapApplication>();
    CComPtr<IMindMapDocuments> documents;
    ASSERT_EQ(application->get_Documents(VARIANT_FALSE, &documents), S_OK);
    ASSERT_EQ(documents->Add(VARIANT_FALSE, &state.mmDocument), S_OK);
    ASSERT_EQ(state.mmDocument->get_CentralTopic(&central), S_OK);
    state.documentData = host->Document();
    state.mmApplication = application;
    state.namespaceUri = kTestNamespace;
}

void MapTest::TearDown()
{
    // References to topics, the map and the document go before the application and the host they
    // came from.
    state.ClearMaps();
    state.mmDocument.Release();
    state.mmApplication.Release();
    state.documentData.Release();
    central.Release();
    application.Release();
    host.reset();
    // With an error code, a failed removal cannot throw out of the tear-down.
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
}

CComPtr<ITask> MapTest::AddTask(LONG parent, const wchar_t* name)
{
    CComPtr<ITask> task;
    EXPECT_EQ(host->Tree()->AddTask(parent, -1, CComBSTR(name), &task), S_OK);
    return task;
}

CComPtr<IResource> MapTest::AddResource(const wchar_t* name)
{
    CComPtr<IResource> resource;
    EXPECT_EQ(host->Resources()->Add(CComBSTR(name), &resource), S_OK);
    return resource;
}

CComPtr<IMindMapTopic> MapTest::AddTopic(IMindMapTopic* parent, const wchar_t* text, LONG taskId)
{
    CComPtr<IMindMapTopics> subTopics;
    EXPECT_EQ((parent ? parent : central.p)->get_SubTopics(VARIANT_TRUE, &subTopics), S_OK);
    CComPtr<IMindMapTopic> topic;
    EXPECT_EQ(subTopics->AddSubTopic(CComBSTR(text), &topic), S_OK);
    // Task id 0 means a topic without a task. Otherwise both directions are recorded, so a lookup
    // from either side agrees.
    if (taskId != 0) {
        state.taskTopics[taskId] = topic;
        state.topicTasks[topic] = taskId;
    }
    return topic;
}

CComPtr<ITask> MapTest::AddTaskWithTopic(LONG parent, const wchar_t* name)
{
    CComPtr<ITask> task = AddTask(parent, name);
    LONG id = 0;
    EXPECT_EQ(task->get_ID(&id), S_OK);
    // The parent must have been given a topic already; at throws otherwise.
    IMindMapTopic* parentTopic = parent ? state.taskTopics.at(parent).p : nullptr;
    AddTopic(parentTopic, name, id);
    return task;
}

std::wstring MapTest::Attribute(IMindMapTopic* topic, const wchar_t* name)
{
    std::wstring value;
    EXPECT_EQ(GetAttributeValue(state, topic, name, value), S_OK);
    return value;
}

void MapTest::SetAttribute(IMindMapTopic* topic, const wchar_t* name, const std::wstring& value)
{
    EXPECT_EQ(SetAttributeValue(state, topic, name, value.c_str()), S_OK);
}

std::wstring MapTest::Guid(IMindMapTopic* topic)
{
    CComBSTR guid;
    EXPECT_EQ(topic->get_Guid(&guid), S_OK);
    return Text(guid);
}

} // namespace rux::mm6adapter
