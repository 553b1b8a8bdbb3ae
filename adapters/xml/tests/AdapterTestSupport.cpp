/*
 * Gives each test its own chart control host and temporary folder, and the helpers that fill the
 * model, read and write raw files and fetch the thread's error text. Modules are registered before
 * the first host is created, and SetUp must have finished before a helper that goes through the
 * host or the folder is called. The helpers check the model's answers themselves or hand back a
 * value that shows the failure, so a test can stay short.
 */
#include "adapters/xml/tests/AdapterTestSupport.h"

#include "common/files/WidePath.h"
#include "platform/dispatch/ErrorInfo.h"

#include <cstdlib>
#include <fstream>
#include <iterator>

#include <unistd.h>

using rux::common::WideFromPath;

namespace rux::xmladapter {

void AdapterTest::SetUpTestSuite()
{
    // The static runs the registration once per process; each later suite built on this fixture
    // only checks the stored result again.
    static const HRESULT registered = ControlDocumentHost::RegisterModules(std::getenv("RUX_BINARY_DIR"));
    ASSERT_EQ(registered, S_OK);
}

void AdapterTest::SetUp()
{
    // mkdtemp overwrites the six X characters in place, so the text must be writable and holds the
    // real folder name afterwards.
    std::string pattern = (std::filesystem::temp_directory_path() / "rux-adapter-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    folder = pattern;
    host = std::make_unique<ControlDocumentHost>();
    ASSERT_EQ(host->Create(), S_OK);
}

void AdapterTest::TearDown()
{
    // The host goes before the folder that holds its documents. A test may have reset it already,
    // which does no harm, and the error code overload keeps a failed removal from throwing.
    host.reset();
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
}

std::wstring AdapterTest::PathText(const std::string& name) const
{
    return WideFromPath(folder / name);
}

CComPtr<ITask> AdapterTest::AddTask(LONG parent, const wchar_t* name)
{
    CComPtr<ITask> task;
    // EXPECT is used because ASSERT returns without a value and so cannot stand in a function that
    // returns one.
    EXPECT_EQ(host->Tree()->AddTask(parent, -1, CComBSTR(name), &task), S_OK);
    return task;
}

CComPtr<IResource> AdapterTest::AddResource(const wchar_t* name)
{
    CComPtr<IResource> resource;
    EXPECT_EQ(host->Resources()->Add(CComBSTR(name), &resource), S_OK);
    return resource;
}

void AdapterTest::Attach(ITask* task, const std::string& sourceName, const std::string& content,
                         const wchar_t* displayName)
{
    // The source name may hold a subfolder, as in "one/a.txt" and "two/a.txt", so two sources can
    // share a file name.
    const std::filesystem::path source = folder / "sources" / sourceName;
    std::filesystem::create_directories(source.parent_path());
    WriteBytes(source, content);
    CComPtr<IAttachments> attachments;
    CComPtr<IAttachment> attachment;
    ASSERT_EQ(task->get_Attachments(&attachments), S_OK);
    ASSERT_EQ(attachments->Add(CComBSTR(WideFromPath(source)), CComBSTR(displayName), &attachment), S_OK);
}

std::wstring TakeErrorText()
{
    CComPtr<IErrorInfo> error;
    // GetErrorInfo removes the object from the thread, so a second call in a row gives an empty
    // text.
    if (GetErrorInfo(0, &error) != S_OK || !error)
        return {};
    CComBSTR description;
    error->GetDescription(&description);
    return description.m_str == nullptr ? std::wstring() : std::wstring(description.m_str);
}

std::vector<std::uint8_t> ReadBytes(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    // A file that cannot be opened reads as an empty vector, not as an error.
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteBytes(const std::filesystem::path& file, const std::string& bytes)
{
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), std::streamsize(bytes.size()));
}

std::string Utf16Document(const std::wstring& text)
{
    std::string bytes = "\xFF\xFE";
    for (wchar_t c : text) {
        // The low byte goes first: U+20AC becomes AC 20. Bits above the lower sixteen are dropped,
        // so the text must stay within the basic plane.
        bytes.push_back(char(c & 0xFF));
        bytes.push_back(char((c >> 8) & 0xFF));
    }
    return bytes;
}

LONG RootCount(ControlDocumentHost& host)
{
    CComPtr<ITasks> roots;
    host.Tree()->get_RootTasks(&roots);
    LONG count = -1;
    roots->get_Count(&count);
    return count;
}

} // namespace rux::xmladapter
