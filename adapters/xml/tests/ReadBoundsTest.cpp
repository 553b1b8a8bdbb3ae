// Small documents that would make far more than their size: packages that
// inflate past their bounds, over-long texts, tasks nested too deep and
// percentages out of range. Each is refused with a message naming its bound,
// or read with the value replaced, and the project is left empty or sound.

#include "adapters/xml/tests/AdapterTestSupport.h"

#include "adapters/xml/AttachmentStore.h"
#include "adapters/xml/ReadBounds.h"
#include "common/files/AttachmentFiles.h"
#include "common/files/WidePath.h"
#include "platform/zip/ZipWriter.h"

#include <fstream>
#include <iterator>
#include <span>

using rux::common::GetUserAttachmentsFolder;
using rux::common::PathFromWide;

namespace rux::xmladapter {

namespace {

std::span<const std::uint8_t> Bytes(const std::string& text)
{
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

// A package of the entries, deflated.
void WritePackage(const std::filesystem::path& file, const std::vector<std::pair<std::string, std::string>>& entries)
{
    rux::zip::ZipWriter zip;
    ASSERT_TRUE(zip.Create(file));
    for (const auto& [name, bytes] : entries)
        ASSERT_TRUE(zip.AddEntry(name, Bytes(bytes)));
    ASSERT_TRUE(zip.Commit());
}

std::string Nested(std::size_t depth)
{
    std::string document = "<project><tasks>";
    for (std::size_t level = 1; level <= depth; ++level)
        document += "<task id=\"" + std::to_string(level) + "\">";
    for (std::size_t level = 1; level <= depth; ++level)
        document += "</task>";
    return document + "</tasks></project>";
}

std::string Narrow(const std::wstring& text)
{
    return std::string(text.begin(), text.end());
}

} // namespace

TEST_F(AdapterTest, DocumentsPastABoundAreRefusedWithTheBoundNamed)
{
    const std::string blanks(20 << 20, ' ');
    const std::string longName(kMaxTextLength + 1, 'n');
    // One 3 MB entry of zeros, deflated to a few kilobytes, named by eight attachments.
    std::string attachments = "<project><tasks><task id=\"1\"><attachments>";
    for (int copy = 0; copy < 8; ++copy)
        attachments += "<attachment file_name=\"big\" attachment_name=\"big.bin\"/>";
    attachments += "</attachments></task></tasks></project>";
    WritePackage(folder / "bomb.rux3", {{"Document.xml", "<project>" + blanks + "</project>"}});
    WritePackage(folder / "copies.rux3",
                 {{"Document.xml", attachments}, {"rux_attachments/big", std::string(3 << 20, '\0')}});
    WriteBytes(folder / "name.xml", "<project><tasks><task id=\"1\" name=\"" + longName + "\"/></tasks></project>");
    WriteBytes(folder / "notes.xml",
               "<project><tasks><task id=\"1\"><notes>" + longName + "</notes></task></tasks></project>");
    WriteBytes(folder / "description.xml", "<project><description>" + longName + "</description></project>");
    WriteBytes(folder / "deep.xml", Nested(kMaxTaskDepth + 1));

    const struct {
        const char* file;
        const wchar_t* bound; // what the message says after the load failure
    } cases[] = {
        {"bomb.rux3", L"The package unpacks to more than 256 times its own size (and more than 16 MB)"},
        {"copies.rux3", L"The package unpacks to more than 256 times its own size (and more than 16 MB)"},
        {"name.xml", L"A text in the document is longer than 1048576 characters"},
        {"notes.xml", L"A text in the document is longer than 1048576 characters"},
        {"description.xml", L"A text in the document is longer than 1048576 characters"},
        {"deep.xml", L"Tasks are nested more than 1000 levels deep"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(host->Open(PathText(c.file)), E_FAIL) << c.file;
        const std::wstring error = TakeErrorText();
        EXPECT_EQ(error.rfind(std::wstring(L"Failed to load document.\n") + c.bound, 0), 0u)
            << c.file << ": " << Narrow(error);
        CComPtr<ITasks> roots;
        LONG count = -1;
        host->Tree()->get_RootTasks(&roots);
        roots->get_Count(&count);
        EXPECT_EQ(count, 0) << c.file;
    }
    // The copies that were written before the bound was met go with the failed open.
    EXPECT_LT(FolderFilesBytes(PathFromWide(GetUserAttachmentsFolder())), std::uintmax_t(20) << 20);
}

TEST_F(AdapterTest, DocumentsWithinTheBoundsOpen)
{
    // Blanks between elements are no text value, however many there are.
    const std::string blanks(kMaxTextLength + 10, ' ');
    WriteBytes(folder / "blanks.xml", "<project><tasks><task id=\"1\"/>" + blanks +
                                          "<task id=\"2\"/></tasks><description>d</description></project>");
    WriteBytes(folder / "deep.xml", Nested(kMaxTaskDepth));
    // More than the small allowance, deflated less than written documents are; the
    // elements are ones the reader passes over.
    std::string document = "<project><tasks><task id=\"1\"/></tasks>";
    for (unsigned long value = 1; document.size() < (std::size_t(17) << 20); value = value * 6364136223846793005ul + 1)
        document += "<unknown value=\"" + std::to_string(value) + "\"/>\n";
    document += "</project>";
    WritePackage(folder / "large.rux3", {{"Document.xml", document}});
    for (const char* file : {"blanks.xml", "deep.xml", "large.rux3"})
        EXPECT_EQ(host->Open(PathText(file)), S_OK) << file << ": " << Narrow(TakeErrorText());
    CComPtr<ITask> deepest;
    ASSERT_EQ(host->Open(PathText("deep.xml")), S_OK);
    EXPECT_EQ(host->Tree()->GetTask(LONG(kMaxTaskDepth), &deepest), S_OK);
    EXPECT_TRUE(deepest);
}

// The document is read a part at a time: damage found after tasks were read
// still refuses the whole open, as damage, and leaves the project empty.
TEST_F(AdapterTest, APackageDamagedPastItsStartIsRefusedAsDamaged)
{
    std::string document = "<project><tasks>";
    for (int id = 1; id <= 200; ++id)
        document += "<task id=\"" + std::to_string(id) + "\"/>";
    document += "</tasks>";
    for (unsigned long value = 1; document.size() < (std::size_t(12) << 20); value = value * 6364136223846793005ul + 1)
        document += "<unknown value=\"" + std::to_string(value) + "\"/>\n";
    document += "</project>";
    WritePackage(folder / "damaged.rux3", {{"Document.xml", document}});
    std::string bytes;
    {
        std::ifstream in(folder / "damaged.rux3", std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), {});
    }
    // Past the first few megabytes inflated, well before the archive's directory at the end.
    bytes[bytes.size() * 3 / 4] ^= 0x5A;
    WriteBytes(folder / "damaged.rux3", bytes);
    EXPECT_EQ(host->Open(PathText("damaged.rux3")), E_FAIL);
    EXPECT_EQ(TakeErrorText(), L"Could not open \"" + PathText("damaged.rux3") +
                                   L"\": the document package is damaged (the part Document.xml cannot be read).");
    CComPtr<ITasks> roots;
    LONG count = -1;
    host->Tree()->get_RootTasks(&roots);
    roots->get_Count(&count);
    EXPECT_EQ(count, 0) << "the tasks read before the damage are discarded";
}

TEST(ReadBoundsTest, APackageMayInflateInProportionToItsSizeUpToTheCeiling)
{
    const struct {
        std::uint64_t packageSize, budget;
    } cases[] = {
        {0, kSmallPackageAllowance},
        {1024, kSmallPackageAllowance},
        {std::uint64_t(1) << 20, std::uint64_t(256) << 20},
        {std::uint64_t(39) << 20, kMaxPackageBytes}, // a million tasks
        {~std::uint64_t(0), kMaxPackageBytes},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PackageBudget(c.packageSize), c.budget) << c.packageSize;
}

TEST_F(AdapterTest, PercentagesOutOfRangeAreReadAsTheDefault)
{
    WriteBytes(folder / "percent.xml", R"(<project><tasks><task id="1"/><task id="2"/></tasks>
  <resources><resource id="1" name="A" load="65536000"/><resource id="2" name="B" load="-5"/>
    <resource id="3" name="C" load="250"/></resources>
  <allocations><allocation task-id="1" resource-id="1" load="65536000"/>
    <allocation task-id="2" resource-id="3" load="10000"/></allocations></project>)");
    ASSERT_EQ(host->Open(PathText("percent.xml")), S_OK);
    // The open tells how many it replaced: two loads of resources and one of an allocation.
    EXPECT_EQ(TakeErrorText(), L"The document was opened with these changes:\n3 value(s) could not be read or were out "
                               L"of range (dates, durations, loads) and were replaced by defaults.\n");
    const struct {
        LONG resource, load;
    } loads[] = {{1, 100}, {2, 100}, {3, 250}};
    for (const auto& l : loads) {
        CComPtr<IResource> resource;
        LONG load = -1;
        ASSERT_EQ(host->Resources()->ItemByID(l.resource, &resource), S_OK);
        resource->get_Load(&load);
        EXPECT_EQ(load, l.load) << l.resource;
    }
    const struct {
        LONG task, resource, units;
    } assignments[] = {{1, 1, 100}, {2, 3, 10000}};
    for (const auto& a : assignments) {
        CComPtr<ITask> task;
        CComPtr<ITaskResources> list;
        CComPtr<ITaskResource> assignment;
        LONG units = -1;
        ASSERT_EQ(host->Tree()->GetTask(a.task, &task), S_OK);
        task->get_Resources(&list);
        ASSERT_EQ(list->ItemByID(a.resource, &assignment), S_OK);
        assignment->get_Units(&units);
        EXPECT_EQ(units, a.units) << a.task;
    }
    double cost = -1;
    EXPECT_EQ(host->Tree()->GetProjectCost(&cost), S_OK);
}

} // namespace rux::xmladapter
