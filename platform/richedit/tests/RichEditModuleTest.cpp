// The module as the note pane and the print preview meet it: the control made
// by class id in a hosted widget, and the module's file, numbering and colour
// functions on it.

#include "platform/richedit/RichEditIdentity.h"
#include "platform/richedit/RichTextModule.h"
#include "platform/richedit/tests/RichEditCalls.h"

#include "platform/com/activation/ComPtr.h"
#include "platform/host/HostedControlWidget.h"
#include "platform/win/tests/BuiltModule.h"

#include <QWidget>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>

namespace rux::richedit {
namespace {

using testing::Calls;

// Each test has a new control hosted in a widget, and a folder for its files. The raw pointers
// hosted and control are not owned here; the parent widget owns the hosted one.
class RichEditModuleTest : public ::testing::Test {
protected:
    // Runs once, before the first SetUp, because the control can be made by class id only after
    // its module is registered.
    static void SetUpTestSuite() { ASSERT_EQ(win::testing::RegisterBuiltModule("libruxrichedit.so"), S_OK); }

    void SetUp() override
    {
        folder = std::filesystem::temp_directory_path() / ("rux-richedit-module-" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder);
        parent = std::make_unique<QWidget>();
        hosted = host::MakeHostedControlWidget(RichEditClassIdText, {}, parent.get());
        ASSERT_NE(hosted, nullptr);
        control = host::HostedControlOfWidget(hosted);
        ASSERT_NE(control, nullptr);
        // The interface asked for is IRichEdit; as it derives from IDispatch, the pointer can be
        // kept as one.
        ASSERT_EQ(control->QueryInterface(IRichEdit::iid, reinterpret_cast<void**>(&dispatch)), S_OK);
    }
    void TearDown() override
    {
        // The reference is given up before the parent deletes the hosted widget, so that the test
        // does not keep the control alive beyond its host.
        dispatch.Release();
        parent.reset();
        std::filesystem::remove_all(folder);
    }

    static std::string ReadAll(const std::filesystem::path& path)
    {
        std::ifstream file(path, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    }

    std::filesystem::path folder;
    std::unique_ptr<QWidget> parent;
    QWidget* hosted = nullptr;
    IUnknown* control = nullptr;
    CComPtr<IDispatch> dispatch;
};

TEST_F(RichEditModuleTest, HostedByClassIdWithAWindowOfItsOwn)
{
    EXPECT_NE(host::HostedControlWindowOfWidget(hosted), nullptr);
    Calls calls(dispatch);
    calls.PutText(L"{\\rtf1 hosted}");
    EXPECT_EQ(calls.Long(RichEditMember::HasText, {CComVariant(0)}), 1);
}

TEST_F(RichEditModuleTest, SavedAndOpenedFilesKeepTheNote)
{
    Calls calls(dispatch);
    const std::wstring note = L"{\\rtf1\\ansi {\\b kept} as it came\\par}";
    calls.PutText(note);
    const auto saved = folder / "note.rtf";
    ASSERT_TRUE(SaveRtfFile(control, saved.wstring()));
    // The note was not edited, so the file must hold it byte for byte. Copying wide characters
    // into a narrow string works because the note is plain ASCII.
    EXPECT_EQ(ReadAll(saved), std::string(note.begin(), note.end()));

    // A file of another editor opens into the control, and the note becomes that file.
    const auto foreign = folder / "foreign.rtf";
    // The stream is a temporary that closes at the end of this statement, so the file is complete
    // before it is opened below.
    std::ofstream(foreign, std::ios::binary) << "{\\rtf1{\\fonttbl{\\f0 Arial;}}\\f0 from {\\i elsewhere}}";
    ASSERT_TRUE(OpenRtfFile(control, foreign.wstring()));
    EXPECT_EQ(calls.GetText(), L"{\\rtf1{\\fonttbl{\\f0 Arial;}}\\f0 from {\\i elsewhere}}");
    EXPECT_FALSE(OpenRtfFile(control, (folder / "missing.rtf").wstring()));
    // The folders in this path do not exist, so the file cannot be created and the save must
    // report it.
    EXPECT_FALSE(SaveRtfFile(control, (folder / "no" / "such" / "folder.rtf").wstring()));
    EXPECT_TRUE(ModuleCommandEnabled(control, RichEditCommand::SaveFile));
}

TEST_F(RichEditModuleTest, NumberingAndColoursThroughTheModule)
{
    Calls calls(dispatch);
    calls.PutText(L"{\\rtf1{\\colortbl;\\red0\\green128\\blue0;\\red200\\green10\\blue20;}{\\cf1\\highlight2 green}}");
    COLORREF text = 0, back = 0;
    ASSERT_TRUE(ColorsAt(control, 0, &text, &back));
    EXPECT_EQ(text, COLORREF(0x008000));
    // Red 200 is C8, green 10 is 0A and blue 20 is 14; with red in the low byte this gives
    // 0x140AC8.
    EXPECT_EQ(back, COLORREF(0x140AC8));
    EXPECT_FALSE(ModuleCommandChecked(control, RichEditCommand::Numbering));
    ASSERT_TRUE(RunModuleCommand(control, RichEditCommand::Numbering));
    EXPECT_TRUE(ModuleCommandChecked(control, RichEditCommand::Numbering));
    // The numbering must also be written: \ls1 ties the paragraph to the first list of the RTF.
    EXPECT_NE(calls.GetText().find(L"\\ls1"), std::wstring::npos);
    // Anything that is not a rich-text control is refused.
    EXPECT_FALSE(ColorsAt(nullptr, 0, &text, &back));
}

} // namespace
} // namespace rux::richedit
