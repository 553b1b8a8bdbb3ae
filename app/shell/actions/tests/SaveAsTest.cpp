// Save As through the program's own dialog path: the chosen type decides the
// format and the extension, and a name that names an existing file is asked
// about before the file is replaced.

#include "app/shell/tests/ShellFixture.h"

#include "app/shell/actions/FileActions.h"

#include <QApplication>

#include <fstream>
#include <iterator>

namespace rux::shell::testing {

namespace {

namespace fs = std::filesystem;

std::string Bytes(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

bool IsPackage(const fs::path& file)
{
    return Bytes(file).rfind("PK", 0) == 0;
}

constexpr int kPackageRow = 1; // "Rux2.5 document"; the old package type is never offered
constexpr int kXmlRow = 2;     // "XML document"

class SaveAsTest : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        ASSERT_TRUE(xml.Registered());
        ASSERT_TRUE(Start());
        plan = TempFile("plan.rux3");
        fs::copy_file(fs::path(RUX_SAMPLES_DIR) / "Office move.rux3", plan);
        ASSERT_EQ(Central().OpenFile(plan.wstring()), S_OK);
        QApplication::processEvents();
        original = Bytes(plan);
        dialogs.messages.clear();
    }

    XmlAdapterRegistration xml;
    fs::path plan;
    std::string original;
};

} // namespace

TEST_F(SaveAsTest, TheChosenTypeDecidesTheFormatAndTheExtension)
{
    struct Case {
        const char* typed;
        int row;
        const char* written;
        bool package;
    };
    const Case cases[] = {
        {"plan", kXmlRow, "plan.xml", false},     {"plan.rux3", kXmlRow, "plan.xml", false},
        {"plan.XML", kXmlRow, "plan.xml", false}, {"v1.2 plan", kXmlRow, "v1.2 plan.xml", false},
        {"copy", kPackageRow, "copy.rux3", true}, {"copy.xml", kPackageRow, "copy.rux3", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        dialogs.files = {TempFile(c.typed).wstring()};
        dialogs.fileTypes = {c.row};
        ASSERT_EQ(Central().OnFileSaveAs(), S_OK);
        const fs::path written = TempFile(c.written);
        ASSERT_TRUE(fs::exists(written));
        EXPECT_EQ(IsPackage(written), c.package);
        // Nothing asked: no file of that name existed.
        EXPECT_TRUE(dialogs.messages.empty());
        // The package the document came from is untouched.
        EXPECT_EQ(Bytes(plan), original);
        // The next Save As offers the type the document now has.
        dialogs.files.clear();
        EXPECT_EQ(Central().OnFileSaveAs(), kCancelled);
        EXPECT_EQ(dialogs.proposedTypes.back(), c.row);
        fs::remove(written);
    }
}

TEST_F(SaveAsTest, ANameOfAnExistingFileIsAskedAboutAndKeptOnNo)
{
    // The bare name becomes "plan.rux3", the document's own file.
    dialogs.files = {TempFile("plan").wstring()};
    dialogs.fileTypes = {kPackageRow};
    dialogs.answers = {IDNO};
    // On No the dialog comes back with the name; the user then cancels.
    EXPECT_EQ(Central().OnFileSaveAs(), kCancelled);
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0], L"This file already exists. Do you want to replace it?\n\n" + plan.wstring());
    EXPECT_EQ(dialogs.proposedNames.back(), plan.wstring());
    EXPECT_EQ(Bytes(plan), original);

    // Yes replaces it.
    CComPtr<ITaskTree> tree;
    ASSERT_EQ(Central().get_TaskTree(&tree), S_OK);
    CComPtr<ITask> added;
    ASSERT_EQ(tree->AddTask(0, -1, CComBSTR(L"Added before the save"), &added), S_OK);
    dialogs.messages.clear();
    dialogs.files = {TempFile("plan").wstring()};
    dialogs.fileTypes = {kPackageRow};
    dialogs.answers = {IDYES};
    EXPECT_EQ(Central().OnFileSaveAs(), S_OK);
    EXPECT_EQ(dialogs.messages.size(), 1u);
    EXPECT_NE(Bytes(plan), original);
    EXPECT_TRUE(IsPackage(plan));
}

} // namespace rux::shell::testing
