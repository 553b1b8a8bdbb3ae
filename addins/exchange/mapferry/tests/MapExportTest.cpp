// The map export on documents over the real chart control: the whole
// "Document.xml" of a small project against a golden file, the package's
// entries, the shapes of empty and filtered projects, and a file that cannot
// be written.

#include "addins/exchange/mapferry/MapExport.h"
#include "addins/exchange/mapferry/MapStyleBlock.h"
#include "addins/exchange/mapferry/tests/MapTestSupport.h"

#include "adapters/xml/testhost/SampleProject.h"
#include "common/files/WidePath.h"
#include "platform/dispatch/ErrorInfo.h"
#include "platform/oleaut/text/ComBstr.h"

#include <cstdlib>
#include <fstream>

using rux::common::WideFromPath;
using rux::xmladapter::BuildSampleProject;

namespace rux::mapferry::tests {
namespace {

namespace fs = std::filesystem;

const fs::path kGolden = fs::path(MAPFERRY_TESTS_DIR) / "golden" / "SampleDocument.xml";

// The sample project with a name that needs escaping and fixed attachment times;
// the attachments' random IDs are replaced by numbered ones in the text.
class MapExportTest : public MapTest {
protected:
    void BuildProject()
    {
        ASSERT_TRUE(BuildSampleProject(*host, folder / "sources"));
        CComPtr<ITask> named = AddTask(*host, 0, L"Сдача <ключей> & \"акт\" 'OK'");
        ASSERT_TRUE(named);
        named->put_StartDate(39146); // 2007-03-05
        named->put_Duration(1.5);
        named->put_Priority(pr9);
        // Summary tasks keep the day they were made on: give them a fixed one.
        for (int summary : {0, 1, 4})
            ASSERT_EQ(TaskAt(*host, summary)->put_StartDate(38782), S_OK); // 2006-03-06
        for (int n = 0; n < TaskCount(*host); ++n) {
            CComPtr<IAttachments> attachments;
            LONG count = 0;
            TaskAt(*host, n)->get_Attachments(&attachments);
            attachments->get_Count(&count);
            for (LONG i = 0; i < count; ++i) {
                CComPtr<IAttachment> attachment;
                CComBSTR id;
                attachments->Item(i, &attachment);
                attachment->put_TimeCreated(127000000000000000ull);  // 2003-06-13 17:46:40
                attachment->put_TimeModified(128000000000000000ull); // 2006-08-14 03:33:20
                attachment->get_ID(&id);
                ids.emplace_back(id.m_str + 1, id.Length() - 2);
            }
        }
    }

    std::string WithNumberedIds(std::string text) const
    {
        for (std::size_t i = 0; i < ids.size(); ++i) {
            const std::string id(ids[i].begin(), ids[i].end());
            const std::string numbered = "00000000-0000-0000-0000-00000000000" + std::to_string(i + 1);
            for (std::size_t at = text.find(id); at != std::string::npos; at = text.find(id, at))
                text.replace(at, id.size(), numbered);
        }
        return text;
    }

