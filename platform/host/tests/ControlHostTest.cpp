// Hosting a control: creation by class id, the control's window filling the
// host as it is resized, the reference the host holds, and refusals.

#include "platform/host/ControlHost.h"
#include "platform/com/activation/Activation.h"
#include "platform/com/objects/ClassFactory.h"
#include "platform/com/objects/ComObject.h"
#include "platform/win/tests/HostWindow.h"
#include "platform/win/windows/WindowApi.h"

#include <gtest/gtest.h>

namespace {

constexpr CLSID kPlainClass = MakeGuid("0E7A58F2-3C41-4D6B-8F0A-51C9E2D7B604");

struct IPlain : IUnknown {
    static constexpr IID iid = MakeGuid("0E7A58F2-3C41-4D6B-8F0A-51C9E2D7B605");
};

class HostedThing : public ComObject<IPlain, IHostedControl> {
public:
    static inline int alive = 0;
    HostedThing() { ++alive; }
    ~HostedThing() override { --alive; }
    HRESULT CreateControlWindow(HWND parent, const RECT& rect, HWND* window) override
    {
        *window = CreateWindowExW(0, L"STATIC", L"", WS_CHILD | WS_VISIBLE, rect.left, rect.top, rect.right - rect.left,
                                  rect.bottom - rect.top, parent, nullptr, nullptr, nullptr);
        return *window != nullptr ? S_OK : E_FAIL;
    }
};

class NotHosted : public ComObject<IPlain> {};

class ControlHostTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        container = rux::win::testing::CreateHostWindow(400, 300);
        factory = MakeComObject<ClassFactory<HostedThing>>();
        ASSERT_EQ(CoRegisterClassObject(kPlainClass, factory, CLSCTX_INPROC_SERVER, REGCLS_MULTIPLEUSE, &cookie), S_OK);
    }
    void TearDown() override
    {
        CoRevokeClassObject(cookie);
        DestroyWindow(container);
    }
    HWND container = nullptr;
    CComPtr<IClassFactory> factory;
    DWORD cookie = 0;
};

TEST_F(ControlHostTest, ControlByClassIdFillsTheHostAndLivesWithIt)
{
    CComPtr<IPlain> control;
    HWND host = nullptr;
    ASSERT_EQ(ControlHost::Create(container, RECT{10, 20, 110, 70}, WS_CHILD | WS_VISIBLE, 0, 6,
                                  L"{0E7A58F2-3C41-4D6B-8F0A-51C9E2D7B604}", IPlain::iid,
                                  reinterpret_cast<void**>(&control), &host),
              S_OK);
    ASSERT_NE(host, nullptr);
    EXPECT_EQ(GetDlgItem(container, 6), host);
    HWND inner = ControlHost::ControlWindow(host);
    ASSERT_NE(inner, nullptr);
    RECT rect{};
    GetClientRect(inner, &rect);
    EXPECT_EQ(rect.right, 100);
    EXPECT_EQ(rect.bottom, 50);
    MoveWindow(host, 0, 0, 240, 130, TRUE);
    GetClientRect(inner, &rect);
    EXPECT_EQ(rect.right, 240);
    EXPECT_EQ(rect.bottom, 130);

    control.Release();
    EXPECT_EQ(HostedThing::alive, 1) << "the host keeps its control";
    DestroyWindow(host);
    EXPECT_EQ(HostedThing::alive, 0);
}

TEST_F(ControlHostTest, RefusalsLeaveTheHostEmpty)
{
    CComPtr<IUnknown> control;
    HWND host = nullptr;
    EXPECT_EQ(ControlHost::Create(container, RECT{0, 0, 10, 10}, WS_CHILD, 0, 1, L"Nobody.Registered", IID_IUnknown,
                                  reinterpret_cast<void**>(&control), &host),
              CO_E_CLASSSTRING);
    EXPECT_NE(host, nullptr);
    EXPECT_EQ(ControlHost::HostedControl(host), nullptr);
    EXPECT_EQ(control, nullptr);

    CComPtr<NotHosted> plain = MakeComObject<NotHosted>();
    EXPECT_EQ(ControlHost::Attach(host, plain), E_NOINTERFACE);
    EXPECT_EQ(ControlHost::Attach(nullptr, plain), E_INVALIDARG);
}

} // namespace
