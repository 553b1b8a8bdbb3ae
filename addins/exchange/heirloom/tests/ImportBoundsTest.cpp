// A version-1 file is read within the bounds every document keeps, and a
// large one under the host's progress, which the user may stop: what was read
// until then stays, as one undo step, and nothing is reported as an error.

#include "addins/exchange/heirloom/VersionOneImport.h"

#include "adapters/xml/testhost/ControlDocumentHost.h"
#include "common/files/DocumentBounds.h"
#include "common/files/LoadProgress.h"
#include "platform/dispatch/ErrorInfo.h"
#include "platform/oleaut/text/ComBstr.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <unistd.h>

namespace rux::heirloom {

namespace {

using rux::xmladapter::ControlDocumentHost;

// GetErrorInfo hands over the thread's error object and clears it, so a second call gives an empty
// text. Call this once per import and keep the result.
std::wstring TakeErrorText()
{
    CComPtr<IErrorInfo> error;
    CComBSTR description;
    if (GetErrorInfo(0, &error) != S_OK || !error || FAILED(error->GetDescription(&description)) || !description)
        return {};
    return std::wstring(description.m_str, description.Length());
}

// Each test gets its own temporary folder and its own document host, while the modules are
// registered once for the process.
class ImportBoundsTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // The static local makes a repeated run of the suite reuse the first registration's
        // result.
        static const HRESULT registered = ControlDocumentHost::RegisterModules(std::getenv("RUX_BINARY_DIR"));
        ASSERT_EQ(registered, S_OK);
    }
    void SetUp() override
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "rux-heirloom-XXXXXX").string();
        // mkdtemp replaces the X characters in place, so folder_ can be taken from pattern only
        // after this call.
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        folder_ = pattern;
        ASSERT_EQ(host_.Create(), S_OK);
    }
    void TearDown() override
    {
        // The overload with an error code does not throw for a file system error, so a failed
        // clean-up does not fail the test.
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }
    std::filesystem::path Write(const std::string& name, const std::string& content)
    {
        const std::filesystem::path file = folder_ / name;
        // The temporary stream is closed at the end of this statement, so the content is on disk
        // before the path is returned.
        std::ofstream(file, std::ios::binary) << content;
        return file;
    }
    HRESULT Import(const std::filesystem::path& file)
    {
        // Drops an error left by an earlier call, so that what TakeErrorText finds comes from this
        // import.
        SetErrorInfo(0, nullptr);
        return ImportVersionOneFile(host_.Document(), file, CComBSTR(L"Import"));
    }
    LONG TaskCount()
    {
        CComPtr<IEnumTasks> tasks;
        // Stays -1 if the count cannot be read, which no expected value matches.
        LONG count = -1;
        host_.Tree()->EnumTasks(&tasks);
        tasks->get_Count(&count);
        return count;
    }

    std::filesystem::path folder_;
    ControlDocumentHost host_;
};

// Root tasks only, with IDs from 1 to tasks, so the number of tasks read equals the number of
// progress steps.
std::string Flat(long tasks)
{
    std::string content = "<project><tasks>\n";
    for (long id = 1; id <= tasks; ++id)
        content += "<task id=\"" + std::to_string(id) + "\" name=\"Task " + std::to_string(id) + "\"/>\n";
    return content + "</tasks></project>\n";
}

} // namespace

