/*
 * Backs map export and import tests with a fixture that owns a fresh document host, a temporary
 * folder and a working folder for each test. Export and DocumentText write a document with counted
 * identifiers in place of random ones, so their output can be compared exactly. Import goes the
 * other way, often into a second host from NewHost, reading either an exported file or a package
 * built by WriteMap around MapText. The free functions then flatten a document or package into
 * plain strings, lists and counts for assertions.
 */
#include "addins/exchange/mapferry/tests/MapTestSupport.h"

#include "addins/exchange/mapferry/MapExport.h"
#include "addins/exchange/mapferry/MapImporter.h"
#include "addins/exchange/mapferry/MapTextWriter.h"
#include "common/files/WidePath.h"
#include "platform/oleaut/text/ComBstr.h"
#include "platform/zip/ZipReader.h"
#include "platform/zip/ZipWriter.h"

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>

#include <unistd.h>

using rux::xmladapter::ControlDocumentHost;

namespace rux::mapferry::tests {

// Only the low byte of n is used, so the values repeat after 256: 1 gives sixteen bytes of 01, and
// 257 gives the same GUID.
GUID CountedGuid(unsigned n)
{
    GUID guid{};
    std::memset(&guid, static_cast<int>(n & 0xFF), sizeof guid);
    return guid;
}

void MapTest::SetUpTestSuite()
{
    // The static runs the registration once per process, while the assertion checks the kept
    // result again for each suite that uses the fixture.
    static const HRESULT registered = ControlDocumentHost::RegisterModules(std::getenv("RUX_BINARY_DIR"));
    ASSERT_EQ(registered, S_OK);
}

void MapTest::SetUp()
{
    // mkdtemp replaces the six X characters in place, so it needs a writable string. The path
    // reaches the folder member only once the directory exists.
    std::string pattern = (std::filesystem::temp_directory_path() / "rux-mapferry-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    folder = pattern;
    host = NewHost();
    ASSERT_TRUE(host);
    working = std::make_unique<rux::common::InstanceFolder>(L"Export");
}

// GoogleTest calls this even when an assertion stopped SetUp halfway, so each step must cope with
// members that were never filled.
void MapTest::TearDown()
{
    working.reset();
    host.reset();
    // The error_code overload reports a failed deletion here instead of throwing out of the
    // teardown.
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
}

// Gives null when the control cannot be created, so callers must check the pointer before using
// it.
std::unique_ptr<ControlDocumentHost> MapTest::NewHost()
{
    auto made = std::make_unique<ControlDocumentHost>();
    if (FAILED(made->Create()))
        return nullptr;
    return made;
}

// A failure is recorded but does not stop the test, so the returned pointer can be null.
CComPtr<ITask> MapTest::AddTask(ControlDocumentHost& into, LONG parent, const wchar_t* name)
{
    CComPtr<ITask> task;
    EXPECT_EQ(into.Tree()->AddTask(parent, -1, CComBSTR(name), &task), S_OK);
    return task;
}

HRESULT MapTest::Export(IDocumentData* document, const std::filesystem::path& file)
{
    // Restarting the count makes every export begin with CountedGuid(1), so exporting an unchanged
    // document twice gives the same identifiers.
    nextOId = 0;
    return ExportMap(document, file, *working, [this] { return CountedGuid(++nextOId); });
}

std::string MapTest::DocumentText(IDocumentData* document)
{
    // Shares the counter with Export and restarts it too, so both number a document from the same
    // first identifier.
    nextOId = 0;
    std::string text;
    MapTextWriter writer(
        document, [this] { return CountedGuid(++nextOId); }, nullptr);
    EXPECT_EQ(writer.Write(text), S_OK);
    return text;
}

HRESULT MapTest::Import(IDocumentData* document, const std::filesystem::path& file, std::wstring* message)
{
    MapImporter importer(document, *working);
    std::wstring shown;
    const HRESULT hr = importer.Import(file, shown);
    // The text is handed over whether the import succeeded or failed, so tests can check the
    // message alongside the returned code.
    if (message != nullptr)
        *message = shown;
    return hr;
}

// The file lands in the test's temporary folder and goes away with it. Entry sizes come from the
// strings, so bytes may include zeros.
std::filesystem::path MapTest::WriteMap(const std::string& name,
                                        const std::vector<std::pair<std::string, std::string>>& entries)
{
    const std::filesystem::path file = folder / name;
    rux::zip::ZipWriter zip;
    EXPECT_TRUE(zip.Create(file));
    for (const auto& [entry, bytes] : entries)
        EXPECT_TRUE(zip.AddEntry(entry, std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size())));
    EXPECT_TRUE(zip.Commit());
    return file;
}

// Writes a parent before its children, two spaces deeper per level: a root A with a child B gives
// "A", then "  B". A task without a name leaves only its indentation.
std::wstring TreeText(ITasks* tasks, int level)
{
    std::wstring text;
    LONG count = 0;
    tasks->get_Count(&count);
    for (LONG i = 0; i < count; ++i) {
        CComPtr<ITask> task;
        CComBSTR name;
        tasks->Item(i, &task);
        task->get_Name(&name);
        text += std::wstring(static_cast<std::size_t>(level) * 2, L' ') + (name.m_str ? name.m_str : L"") + L"\n";
        CComPtr<ITasks> subtasks;
        if (SUCCEEDED(task->get_Subtasks(&subtasks)) && subtasks)
            text += TreeText(subtasks, level + 1);
    }
    return text;
}

std::wstring TreeText(ControlDocumentHost& document)
{
    CComPtr<ITasks> roots;
    document.Tree()->get_RootTasks(&roots);
    return TreeText(roots);
}

namespace {

// Parents are added before their subtasks, and this order is what TaskAt's index and LinkText's
// lines follow.
void CollectTasks(ITasks* tasks, std::vector<CComPtr<ITask>>& into)
{
    LONG count = 0;
    tasks->get_Count(&count);
    for (LONG i = 0; i < count; ++i) {
        CComPtr<ITask> task;
        tasks->Item(i, &task);
        into.push_back(task);
        CComPtr<ITasks> subtasks;
        if (SUCCEEDED(task->get_Subtasks(&subtasks)) && subtasks)
            CollectTasks(subtasks, into);
    }
}

std::vector<CComPtr<ITask>> AllTasks(ControlDocumentHost& document)
{
    CComPtr<ITasks> roots;
    document.Tree()->get_RootTasks(&roots);
    std::vector<CComPtr<ITask>> tasks;
    CollectTasks(roots, tasks);
    return tasks;
}

std::wstring NameOf(ITask* task)
{
    CComBSTR name;
    task->get_Name(&name);
    return name.m_str ? name.m_str : L"";
}

} // namespace

std::wstring LinkText(ControlDocumentHost& document)
{
    // The link type's number is the index, so 2 reads as FS. The mask at the lookup keeps the
    // index within these four entries.
    static const wchar_t* const kTypes[] = {L"SS", L"SF", L"FS", L"FF"};
    std::wstring text;
    for (const CComPtr<ITask>& task : AllTasks(document)) {
        CComPtr<ITaskDependencies> successors;
        LONG count = 0;
        // Links are read from the predecessor's side only, so one is not listed again at its
        // successor.
        task->get_Successors(&successors);
        successors->get_Count(&count);
        for (LONG i = 0; i < count; ++i) {
            CComPtr<ITaskDependency> link;
            CComPtr<ITask> other;
            RuxDependencyType type = dtFinishToStart;
            successors->Item(i, &link);
            link->get_PairTask(&other);
            link->get_Type(&type);
            text += NameOf(task) + L">" + NameOf(other) + L":" + kTypes[type & 3] + L"\n";
        }
    }
    return text;
}

LONG TaskCount(ControlDocumentHost& document)
{
    return static_cast<LONG>(AllTasks(document).size());
}

CComPtr<ITask> TaskAt(ControlDocumentHost& document, int n)
{
    const std::vector<CComPtr<ITask>> tasks = AllTasks(document);
    // With three tasks, 2 gives the last one and 3 gives a null pointer.
    return n < static_cast<int>(tasks.size()) ? tasks[static_cast<std::size_t>(n)] : CComPtr<ITask>();
}

std::string ReadFileBytes(const std::filesystem::path& file)
{
    std::ifstream stream(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>());
}

// An entry that holds no bytes gives the same result as a package or entry that cannot be read.
std::string ReadEntry(const std::filesystem::path& map, const std::string& entry)
{
    rux::zip::ZipReader zip;
    std::vector<std::uint8_t> bytes;
    if (!zip.Open(map) || !zip.ReadEntry(entry, &bytes))
        return {};
    return std::string(bytes.begin(), bytes.end());
}

std::vector<std::string> EntryNames(const std::filesystem::path& map)
{
    rux::zip::ZipReader zip;
    // A package that fails to open gives an empty list, not an error.
    return zip.Open(map) ? zip.EntryNames() : std::vector<std::string>();
}

// Both arguments are inserted unescaped, so they must already be well-formed markup; they may use
// the ap, cor and xsi prefixes declared here. The topics become children of the single central
// topic.
std::string MapText(const std::string& topics, const std::string& relationships)
{
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?><ap:Map "
           "xmlns:ap=\"http://schemas.mindjet.com/MindManager/Application/2003\" "
           "xmlns:cor=\"http://schemas.mindjet.com/MindManager/Core/2003\" "
           "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\"><ap:OneTopic><ap:Topic><ap:SubTopics>" +
           topics + "</ap:SubTopics></ap:Topic></ap:OneTopic><ap:Relationships>" + relationships +
           "</ap:Relationships></ap:Map>";
}

} // namespace rux::mapferry::tests
