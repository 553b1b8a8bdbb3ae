#pragma once
// What the map parts' tests share: the real chart control with a document
// (the Gantt side), the mind-map program's object model in process with one
// new map (the map side), and the adapter's state joining the two.

#include "adapters/mm6/AdapterState.h"
#include "adapters/xml/testhost/ControlDocumentHost.h"
#include "peers/mindmanager/objects/MindMapApplication.h"
#include "platform/oleaut/text/ComBstr.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

namespace rux::mm6adapter {

inline constexpr const wchar_t* kTestNamespace = L"http://ruxgantt.test/RuxGantt";

class MapTest : public ::testing::Test {
protected:
    static void SetUpTestSuite();
    void SetUp() override;
    void TearDown() override;

    CComPtr<ITask> AddTask(LONG parent, const wchar_t* name);
    CComPtr<IResource> AddResource(const wchar_t* name);
    // A topic under the parent (the central topic when null), recorded as the task's topic.
    CComPtr<IMindMapTopic> AddTopic(IMindMapTopic* parent, const wchar_t* text, LONG taskId = 0);
    // A task with its topic, under a parent task (0 for the root) and its topic.
    CComPtr<ITask> AddTaskWithTopic(LONG parent, const wchar_t* name);

    std::wstring Attribute(IMindMapTopic* topic, const wchar_t* name);
    void SetAttribute(IMindMapTopic* topic, const wchar_t* name, const std::wstring& value);
    static std::wstring Guid(IMindMapTopic* topic);
    static std::wstring Text(const CComBSTR& text) { return text.m_str ? text.m_str : L""; }

    std::filesystem::path folder;
    std::unique_ptr<xmladapter::ControlDocumentHost> host;
    CComPtr<mindmap::MindMapApplication> application;
    CComPtr<IMindMapTopic> central;
    AdapterState state;
};

} // namespace rux::mm6adapter
