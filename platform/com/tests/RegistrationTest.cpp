/*
 * Runs the registration tool as a separate process and checks which registry keys it leaves
 * behind. Each test first creates a TemporaryRegistry and passes its folder to the tool, so the
 * tool writes to the same registry that the test then reads. The exit status and the keys are all
 * that the tests look at.
 */
#include "TemporaryRegistry.h"
#include "TestCounter.h"

#include "platform/com/ClassesRootKeys.h"
#include "platform/com/ModuleExports.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>

namespace {

using ClassesRootKeys::ClassKeyPath;
using ClassesRootKeys::ReadText;

// The test expects the registered path in canonical form, with symbolic links resolved. The call
// throws when the library does not exist.
std::wstring TestCounterPath()
{
    return std::filesystem::canonical(BinaryFolder() / TestCounterLibrary).wstring();
}

// Runs the registration tool with the registry in folder; its exit status.
int RunRegistrationTool(const std::filesystem::path& folder, const std::string& arguments)
{
    // The variable set in front of the command applies to the tool alone. The arguments are
    // inserted as they are, so callers add the quotes a path needs, and error messages are
    // discarded.
    std::string command = "RUX_REGISTRY_DIR='" + folder.string() + "' '" + (BinaryFolder() / "ruxregsvr").string() +
                          "' " + arguments + " 2>/dev/null";
    int status = std::system(command.c_str());
    // The value from system is a wait status that must be decoded first. An abnormal end gives -1,
    // which matches no expected status.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

void ExpectText(const std::wstring& keyPath, const wchar_t* name, const std::wstring& expected)
{
    // A null name reads the default value of the key. The ASSERT guards the access to text below,
    // but it leaves only this helper and the calling test goes on.
    std::optional<std::wstring> text = ReadText(keyPath, name);
    ASSERT_TRUE(text.has_value()) << "missing " << std::string(keyPath.begin(), keyPath.end());
    EXPECT_EQ(expected, *text) << std::string(keyPath.begin(), keyPath.end());
}

TEST(Registration, WritesTheKeysThatMakeAClassCreatable)
{
    TemporaryRegistry registry;
    const std::string library = "'" + (BinaryFolder() / TestCounterLibrary).string() + "'";
    ASSERT_EQ(0, RunRegistrationTool(registry.Folder(), library));

    // The links are checked in both directions: from the class to its ProgIDs, and from each
    // ProgID back to the class.
    const std::wstring clsid = GuidToString(CLSID_TestCounter);
    ExpectText(ClassKeyPath(CLSID_TestCounter), nullptr, L"Test counter");
    ExpectText(ClassKeyPath(CLSID_TestCounter, L"InprocServer32"), nullptr, TestCounterPath());
    ExpectText(ClassKeyPath(CLSID_TestCounter, L"InprocServer32"), L"ThreadingModel", L"Apartment");
    ExpectText(ClassKeyPath(CLSID_TestCounter, L"ProgID"), nullptr, TestCounterProgId);
    ExpectText(ClassKeyPath(CLSID_TestCounter, L"VersionIndependentProgID"), nullptr,
               TestCounterVersionIndependentProgId);
    ExpectText(std::wstring(TestCounterProgId) + L"\\CLSID", nullptr, clsid);
    ExpectText(std::wstring(TestCounterVersionIndependentProgId) + L"\\CLSID", nullptr, clsid);
    ExpectText(std::wstring(TestCounterVersionIndependentProgId) + L"\\CurVer", nullptr, TestCounterProgId);
}

TEST(Registration, UnregisteringKeepsProgIdsAnotherClassTookOver)
{
    TemporaryRegistry registry;
    const std::string library = "'" + (BinaryFolder() / TestCounterLibrary).string() + "'";
    ASSERT_EQ(0, RunRegistrationTool(registry.Folder(), library));
    const std::wstring otherClass = L"{369D66CA-03F1-49D4-8A11-0DD42B296DC5}";
    // Points the version-independent ProgID at another class, as a later registration would. The
    // versioned one still names the test class and must therefore disappear on unregistering.
    WriteClassesRootText(std::wstring(TestCounterVersionIndependentProgId) + L"\\CLSID", nullptr, otherClass);

    ASSERT_EQ(0, RunRegistrationTool(registry.Folder(), "-u " + library));
    EXPECT_FALSE(ClassesRootKeyExists(ClassKeyPath(CLSID_TestCounter)));
    EXPECT_FALSE(ClassesRootKeyExists(TestCounterProgId));
    ExpectText(std::wstring(TestCounterVersionIndependentProgId) + L"\\CLSID", nullptr, otherClass);
}

TEST(Registration, ToolFailsClearlyOnBadInput)
{
    TemporaryRegistry registry;
    struct Case {
        const char* name;
        std::string arguments;
        int status;
    };
    // Status 2 stands for a wrong command line, and 1 for a module that was named but could not be
    // registered.
    const Case cases[] = {
        {"no module", "", 2},
        {"unknown option", "-x " + (BinaryFolder() / TestCounterLibrary).string(), 2},
        {"missing file", (registry.Folder() / "libmissing.so").string(), 1},
        {"library without the entry point", (BinaryFolder() / "libruxplatform.so").string(), 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.status, RunRegistrationTool(registry.Folder(), c.arguments)) << c.name;
    // The cases share one registry that began empty, so a CLSID key would mean that a failed run
    // had written something.
    EXPECT_FALSE(ClassesRootKeyExists(L"CLSID"));
}

} // namespace
