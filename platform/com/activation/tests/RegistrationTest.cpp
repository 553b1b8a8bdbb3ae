/*
 * Checks which keys registering a server writes and which ones unregistering removes. Three tests
 * run the ruxregsvr tool as a separate process and read the result back here, so the temporary
 * registry folder, passed in an environment variable, is the state both sides share. The local
 * server test works inside the test program instead: it writes the keys, registers the class
 * objects, revokes them and finally removes the keys.
 */
#include "platform/com/tests/TemporaryRegistry.h"
#include "platform/com/tests/TestCounter.h"

#include "platform/com/tests/TestObjects.h"

#include "platform/com/activation/ClassesRootKeys.h"
#include "platform/com/activation/ModuleExports.h"
#include "platform/com/objects/ClassFactory.h"
#include "platform/com/objects/ClassObjectTable.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>

namespace {

using ClassesRootKeys::ClassKeyPath;
using ClassesRootKeys::ReadText;

std::wstring TestCounterPath()
{
    // Expected registry text is compared character by character, so links and relative parts in
    // the build folder's path have to be resolved first.
    return std::filesystem::canonical(BinaryFolder() / TestCounterLibrary).wstring();
}

// Runs the registration tool with the registry in folder; its exit status.
int RunRegistrationTool(const std::filesystem::path& folder, const std::string& arguments)
{
    // The variable is set for this one command and leaves the test process unchanged. Folder and
    // tool are quoted here, but arguments go to the shell as given, so a caller quotes its own
    // paths. Error output is dropped because some tests provoke failures.
    std::string command = "RUX_REGISTRY_DIR='" + folder.string() + "' '" + (BinaryFolder() / "ruxregsvr").string() +
                          "' " + arguments + " 2>/dev/null";
    int status = std::system(command.c_str());
    // std::system returns a wait status, not the exit code, so it has to be decoded. The -1 for a
    // command that did not exit normally matches no status a test expects.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

void ExpectText(const std::wstring& keyPath, const wchar_t* name, const std::wstring& expected)
{
    std::optional<std::wstring> text = ReadText(keyPath, name);
    // The assertion leaves only this helper, which keeps the empty optional from being read; the
    // calling test goes on with its next check.
    ASSERT_TRUE(text.has_value()) << "missing " << std::string(keyPath.begin(), keyPath.end());
    EXPECT_EQ(expected, *text) << std::string(keyPath.begin(), keyPath.end());
}

TEST(Registration, WritesTheKeysThatMakeAClassCreatable)
{
    TemporaryRegistry registry;
    const std::string library = "'" + (BinaryFolder() / TestCounterLibrary).string() + "'";
    ASSERT_EQ(0, RunRegistrationTool(registry.Folder(), library));

    const std::wstring clsid = GuidToString(CLSID_TestCounter);
    ExpectText(ClassKeyPath(CLSID_TestCounter), nullptr, L"Test counter");
    ExpectText(ClassKeyPath(CLSID_TestCounter, L"InprocServer32"), nullptr, TestCounterPath());
    ExpectText(ClassKeyPath(CLSID_TestCounter, L"InprocServer32"), L"ThreadingModel", L"Apartment");
    // The links run both ways: the class key names both ProgIDs, and the CLSID key of each ProgID
    // names the class.
    ExpectText(ClassKeyPath(CLSID_TestCounter, L"ProgID"), nullptr, TestCounterProgId);
    ExpectText(ClassKeyPath(CLSID_TestCounter, L"VersionIndependentProgID"), nullptr,
               TestCounterVersionIndependentProgId);
    ExpectText(std::wstring(TestCounterProgId) + L"\\CLSID", nullptr, clsid);
    // The version-independent ProgID has a CLSID of its own besides CurVer, so it can be resolved
    // without the step to the versioned name.
    ExpectText(std::wstring(TestCounterVersionIndependentProgId) + L"\\CLSID", nullptr, clsid);
    ExpectText(std::wstring(TestCounterVersionIndependentProgId) + L"\\CurVer", nullptr, TestCounterProgId);
}

TEST(Registration, UnregisteringKeepsProgIdsAnotherClassTookOver)
{
    TemporaryRegistry registry;
    const std::string library = "'" + (BinaryFolder() / TestCounterLibrary).string() + "'";
    ASSERT_EQ(0, RunRegistrationTool(registry.Folder(), library));
    const std::wstring otherClass = L"{369D66CA-03F1-49D4-8A11-0DD42B296DC5}";
    // Another class now owns the version-independent ProgID. Unregistering has to leave that key
    // alone and still remove the class key and the versioned ProgID, which belong to the test
    // counter.
    WriteClassesRootText(std::wstring(TestCounterVersionIndependentProgId) + L"\\CLSID", nullptr, otherClass);

    ASSERT_EQ(0, RunRegistrationTool(registry.Folder(), "-u " + library));
    EXPECT_FALSE(ClassesRootKeyExists(ClassKeyPath(CLSID_TestCounter)));
    EXPECT_FALSE(ClassesRootKeyExists(TestCounterProgId));
    ExpectText(std::wstring(TestCounterVersionIndependentProgId) + L"\\CLSID", nullptr, otherClass);
}

TEST(Registration, TheProgramRegistersItselfAsLocalServer)
{
    TemporaryRegistry registry;
    constexpr CLSID CLSID_Program = MakeGuid("5EF9C965-2CEB-4079-A6FA-767F41517BB4");
    // An entry pairs the texts that go into the registry with the function that creates the class
    // object, so one table serves both kinds of registration.
    ClassObjectTable table{
        {{CLSID_Program, L"Program", L"RuxTest.Program.1", L"RuxTest.Program"},
         &CreateClassObject<ClassFactory<AlphaBeta>>},
    };
    ASSERT_EQ(S_OK, table.RegisterLocalServer(ProgramPath()));
    // /proc/self/exe is a link to the running executable; its resolved target is the expected
    // server path.
    ExpectText(ClassKeyPath(CLSID_Program, L"LocalServer32"), nullptr,
               std::filesystem::canonical("/proc/self/exe").wstring());
    EXPECT_FALSE(ClassesRootKeyExists(ClassKeyPath(CLSID_Program, L"InprocServer32")));
    ExpectText(L"RuxTest.Program\\CurVer", nullptr, L"RuxTest.Program.1");

    // Only the running program serves its class; a client in another process cannot start it from here.
    CComPtr<IAlpha> object;
    EXPECT_EQ(CO_E_SERVER_EXEC_FAILURE, object.CoCreateInstance(L"RuxTest.Program"));
    // The keys stay the same; what changes is that the process now offers the class object, so the
    // creation that failed above succeeds.
    ASSERT_EQ(S_OK, table.RegisterClassObjects(CLSCTX_LOCAL_SERVER, REGCLS_SINGLEUSE));
    EXPECT_EQ(S_OK, object.CoCreateInstance(L"RuxTest.Program"));
    // Class objects belong to the process and keys to the registry, so each is undone by its own
    // call.
    EXPECT_EQ(S_OK, table.RevokeClassObjects());

    ASSERT_EQ(S_OK, table.UnregisterServer());
    EXPECT_FALSE(ClassesRootKeyExists(ClassKeyPath(CLSID_Program)));
    EXPECT_FALSE(ClassesRootKeyExists(L"RuxTest.Program"));
    EXPECT_FALSE(ClassesRootKeyExists(L"RuxTest.Program.1"));
}

TEST(Registration, ToolFailsClearlyOnBadInput)
{
    TemporaryRegistry registry;
    struct Case {
        const char* name;
        std::string arguments;
        int status;
    };
    // Status 2 stands for a command line the tool cannot use, status 1 for a module it could not
    // register.
    const Case cases[] = {
        {"no module", "", 2},
        {"unknown option", "-x " + (BinaryFolder() / TestCounterLibrary).string(), 2},
        {"missing file", (registry.Folder() / "libmissing.so").string(), 1},
        {"library without the entry point", (BinaryFolder() / "libruxplatform.so").string(), 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.status, RunRegistrationTool(registry.Folder(), c.arguments)) << c.name;
    // The registry started empty, so a missing CLSID root shows that no failed run left part of a
    // registration behind.
    EXPECT_FALSE(ClassesRootKeyExists(L"CLSID"));
}

} // namespace
