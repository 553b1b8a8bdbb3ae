#pragma once
// What the map adapter's tests share: the adapter made in this process and
// connected to a document over the real chart control, the map program's
// stand-in (registered under its ProgID, or made here), a temporary folder,
// and the trace log the adapter writes.

#include "adapters/mm6/object/RuxMm5Adapter.h"
#include "adapters/xml/testhost/ControlDocumentHost.h"
#include "platform/oleaut/text/ComBstr.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

namespace rux::mm6adapter {

class Mm6AdapterTest : public ::testing::Test {
protected:
    static void SetUpTestSuite();
    void SetUp() override;
    void TearDown() override;

    AdapterState& State() { return adapter->State(); }

    // A map program made in this process, with a new map that is its active one.
    CComPtr<IMindMapApplication> NewMapProgram(CComPtr<IMindMapDocument>& map);
    // The adapter's map program launched by ProgID, with a new active map held by the adapter.
    void LaunchWithMap();
    CComPtr<IMindMapTopic> Central();
    CComPtr<IMindMapTopic> AddTopic(IMindMapTopic* parent, const wchar_t* text);
    CComPtr<ITask> AddTask(LONG parent, const wchar_t* name);
    // A new task shown by a new subtopic of the central topic.
    CComPtr<ITask> AddMappedTask(const wchar_t* name, IMindMapTopic** topic = nullptr);
    std::filesystem::path WriteFile(const std::string& name, const std::string& content);

    // Forgets what the trace log holds so far; LogSince gives what came after.
    void MarkLog();
    std::string LogSince() const;

    std::filesystem::path folder;
    CComPtr<RuxMm5Adapter> adapter;
    std::unique_ptr<rux::xmladapter::ControlDocumentHost> host;

private:
    std::size_t logMark_ = 0;
};

std::string ReadText(const std::filesystem::path& file);
// The sinks connected to a subscription.
ULONG SinkConnections(IMindMapSubscription* subscription);
// The description of the thread's error object, taken from it; empty when there is none.
std::wstring TakeErrorText();
// A map program made in this process, without a map.
CComPtr<IMindMapApplication> NewMapApplication();
// Registers the map program's stand-in under its ProgID (again), or removes the ProgID.
void RegisterMapProgram(bool registered);

} // namespace rux::mm6adapter