TEST_F(ImportBoundsTest, TextsAndFilesPastTheDocumentsBoundsAreRefused)
{
    // One character past the bound, the shortest text that must be refused; atBound below is the
    // longest that must pass.
    const std::string longText(rux::common::kMaxTextLength + 1, 'n');
    const std::string atBound(rux::common::kMaxTextLength, 'n');
    const struct {
        const char* what;
        std::string content;
        bool refused;
        LONG added; // tasks read before the refusal, or in all
    } rows[] = {
        {"name", "<project><tasks><task id=\"1\" name=\"" + longText + "\"/></tasks></project>", true, 0},
        {"skipped element's attribute",
         "<project><tasks><task id=\"1\"><other value=\"" + longText + "\"/></task></tasks></project>", true, 1},
        {"notes", "<project><tasks><task id=\"1\"><notes>" + longText + "</notes></task></tasks></project>", true, 1},
        {"description", "<project><description>" + longText + "</description></project>", true, 0},
        {"name and notes at the bound",
         "<project><tasks><task id=\"1\" name=\"" + atBound + "\"><notes>" + atBound +
             "</notes></task></tasks></project>",
         false, 1},
    };
    int index = 0;
    for (const auto& row : rows) {
        // Imports add to the open document, so it is emptied for each row to make TaskCount the
        // row's own number.
        host_.Tree()->DeleteAllTasks();
        const HRESULT hr = Import(Write("bound" + std::to_string(index++) + ".ruxg", row.content));
        const std::wstring error = TakeErrorText();
        EXPECT_EQ(TaskCount(), row.added) << row.what;
        if (!row.refused) {
            EXPECT_EQ(hr, S_OK) << row.what;
            continue;
        }
        EXPECT_EQ(hr, E_FAIL) << row.what;
        // Searching backwards from position 0 can match only at the start, so this checks the
        // beginning of the message and leaves the place that follows open. The number is written
        // out, so a change of kMaxTextLength needs a change here.
        EXPECT_EQ(error.rfind(L"Failed to load document.\nA text in the document is longer than 1048576 characters", 0),
                  0u)
            << row.what << ": " << std::string(error.begin(), error.end());
    }

    // A file larger than a document may be is refused before a byte is read.
    const std::filesystem::path large = Write("large.ruxg", "<project/>");
    // The import refuses sizes above the bound, so one byte more is the smallest refused file. The
    // bytes added by the resize are never parsed.
    std::filesystem::resize_file(large, rux::common::kMaxDocumentBytes + 1);
    host_.Tree()->DeleteAllTasks();
    EXPECT_EQ(Import(large), E_FAIL);
    EXPECT_EQ(TakeErrorText(), L"Failed to load document.\nThe document is larger than 2048 MB, the most a document "
                               L"may hold.\n");
}

TEST_F(ImportBoundsTest, ALargeFileIsReadUnderTheProgressWhichMayStopIt)
{
    const long tasks = rux::common::LoadProgress::kShownFrom + 500;
    const std::filesystem::path file = Write("large.ruxg", Flat(tasks));
    ASSERT_EQ(Import(file), S_OK);
    EXPECT_EQ(TaskCount(), tasks);
    EXPECT_EQ(host_.OpenProgress().shown, 1);
    EXPECT_EQ(host_.OpenProgress().hidden, 1);
    EXPECT_EQ(host_.OpenProgress().steps, tasks);

    // Stopped at the 100th task: the 99 read before it stay, and no error is told.
    host_.Tree()->DeleteAllTasks();
    // Progress is asked before a task is added, so cancelling at step 100 leaves 99 tasks.
    host_.CancelOpenAtStep(100);
    EXPECT_EQ(Import(file), E_ABORT);
    EXPECT_EQ(TakeErrorText(), L"");
    EXPECT_EQ(TaskCount(), 99);
    // The counters run on across imports: the first import made them 1, this one makes them 2. The
    // window must be hidden after a stop as well.
    EXPECT_EQ(host_.OpenProgress().shown, 2);
    EXPECT_EQ(host_.OpenProgress().hidden, 2);

    // A small file shows none.
    host_.CancelOpenAtStep(-1);
    // Cancelling is switched off first, so the import can succeed; the count staying at 2 shows
    // that no window opened for ten tasks.
    ASSERT_EQ(Import(Write("small.ruxg", Flat(10))), S_OK);
    EXPECT_EQ(host_.OpenProgress().shown, 2);
}

} // namespace rux::heirloom
