#pragma once
// What the map add-in's tests share: a document over the real chart control
// (the XML adapter's test host, which keeps attached files), a temporary
// folder, the map's identifiers from a counter, and maps made by hand.

#include "adapters/xml/testhost/ControlDocumentHost.h"
#include "common/files/InstanceFolder.h"
#include "platform/com/interfaces/Guid.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace rux::mapferry::tests {

class MapTest : public ::testing::Test {
protected:
    static void SetUpTestSuite();
    void SetUp() override;
    void TearDown() override;

    // A second, empty document to import into.
    std::unique_ptr<rux::xmladapter::ControlDocumentHost> NewHost();
    CComPtr<ITask> AddTask(rux::xmladapter::ControlDocumentHost& into, LONG parent, const wchar_t* name);

    // Writes the document's map to the file; identifiers count up from 1.
    HRESULT Export(IDocumentData* document, const std::filesystem::path& file);
    // The text of the document's "Document.xml", identifiers counting up from 1.
    std::string DocumentText(IDocumentData* document);
    // Imports the map; message gets what the user would be shown.
    HRESULT Import(IDocumentData* document, const std::filesystem::path& file, std::wstring* message = nullptr);

    // A package with the entries given (name, bytes), in that order.
    std::filesystem::path WriteMap(const std::string& name,
                                   const std::vector<std::pair<std::string, std::string>>& entries);

    std::filesystem::path folder;
    std::unique_ptr<rux::xmladapter::ControlDocumentHost> host;
    std::unique_ptr<rux::common::InstanceFolder> working;
    unsigned nextOId = 0;
};

// A GUID whose bytes are all n.
GUID CountedGuid(unsigned n);

// The tasks below the collection as "name[children]" lines, indented by level.
std::wstring TreeText(ITasks* tasks, int level = 0);
std::wstring TreeText(rux::xmladapter::ControlDocumentHost& document);
// Every link of the document as "predecessor>successor:type" lines, in tree order.
std::wstring LinkText(rux::xmladapter::ControlDocumentHost& document);
LONG TaskCount(rux::xmladapter::ControlDocumentHost& document);
// The n-th task in tree order (from 0), filtered tasks included.
CComPtr<ITask> TaskAt(rux::xmladapter::ControlDocumentHost& document, int n);

std::string ReadFileBytes(const std::filesystem::path& file);
// The map's entry read back; empty when there is none.
std::string ReadEntry(const std::filesystem::path& map, const std::string& entry);
std::vector<std::string> EntryNames(const std::filesystem::path& map);

// The text of a whole "Document.xml" around the given topics and relationships.
std::string MapText(const std::string& topics, const std::string& relationships = "");

} // namespace rux::mapferry::tests
