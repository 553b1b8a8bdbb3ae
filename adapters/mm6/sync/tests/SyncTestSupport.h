#pragma once
// What the tests of the reading, the Gantt edits and the map events share: the
// real chart control with a document (the Gantt side), the mind-map program's
// object model in process with its driver (the map side), and the adapter's
// state joining the two. The map is built with no one listening; its events
// reach the adapter's handlers once it is opened.

#include "adapters/mm6/AdapterState.h"
#include "adapters/mm6/connection/MapEventSink.h"
#include "adapters/xml/testhost/ControlDocumentHost.h"
#include "peers/mindmanager/driver/MapDriver.h"
#include "peers/mindmanager/objects/MindMapApplication.h"
#include "platform/oleaut/text/ComBstr.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace rux::mm6adapter {

inline constexpr const wchar_t* kTestNamespace = L"http://ruxgantt.test/RuxGantt";
// Mondays, as OLE dates.
inline constexpr DATE kMonday = 46027;     // 2026-01-05
inline constexpr DATE kNextMonday = 46034; // 2026-01-12

class SyncTest : public ::testing::Test, public MapEventTarget {
protected:
    static void SetUpTestSuite();
    void SetUp() override;
    void TearDown() override;

    HRESULT DocObjectEvent(LONG kind, short phase, IDispatch* object, VARIANT* data) override;
    HRESULT DocumentEvent(LONG kind, short phase, IDispatch* object, VARIANT* data) override;

    // The subscriptions made again, with or without a host (other document events).
    void Resubscribe(bool hostMode);

    // The map side: a new map with the driver, topics named by Guid.
    std::wstring CentralGuid();
    std::wstring AddTopic(const std::wstring& parentGuid, const wchar_t* text);
    void SetDates(const std::wstring& guid, DATE start, DATE due, const wchar_t* resources = L"");
    void SetAttribute(const std::wstring& guid, const wchar_t* name, const std::wstring& value);
    std::wstring Attribute(const std::wstring& guid, const wchar_t* name);
    CComPtr<IMindMapTopic> Topic(const std::wstring& guid);
    std::wstring TopicText(const std::wstring& guid);
    std::vector<std::wstring> SubtopicTexts(const std::wstring& guid);
    // The relationships at the topic, -1 when they cannot be had.
    static LONG RelationshipCount(IMindMapTopic* topic);
    // Saves the driver's map into the test folder and opens it as the adapter does.
    HRESULT SaveAndOpen(const wchar_t* fileName = L"plan.mmap");

    // The Gantt side.
    CComPtr<ITask> TaskOf(const std::wstring& guid);
    CComPtr<ITask> TaskByName(const wchar_t* name);
    std::wstring Name(ITask* task);
    std::vector<std::wstring> RootNames();
    LONG TaskCount();
    RuxDependencyType DependencyType(ITask* source, ITask* dependent, bool* found);
    // The captions of the undo steps, the latest first.
    std::vector<std::wstring> UndoCaptions();
    static std::vector<std::string> LoggedSteps();

    std::filesystem::path folder;
    std::unique_ptr<xmladapter::ControlDocumentHost> host;
    CComPtr<mindmap::MindMapApplication> application;
    std::unique_ptr<mindmap::MapDriver> driver;
    AdapterState state;
    std::unique_ptr<MapEventSink> objectSink, documentSink;
};

} // namespace rux::mm6adapter