    std::vector<std::wstring> ids;
};

TEST_F(MapExportTest, SampleProjectGivesTheGoldenDocument)
{
    BuildProject();
    const std::string text = WithNumberedIds(DocumentText(host->Document()));
    if (std::getenv("RUX_UPDATE_GOLDEN") != nullptr) {
        std::ofstream(kGolden, std::ios::binary) << text;
        GTEST_SKIP() << "golden file written";
    }
    const std::string golden = ReadFileBytes(kGolden);
    ASSERT_FALSE(golden.empty()) << kGolden;
    EXPECT_EQ(text, golden);
}

TEST_F(MapExportTest, PackageHoldsTheAttachmentsFirstAndTheMapLast)
{
    BuildProject();
    const fs::path map = folder / "plan.mmap";
    ASSERT_EQ(Export(host->Document(), map), S_OK);
    const std::vector<std::string> entries = EntryNames(map);
    ASSERT_EQ(entries.size(), 4u);
    EXPECT_EQ(entries.back(), "Document.xml");
    // Order of the topics' walk: "Order boxes" (first a.txt), "Carry" (second a.txt), "Office open".
    const std::string expected[] = {"first file", "second file", std::string("\0\x01\xFF<&>", 6)};
    for (std::size_t i = 0; i < 3; ++i) {
        const std::string id(ids[i].begin(), ids[i].end());
        EXPECT_EQ(entries[i], "bin/" + id + ".bin");
        EXPECT_EQ(ReadEntry(map, entries[i]), expected[i]);
    }
    // The map text is the one the writer gives, and the working copies are gone.
    EXPECT_EQ(ReadEntry(map, "Document.xml"), DocumentText(host->Document()));
    EXPECT_TRUE(fs::is_empty(working->Path()));
}

TEST_F(MapExportTest, EmptyAndAllFilteredProjects)
{
    const std::string block(MapStyleBlock());
    std::string text = DocumentText(host->Document());
    EXPECT_EQ(text.find("<ap:SubTopics>"), std::string::npos);
    EXPECT_NE(text.find("<ap:OneTopic><ap:Topic><ap:Text PlainText=\"Central topic\"><ap:Font /></ap:Text></ap:Topic>"
                        "</ap:OneTopic><ap:Relationships></ap:Relationships>"),
              std::string::npos);
    EXPECT_TRUE(text.ends_with(block));
    EXPECT_TRUE(text.ends_with("</ap:MarkersSetGroup></ap:Map>"));

    CComPtr<ITask> hidden = AddTask(*host, 0, L"Hidden");
    CComPtr<ITask> below = AddTask(*host, 0, L"Also hidden");
    hidden->put_Filtered(VARIANT_TRUE);
    below->put_Filtered(VARIANT_TRUE);
    text = DocumentText(host->Document());
    EXPECT_NE(text.find("<ap:OneTopic><ap:Topic><ap:SubTopics></ap:SubTopics><ap:Text"), std::string::npos);
}

// A link is written only between two topics of the map: a filtered task, or one
// inside a filtered sub-tree, has no topic, so its links stay out rather than
// point at nothing.
TEST_F(MapExportTest, LinksOfFilteredTasksStayOutOfTheMap)
{
    CComPtr<ITask> off = AddTask(*host, 0, L"Off"), shown = AddTask(*host, 0, L"Shown"),
                   group = AddTask(*host, 0, L"Group"), last = AddTask(*host, 0, L"Last");
    const auto id = [](ITask* task) {
        LONG value = 0;
        task->get_ID(&value);
        return value;
    };
    CComPtr<ITask> inside = AddTask(*host, id(group), L"Inside");
    ASSERT_EQ(host->Tree()->put_AutocorrectTaskDates(VARIANT_FALSE), S_OK);
    ASSERT_EQ(host->Tree()->DependencyLink(id(off), id(shown), dtFinishToStart), S_OK);
    ASSERT_EQ(host->Tree()->DependencyLink(id(shown), id(inside), dtStartToStart), S_OK);
    ASSERT_EQ(host->Tree()->DependencyLink(id(inside), id(last), dtFinishToFinish), S_OK);
    ASSERT_EQ(host->Tree()->DependencyLink(id(shown), id(last), dtFinishToStart), S_OK);
    off->put_Filtered(VARIANT_TRUE);
    group->put_Filtered(VARIANT_TRUE);
    const std::string text = DocumentText(host->Document());
    EXPECT_EQ(text.find("OIdRef=\"\""), std::string::npos);
    const std::size_t first = text.find("<ap:Relationship ");
    ASSERT_NE(first, std::string::npos);
    EXPECT_EQ(text.find("<ap:Relationship ", first + 1), std::string::npos); // Shown to Last only
    EXPECT_EQ(text.find("<ap:FloatingTopics>"), std::string::npos);
}

TEST_F(MapExportTest, TwoExportsDifferOnlyInTheirIdentifiers)
{
    BuildProject();
    const fs::path first = folder / "first.mmap", second = folder / "second.mmap";
    ASSERT_EQ(ExportMap(host->Document(), first, *working, NewGuidSource()), S_OK);
    ASSERT_EQ(ExportMap(host->Document(), second, *working, NewGuidSource()), S_OK);
    const std::string a = ReadEntry(first, "Document.xml"), b = ReadEntry(second, "Document.xml");
    ASSERT_EQ(a.size(), b.size());
    EXPECT_NE(a, b);
    // Every difference lies inside an identifier: 24 characters ending in "==" after OId=" or OIdRef=".
    const std::size_t blockStart = a.size() - MapStyleBlock().size();
    for (std::size_t at = 0; at < a.size(); ++at) {
        if (a[at] == b[at])
            continue;
        ASSERT_LT(at, blockStart);
        const std::size_t quote = a.rfind('"', at);
        EXPECT_TRUE(a.compare(quote - 4, 5, "OId=\"") == 0 || a.compare(quote - 7, 8, "OIdRef=\"") == 0) << at;
        EXPECT_EQ(a.compare(quote + 23, 3, "==\""), 0);
    }
}

TEST_F(MapExportTest, FileThatCannotBeWrittenIsReportedAndNothingIsWritten)
{
    AddTask(*host, 0, L"Task");
    const fs::path map = folder / "missing folder" / "plan.mmap";
    SetErrorInfo(0, nullptr);
    EXPECT_TRUE(FAILED(Export(host->Document(), map)));
    CComPtr<IErrorInfo> error;
    ASSERT_EQ(GetErrorInfo(0, &error), S_OK);
    CComBSTR description;
    error->GetDescription(&description);
    EXPECT_NE(std::wstring(description.m_str).find(WideFromPath(map)), std::wstring::npos) << description.m_str;
    EXPECT_FALSE(fs::exists(map.parent_path()));
}

} // namespace
} // namespace rux::mapferry::tests
