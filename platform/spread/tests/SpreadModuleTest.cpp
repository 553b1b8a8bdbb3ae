// The control's module: registered, then created by its ProgID and reached by dispatch id.

#include "platform/spread/control/tests/SpreadDispatch.h"

#include "platform/com/activation/Activation.h"
#include "platform/com/activation/ComPtr.h"
#include "platform/com/activation/ModuleExports.h"
#include "platform/com/connections/ConnectionPointInterfaces.h"
#include "platform/spread/control/SpreadInterfaces.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <cstdlib>
#include <string>

namespace rux::spread {
namespace {

using namespace testing;

// Loads the built library, calls its registration export and then creates the control as a client
// would, from ProgID to class id to object. The steps depend on each other: the ProgID can be
// looked up only after registration, and both classes are created from the library loaded here.
TEST(SpreadModuleTest, CreatedByProgIdAnswersByDispatchId)
{
    // The variable must name the folder that holds the built library; without it the test fails
    // here.
    const char* folder = std::getenv("RUX_BINARY_DIR");
    ASSERT_NE(folder, nullptr);
    std::string path = std::string(folder) + "/libruxspread.so";
    // RTLD_NOW resolves the symbols at once, so a missing one fails here with the loader's message
    // and not at a later call.
    void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(module, nullptr) << dlerror();
    auto registerServer = reinterpret_cast<DllRegisterServerFunction>(dlsym(module, "DllRegisterServer"));
    ASSERT_NE(registerServer, nullptr);
    ASSERT_EQ(registerServer(), S_OK); // into this test process's own registry

    CLSID clsid{};
    ASSERT_EQ(CLSIDFromProgID(SpreadSheetProgId, &clsid), S_OK);
    EXPECT_EQ(clsid, CLSID_SpreadSheet);
    CComPtr<IDispatch> control;
    ASSERT_EQ(
        CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, ISpreadSheet::iid, reinterpret_cast<void**>(&control)),
        S_OK);
    Put(control, 386, CComVariant(2));
    // The count is written through one id and read through another, which must follow it.
    EXPECT_EQ(AsLong(Get(control, 381)), 2);
    DISPID id = 0;
    // The name is given in lower case, so the lookup has to ignore case.
    LPOLESTR name = const_cast<LPOLESTR>(L"sheetname");
    EXPECT_EQ(control->GetIDsOfNames(IID_NULL, &name, 1, 0x400, &id), S_OK);
    EXPECT_EQ(id, 385);
    CComPtr<IConnectionPointContainer> container;
    ASSERT_EQ(control->QueryInterface(IConnectionPointContainer::iid, reinterpret_cast<void**>(&container)), S_OK);
    CComPtr<IConnectionPoint> point;
    EXPECT_EQ(container->FindConnectionPoint(ISpreadSheetEvents::iid, &point), S_OK);
    point.Release();
    container.Release();
    control.Release();

    // The module serves the print preview by its class id too.
    CComPtr<IDispatch> preview;
    ASSERT_EQ(CoCreateInstance(CLSID_SpreadPreview, nullptr, CLSCTX_INPROC_SERVER, ISpreadPreview::iid,
                               reinterpret_cast<void**>(&preview)),
              S_OK);
    // Dispatch ids belong to their class: 22 is asked of the preview here, not of the control.
    EXPECT_EQ(AsLong(Get(preview, 22)), 1);
    preview.Release();
}

} // namespace
} // namespace rux::spread
