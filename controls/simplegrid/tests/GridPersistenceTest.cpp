// The grid's stored properties, byte for byte, and the module that registers
// and serves the control.

#include "controls/simplegrid/tests/GridTestSupport.h"

#include "controls/simplegrid/SimpleGridRegistration.h"
#include "platform/com/activation/Activation.h"
#include "platform/com/activation/ClassesRootKeys.h"
#include "platform/com/activation/ModuleExports.h"
#include "platform/win/tests/BuiltModule.h"

#include <dlfcn.h>

namespace rux::simplegrid::testing {
namespace {

using Bytes = std::vector<std::uint8_t>;

// The stream the task properties pages keep for their grids: version 0x710,
// extent 11086 x 5027, Border VT_BOOL -1, ColCount VT_I4 3, Editable VT_BOOL -1.
const Bytes DialogStream = {
    0x10, 0x07, 0x00, 0x00, 0x4E, 0x2B, 0x00, 0x00, 0xA3, 0x13, 0x00, 0x00, 0x0B,
    0x00, 0xFF, 0xFF, 0x03, 0x00, 0x03, 0x00, 0x00, 0x00, 0x0B, 0x00, 0xFF, 0xFF,
};

Bytes Saved(RuxSimpleGridControl& grid)
{
    CComPtr<IStream> stream = CreateMemoryStream();
    // TRUE asks the grid to clear its dirty flag, so a call to this helper also marks the grid as
    // saved. EXPECT is used because ASSERT cannot return from a function with a result.
    EXPECT_EQ(grid.Save(stream, TRUE), S_OK);
    return MemoryStreamBytes(stream);
}

HRESULT LoadBytes(RuxSimpleGridControl& grid, Bytes bytes)
{
    // The stream takes over the by-value copy of the bytes, so callers keep theirs. The result is
    // returned unchecked because many callers expect a refusal.
    CComPtr<IStream> stream = CreateMemoryStream(std::move(bytes));
    return grid.Load(stream);
}

TEST_F(GridTest, NewControlSavesTheDefaultStream)
{
    // The same layout as DialogStream, with the default extent of 5080 both ways, a border, no
    // columns and Editable off.
    EXPECT_EQ(Saved(*grid), (Bytes{0x10, 0x07, 0x00, 0x00, 0xD8, 0x13, 0x00, 0x00, 0xD8, 0x13, 0x00, 0x00, 0x0B,
                                   0x00, 0xFF, 0xFF, 0x03, 0x00, 0x00, 0x00, 0x00, 0x00, 0x0B, 0x00, 0x00, 0x00}));
}

TEST_F(GridTest, DialogStreamLoadsAndSavesBackUnchanged)
{
    ASSERT_EQ(LoadBytes(*grid, DialogStream), S_OK);
    LONG count = 0;
    grid->get_ColCount(&count);
    EXPECT_EQ(count, 3);
    VARIANT_BOOL flag = 0;
    grid->get_Editable(&flag);
    EXPECT_EQ(flag, VARIANT_TRUE);
    grid->get_Border(&flag);
    EXPECT_EQ(flag, VARIANT_TRUE);
    EXPECT_EQ(grid->Extent().cx, 11086);
    EXPECT_EQ(grid->Extent().cy, 5027);
    // Column widths are not part of the stream, so a loaded column has the default width of 40.
    LONG width = 0;
    grid->get_ColWidths(2, &width);
    EXPECT_EQ(width, 40);
    // Loading sets properties but must not count as a change by the user of the control.
    EXPECT_EQ(grid->IsDirty(), S_FALSE);
    EXPECT_EQ(Saved(*grid), DialogStream);
    // The save just before cleared the dirty flag, so it is this change from true to false that
    // sets it again.
    grid->put_Editable(VARIANT_FALSE);
    EXPECT_EQ(grid->IsDirty(), S_OK);
}

TEST_F(GridTest, DamagedStreamsAreRefused)
{
    // Overwrites bytes of a good stream in place and keeps its length, so a case differs from
    // DialogStream just at the named offset. The replacement must fit inside the stream.
    auto with = [](std::size_t offset, std::initializer_list<std::uint8_t> replaced) {
        Bytes bytes = DialogStream;
        std::copy(replaced.begin(), replaced.end(), bytes.begin() + std::ptrdiff_t(offset));
        return bytes;
    };
    struct Case {
        const char* name;
        Bytes bytes;
        HRESULT expected;
    };
    // The offsets follow from the layout: version at 0, extent at 4 and 8, then Border's type at
    // 12, ColCount's type at 16 and its value at 18, and Editable's type at 22. A cut at 20 thus
    // leaves half of the column count. The largest LONG gives E_FAIL here, although put_ColCount
    // answers E_OUTOFMEMORY for it.
    const Case cases[] = {
        {"a newer version", with(0, {0x11, 0x07}), E_FAIL},
        {"empty", {}, E_FAIL},
        {"cut inside the version", Bytes(DialogStream.begin(), DialogStream.begin() + 3), E_FAIL},
        {"cut inside the extent", Bytes(DialogStream.begin(), DialogStream.begin() + 10), E_FAIL},
        {"cut inside a variant type", Bytes(DialogStream.begin(), DialogStream.begin() + 13), E_FAIL},
        {"cut inside a value", Bytes(DialogStream.begin(), DialogStream.begin() + 20), E_FAIL},
        {"an object in place of Border", with(12, {0x09, 0x00}), E_FAIL},
        {"an unknown object", with(12, {0x0D, 0x00}), E_FAIL},
        {"a string", with(12, {0x08, 0x00}), E_FAIL},
        {"a negative column count", with(18, {0xFF, 0xFF, 0xFF, 0xFF}), E_FAIL},
        {"an impossible column count", with(18, {0xFF, 0xFF, 0xFF, 0x7F}), E_FAIL},
    };
    for (const Case& row : cases) {
        // Each case gets its own grid, so properties taken from one damaged stream cannot hide or
        // cause a result in the next.
        GridHarness fresh;
        const HRESULT result = LoadBytes(*fresh.grid, row.bytes);
        EXPECT_EQ(result, row.expected) << row.name;
        LONG count = -1;
        fresh.grid->get_ColCount(&count);
        // The bound is 3 and not 0, so it also admits a load that took the good count before it
        // failed. It rules out a damaged, huge count.
        EXPECT_LE(count, 3) << row.name;
    }
    // A 16-bit column count is a plain value too.
    Bytes shortCount(DialogStream.begin(), DialogStream.begin() + 16);
    // After the first 16 bytes, which end with Border, this adds ColCount as a two-byte type and a
    // two-byte value of 4, then Editable as false.
    for (std::uint8_t byte : {0x02, 0x00, 0x04, 0x00, 0x0B, 0x00, 0x00, 0x00})
        shortCount.push_back(byte);
    GridHarness sixteen;
    ASSERT_EQ(LoadBytes(*sixteen.grid, shortCount), S_OK);
    LONG count = 0;
    sixteen.grid->get_ColCount(&count);
    EXPECT_EQ(count, 4);
    // A refused newer version leaves every default.
    ASSERT_EQ(LoadBytes(*grid, with(0, {0x11, 0x07})), E_FAIL);
    // A full stream is 26 bytes: 4 for the version, 8 for the extent, 4 for Border, 6 for ColCount
    // and 4 for Editable.
    EXPECT_EQ(Saved(*grid).size(), 26u);
    // The refused stream carries an extent of 11086, so 5080 shows that none of it was applied.
    EXPECT_EQ(grid->Extent().cx, 5080);
}

TEST(SimpleGridModuleTest, RegisteredCreatedByProgIdAndUnregistered)
{
    using namespace ClassesRootKeys;
    void* module = nullptr;
    // ASSERT ends the test when registration fails, before the module handle is used to look up
    // its export.
    ASSERT_EQ(rux::win::testing::RegisterBuiltModule("RuxSimpleGrid.so", &module), S_OK);
    auto unregisterServer = reinterpret_cast<DllUnregisterServerFunction>(dlsym(module, "DllUnregisterServer"));

    const std::wstring classKey = ClassKeyPath(CLSID_RuxSimpleGridControl);
    EXPECT_EQ(ReadText(classKey + L"\\MiscStatus\\1"), std::wstring(L"131473"));
    EXPECT_EQ(ReadText(classKey + L"\\InprocServer32", L"ThreadingModel"), std::wstring(L"Apartment"));
    EXPECT_EQ(ReadText(classKey, L"AppID"), std::wstring(L"{1AF9BBB4-21CE-45B6-8734-9F56BF57FC2B}"));
    EXPECT_EQ(ReadText(classKey + L"\\TypeLib"), std::wstring(L"{6F3CC07B-1951-47AC-ABEA-1A09320AC2D2}"));
    EXPECT_TRUE(KeyExists(classKey + L"\\Control"));
    EXPECT_EQ(ReadText(L"RuxGanttChart2.SimpleGrid\\CurVer"), std::wstring(L"RuxGanttChart2.SimpleGrid.1"));
    EXPECT_EQ(ReadText(L"AppID\\RuxSimpleGrid.DLL", L"AppID"), std::wstring(L"{1AF9BBB4-21CE-45B6-8734-9F56BF57FC2B}"));

    CLSID clsid{};
    // The ProgID without a version number must lead to the class as well, so callers need not know
    // the current version.
    ASSERT_EQ(CLSIDFromProgID(L"RuxGanttChart2.SimpleGrid", &clsid), S_OK);
    EXPECT_EQ(clsid, CLSID_RuxSimpleGridControl);
    CComPtr<ISimpleGridControl> first;
    CComPtr<ISimpleGridControl> second;
    ASSERT_EQ(CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, ISimpleGridControl::iid,
                               reinterpret_cast<void**>(&first)),
              S_OK);
    ASSERT_EQ(CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, ISimpleGridControl::iid,
                               reinterpret_cast<void**>(&second)),
              S_OK);
    // Changes one of two live controls, to find state that is shared by mistake.
    first->put_ColCount(4);
    LONG count = -1;
    second->get_ColCount(&count);
    EXPECT_EQ(count, 0) << "each control has its own state";
    CComPtr<IPersistStreamInit> persist;
    EXPECT_EQ(first->QueryInterface(IPersistStreamInit::iid, reinterpret_cast<void**>(&persist)), S_OK);
    CComPtr<IClassFactory> factory;
    ASSERT_EQ(
        CoGetClassObject(clsid, CLSCTX_INPROC_SERVER, nullptr, IID_IClassFactory, reinterpret_cast<void**>(&factory)),
        S_OK);
    CComPtr<IUnknown> aggregated;
    // The first control serves as the outer object. IID_IUnknown is the interface COM demands for
    // aggregation, so the refusal comes from the outer object and not from the requested
    // interface.
    EXPECT_EQ(factory->CreateInstance(first, IID_IUnknown, reinterpret_cast<void**>(&aggregated)),
              CLASS_E_NOAGGREGATION);
    // Lets go of the module's objects before its registration is removed, instead of at the end of
    // the scope.
    persist.Release();
    first.Release();
    second.Release();
    factory.Release();

    ASSERT_EQ(unregisterServer(), S_OK);
    for (const wchar_t* gone : {L"RuxGanttChart2.SimpleGrid", L"RuxGanttChart2.SimpleGrid.1",
                                L"AppID\\RuxSimpleGrid.DLL", L"AppID\\{1AF9BBB4-21CE-45B6-8734-9F56BF57FC2B}"})
        EXPECT_FALSE(KeyExists(gone)) << std::string(gone, gone + wcslen(gone));
    EXPECT_FALSE(KeyExists(classKey));
    // The parent keys are shared with other classes, so unregistering may remove the control's own
    // keys below them but not the parents.
    EXPECT_TRUE(KeyExists(L"CLSID"));
    EXPECT_TRUE(KeyExists(L"AppID"));
    // A string of 260 characters must be answered with this exact failure code, not cut short and
    // registered.
    EXPECT_EQ(RegisterSimpleGrid(std::wstring(260, L'x')), MakeHResult(0x8007007A));
}

} // namespace
} // namespace rux::simplegrid::testing
