/*
 * Exercises class activation from end to end: ProgID lookup in the registry, loading of in-process
 * servers, class objects registered by the running program and the per-thread initialisation
 * count. A test that needs the registry first creates a registry object that lives until the test
 * ends, then writes its keys or relies on entries already there, and only then calls the COM
 * functions. The lookup and failure tests are tables of cases, so a new one takes a row plus the
 * keys it needs.
 */
#include "platform/com/tests/TemporaryRegistry.h"
#include "platform/com/tests/TestCounter.h"
#include "platform/com/tests/TestObjects.h"

#include "platform/com/activation/Activation.h"
#include "platform/com/activation/ClassesRootKeys.h"
#include "platform/com/activation/ModuleExports.h"
#include "platform/com/interfaces/TaskMemory.h"
#include "platform/com/objects/ClassFactory.h"
#include "platform/com/objects/ClassObjectTable.h"

#include <gtest/gtest.h>

#include <dlfcn.h>
#include <sys/wait.h>

#include <cstdlib>
#include <thread>

namespace {

constexpr CLSID CLSID_Direct = MakeGuid("359BB814-ED47-4DAD-AF57-BDE6713FF995");
constexpr CLSID CLSID_Versioned = MakeGuid("1A928DC2-C33C-4ACC-8C40-76B035215AF1");

std::filesystem::path TestCounterPath()
{
    // canonical resolves links and throws when the file does not exist, so an unbuilt test library
    // shows up here and not as a puzzling activation error.
    return std::filesystem::canonical(BinaryFolder() / TestCounterLibrary);
}

// The test library as this process already loaded it, for its other exports.
template <class Function>
Function LoadedExport(const char* name)
{
    // RTLD_NOLOAD gives a handle only if the library is already in the process, so asking for an
    // export cannot load it by accident.
    void* library = dlopen(TestCounterPath().c_str(), RTLD_NOW | RTLD_NOLOAD);
    if (library == nullptr)
        return nullptr;
    auto function = reinterpret_cast<Function>(dlsym(library, name));
    // The dlopen above took a reference of its own, which is given back here. The returned
    // function stays callable only while something else, such as a live object's server, keeps the
    // library loaded.
    dlclose(library);
    return function;
}

TEST(Activation, CreatesTheTestServerByProgIdThroughTheBuildRegistry)
{
    BuildRegistry registry;
    // Taken before anything is created, so that the comparison below can show that a live counter
    // puts no lock on the test program's own module.
    const LONG ownLocks = CurrentModule().LockCount();
    for (const wchar_t* progId : {TestCounterVersionIndependentProgId, TestCounterProgId}) {
        CLSID clsid{};
        ASSERT_EQ(S_OK, CLSIDFromProgID(progId, &clsid)) << "ProgID " << progId;
        EXPECT_EQ(CLSID_TestCounter, clsid);

        CComPtr<ITestCounter> counter;
        ASSERT_EQ(S_OK, counter.CoCreateInstance(progId));
        LONG value = 0;
        // Two increments of a fresh object give 2. An object shared between the two passes of the
        // loop would reach 4 in the second.
        EXPECT_EQ(S_OK, counter->Increment(&value));
        EXPECT_EQ(S_OK, counter->Increment(&value));
        EXPECT_EQ(2, value) << "a new object for each creation";

        // The object holds its own library, not this program.
        auto canUnloadNow = LoadedExport<DllCanUnloadNowFunction>("DllCanUnloadNow");
        ASSERT_NE(nullptr, canUnloadNow);
        EXPECT_EQ(S_FALSE, canUnloadNow());
        EXPECT_EQ(ownLocks, CurrentModule().LockCount());
        // The counter is what keeps the library busy: the same export answers S_FALSE before this
        // release and S_OK after it.
        counter.Release();
        EXPECT_EQ(S_OK, canUnloadNow());
    }

    LPOLESTR progId = nullptr;
    ASSERT_EQ(S_OK, ProgIDFromCLSID(CLSID_TestCounter, &progId));
    EXPECT_STREQ(TestCounterProgId, progId);
    // The string was allocated for the caller, who frees it with the task allocator.
    CoTaskMemFree(progId);
}

TEST(Activation, ProgIdsResolveThroughTheirCurrentVersion)
{
    TemporaryRegistry registry;
    WriteClassesRootText(L"Rux.Direct\\CLSID", nullptr, GuidToString(CLSID_Direct));
    // Rux.Versioned has no CLSID key, so its lookup takes one step more: CurVer leads to
    // Rux.Versioned.2, whose CLSID key holds CLSID_Versioned.
    WriteClassesRootText(L"Rux.Versioned\\CurVer", nullptr, L"Rux.Versioned.2");
    WriteClassesRootText(L"Rux.Versioned.2\\CLSID", nullptr, GuidToString(CLSID_Versioned));
    // A ProgID with a CLSID of its own does not follow CurVer.
    WriteClassesRootText(L"Rux.Both\\CLSID", nullptr, GuidToString(CLSID_Direct));
    WriteClassesRootText(L"Rux.Both\\CurVer", nullptr, L"Rux.Versioned.2");
    // This ProgID names itself as its current version. Following CurVer without a bound would
    // never end; the lookup has to give up with CO_E_CLASSSTRING.
    WriteClassesRootText(L"Rux.Loop\\CurVer", nullptr, L"Rux.Loop");
    WriteClassesRootText(L"Rux.BadClsid\\CLSID", nullptr, L"not a class id");
    WriteClassesRootText(L"Rux.Dangling\\CurVer", nullptr, L"Rux.Gone.1");

    struct Case {
        const wchar_t* progId;
        HRESULT result;
        CLSID clsid;
    };
    // Beyond the keys written above, the rows cover a different letter case, an unknown name, an
    // empty name and a key path passed in place of a ProgID.
    const Case cases[] = {
        {L"Rux.Direct", S_OK, CLSID_Direct},
        {L"rux.direct", S_OK, CLSID_Direct},
        {L"Rux.Versioned", S_OK, CLSID_Versioned},
        {L"Rux.Both", S_OK, CLSID_Direct},
        {L"Rux.Loop", CO_E_CLASSSTRING, GUID_NULL},
        {L"Rux.BadClsid", CO_E_CLASSSTRING, GUID_NULL},
        {L"Rux.Dangling", CO_E_CLASSSTRING, GUID_NULL},
        {L"Rux.Missing", CO_E_CLASSSTRING, GUID_NULL},
        {L"", CO_E_CLASSSTRING, GUID_NULL},
        {L"Rux.Versioned.2\\CLSID", CO_E_CLASSSTRING, GUID_NULL},
    };
    for (const Case& c : cases) {
        CLSID clsid = GUID_NULL;
        EXPECT_EQ(c.result, CLSIDFromProgID(c.progId, &clsid)) << "ProgID " << c.progId;
        // For the failing rows this shows that the output holds GUID_NULL and not a half-parsed
        // id.
        EXPECT_EQ(c.clsid, clsid) << "ProgID " << c.progId;
    }
}

TEST(Activation, ReportsWhyAClassCannotBeCreated)
{
    TemporaryRegistry registry;
    WriteClassesRootText(L"Rux.Nowhere\\CLSID", nullptr, GuidToString(CLSID_Direct));
    // The path is registered but nothing creates the file, so the failure comes from loading and
    // not from the lookup.
    WriteClassesRootText(ClassesRootKeys::ClassKeyPath(CLSID_Direct, L"InprocServer32"), nullptr,
                         (registry.Folder() / "libmissing.so").wstring());
    WriteClassesRootText(L"Rux.NoExport\\CLSID", nullptr, GuidToString(CLSID_Versioned));
    // This library can be loaded but lacks the entry point that hands out class objects, hence
    // CO_E_ERRORINDLL and not CO_E_DLLNOTFOUND.
    WriteClassesRootText(ClassesRootKeys::ClassKeyPath(CLSID_Versioned, L"InprocServer32"), nullptr,
                         (BinaryFolder() / "libruxplatform.so").wstring());
    WriteClassesRootText(L"Rux.Elsewhere\\CLSID", nullptr, GuidToString(CLSID_TestCounter));
    // With a LocalServer32 key and no InprocServer32 key there is no library to load, and the
    // class would have to come from another process.
    WriteClassesRootText(ClassesRootKeys::ClassKeyPath(CLSID_TestCounter, L"LocalServer32"), nullptr, L"/bin/true");
    // A library that does not serve the class it is named for.
    constexpr CLSID CLSID_Foreign = MakeGuid("E885D33D-771D-4F9A-8CBF-BA5B811DCACE");
    WriteClassesRootText(L"Rux.Foreign\\CLSID", nullptr, GuidToString(CLSID_Foreign));
    WriteClassesRootText(ClassesRootKeys::ClassKeyPath(CLSID_Foreign, L"InprocServer32"), nullptr,
                         TestCounterPath().wstring());

    struct Case {
        const wchar_t* progId;
        HRESULT result;
    };
    const Case cases[] = {
        {L"Rux.Unregistered", CO_E_CLASSSTRING},     {L"Rux.Nowhere", CO_E_DLLNOTFOUND},
        {L"Rux.NoExport", CO_E_ERRORINDLL},          {L"Rux.Elsewhere", CO_E_SERVER_EXEC_FAILURE},
        {L"Rux.Foreign", CLASS_E_CLASSNOTAVAILABLE},
    };
    for (const Case& c : cases) {
        CComPtr<IUnknown> object;
        EXPECT_EQ(c.result, object.CoCreateInstance(c.progId)) << "ProgID " << c.progId;
        EXPECT_FALSE(object);
    }

    // Starting with its own address makes the pointer non-null, so the null check below proves
    // that the failing call cleared it.
    void* object = &object;
    // An interface id stands in for a class id that has no key in this registry.
    EXPECT_EQ(REGDB_E_CLASSNOTREG, CoCreateInstance(IID_Unrelated, nullptr, CLSCTX_ALL, IID_IUnknown, &object));
    EXPECT_EQ(nullptr, object);
    LPOLESTR progId = nullptr;
    EXPECT_EQ(REGDB_E_CLASSNOTREG, ProgIDFromCLSID(IID_Unrelated, &progId));
    EXPECT_EQ(nullptr, progId);
}

TEST(Activation, ClassObjectsOfTheRunningProgramAreFoundFirst)
{
    BuildRegistry registry;
    CComPtr<IClassFactory> factory;
    // The factory makes AlphaBeta objects but is registered under the test counter's class id.
    // Getting an IAlpha from that id therefore shows that the program's class object was used and
    // not the library.
    ASSERT_EQ(S_OK, CreateClassObject<ClassFactory<AlphaBeta>>(IID_IClassFactory, reinterpret_cast<void**>(&factory)));
    DWORD cookie = 0;
    ASSERT_EQ(S_OK,
              CoRegisterClassObject(CLSID_TestCounter, factory, CLSCTX_INPROC_SERVER, REGCLS_MULTIPLEUSE, &cookie));

    CComPtr<IAlpha> own;
    EXPECT_EQ(S_OK, own.CoCreateInstance(CLSID_TestCounter));
    EXPECT_TRUE(own);

    EXPECT_EQ(S_OK, CoRevokeClassObject(cookie));
    // A cookie ends its registration once; the second attempt finds nothing to revoke.
    EXPECT_EQ(CO_E_OBJNOTREG, CoRevokeClassObject(cookie));
    // With the registration gone, the same class id leads to the library again.
    CComPtr<ITestCounter> fromLibrary;
    EXPECT_EQ(S_OK, fromLibrary.CoCreateInstance(CLSID_TestCounter));
}

TEST(Activation, InitialisationIsCountedPerThread)
{
    EXPECT_EQ(S_OK, CoInitialize(nullptr));
    // Both initialisers share one count on a thread. S_FALSE means already initialised, yet it
    // still counts and needs its own uninitialise call.
    EXPECT_EQ(S_FALSE, OleInitialize(nullptr));
    HRESULT otherThread = E_FAIL;
    // The new thread starts from a count of zero and so gets S_OK although this thread is
    // initialised. The join comes before otherThread is read, so there is no race on it.
    std::thread([&] {
        otherThread = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
        CoUninitialize();
    }).join();
    EXPECT_EQ(S_OK, otherThread);
    OleUninitialize();
    CoUninitialize();
    // S_OK again proves that the two calls above brought the count back to zero; one left over
    // would give S_FALSE.
    EXPECT_EQ(S_OK, CoInitialize(nullptr));
    CoUninitialize();
}

} // namespace
