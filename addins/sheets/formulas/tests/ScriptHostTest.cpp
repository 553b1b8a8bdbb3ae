// Creating the evaluator object by class id: set up when registered, and the
// user told when it is not.

#include "addins/sheets/formulas/ScriptHost.h"

#include "platform/oleaut/text/ComBstr.h"
#include "platform/win/services/DialogServices.h"
#include "platform/win/tests/BuiltModule.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

namespace rux::formulas {
namespace {

// Keeps each message box request and answers OK at once, so a test can check the box without
// waiting for a user.
class RecordingDialogs : public win::IDialogProvider {
public:
    int ShowMessageBox(const win::MessageBoxRequest& request) override
    {
        shown.push_back(request);
        return IDOK;
    }
    win::FileDialogAnswer ShowFileDialog(const win::FileDialogRequest&) override { return {}; }
    std::vector<win::MessageBoxRequest> shown;
};

// Returns the module handle for looking up its exports. It uses EXPECT because the fatal ASSERT
// forms work only in functions returning void.
void* RegisterEvaluator()
{
    void* module = nullptr;
    EXPECT_EQ(win::testing::RegisterBuiltModule("libruxscript.so", &module), S_OK);
    return module;
}

TEST(ScriptHostTest, CreatesAndSetsUpTheRegisteredEvaluator)
{
    RegisterEvaluator();
    RecordingDialogs dialogs;
    // Declared after dialogs and so destroyed before it; the provider never outlives the recorder
    // it refers to.
    win::ScopedDialogProvider provider(dialogs);
    CComPtr<IScriptControl> host;
    ASSERT_EQ(CreateScriptHost(nullptr, &host), S_OK);
    ASSERT_NE(host, nullptr);
    CComBSTR language;
    // Timeout and safe start at values other than the expected ones, so a getter that writes
    // nothing fails the test.
    LONG timeout = 0;
    VARIANT_BOOL safe = VARIANT_TRUE;
    host->get_Language(&language);
    host->get_Timeout(&timeout);
    host->get_UseSafeSubset(&safe);
    EXPECT_EQ(language, L"VBScript");
    EXPECT_EQ(timeout, 100000);
    EXPECT_EQ(safe, VARIANT_FALSE);
    EXPECT_TRUE(dialogs.shown.empty());
}

TEST(ScriptHostTest, TellsTheUserWhenTheEvaluatorIsNotRegistered)
{
    // Registers first, so that the outcome doesn't depend on which test ran before, and to get the
    // handle for the lookup below.
    void* module = RegisterEvaluator();
    ASSERT_NE(module, nullptr);
    using Unregister = HRESULT (*)();
    const auto unregister = reinterpret_cast<Unregister>(dlsym(module, "DllUnregisterServer"));
    ASSERT_NE(unregister, nullptr);
    ASSERT_EQ(unregister(), S_OK);

    RecordingDialogs dialogs;
    win::ScopedDialogProvider provider(dialogs);
    CComPtr<IScriptControl> host;
    EXPECT_EQ(CreateScriptHost(nullptr, &host), E_FAIL);
    EXPECT_EQ(host, nullptr);
    // Fatal, because the lines below read the first element.
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].text, L"MSScript control isn't registered");
    EXPECT_EQ(dialogs.shown[0].caption, L"RuxGantt Pro");
    EXPECT_EQ(dialogs.shown[0].type, MB_ICONERROR | MB_OK);
}

} // namespace
} // namespace rux::formulas
