// Hosting a control: creation by class id, the control's window filling the
// host as it is resized, the reference the host holds, and refusals.

#include "platform/host/ControlHost.h"
#include "platform/com/activation/Activation.h"
#include "platform/com/objects/ClassFactory.h"
#include "platform/com/objects/ComObject.h"
#include "platform/com/objects/Persist.h"
#include "platform/host/HostedControlWidget.h"
#include "platform/win/tests/HostWindow.h"
#include "platform/win/windows/WindowApi.h"

#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

namespace {

constexpr CLSID kPlainClass = MakeGuid("0E7A58F2-3C41-4D6B-8F0A-51C9E2D7B604");

// Adds no methods of its own; a successful QueryInterface for this iid shows that the pointer
// reaches one of the test's own classes.
struct IPlain : IUnknown {
    static constexpr IID iid = MakeGuid("0E7A58F2-3C41-4D6B-8F0A-51C9E2D7B605");
};

// The static count of live objects lets a test see when the last reference has gone, even after it
// has given up its own pointer.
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

// Does not answer IHostedControl, so a host has no way to ask it for a window.
class NotHosted : public ComObject<IPlain> {};

// A hosted control that keeps what it was loaded from; a first byte 0xFF is refused.
class StoredThing : public ComObject<IPlain, IHostedControl, IPersistStreamInit> {
public:
    // The tests never hold the instance the factory makes, so it reports through statics. Nothing
    // resets them between uses: a check that madeNew is false has to come before the first control
    // made without bytes.
    static inline int alive = 0;
    static inline std::vector<std::uint8_t> loaded;
    static inline bool madeNew = false;
    StoredThing() { ++alive; }
    ~StoredThing() override { --alive; }
    HRESULT CreateControlWindow(HWND parent, const RECT& rect, HWND* window) override
    {
        *window = CreateWindowExW(0, L"STATIC", L"", WS_CHILD | WS_VISIBLE, rect.left, rect.top, rect.right - rect.left,
                                  rect.bottom - rect.top, parent, nullptr, nullptr, nullptr);
        return *window != nullptr ? S_OK : E_FAIL;
    }
    // Loading a widget's control needs only Load and InitNew; the other persistence methods just
    // complete the interface.
    HRESULT GetClassID(CLSID*) override { return E_NOTIMPL; }
    HRESULT IsDirty() override { return S_FALSE; }
    HRESULT Load(IStream* stream) override
    {
        // The bytes are recorded before they are judged, so a refused load also replaces what was
        // kept. The empty test comes first because loaded[0] needs at least one byte.
        loaded = MemoryStreamBytes(stream);
        return !loaded.empty() && loaded[0] == 0xFF ? E_FAIL : S_OK;
    }
    HRESULT Save(IStream*, BOOL) override { return E_NOTIMPL; }
    HRESULT GetSizeMax(ULARGE_INTEGER*) override { return E_NOTIMPL; }
    HRESULT InitNew() override
    {
        madeNew = true;
        return S_OK;
    }
};

class ControlHostTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        container = rux::win::testing::CreateHostWindow(400, 300);
        factory = MakeComObject<ClassFactory<HostedThing>>();
        // Registers the class for this process only, so creation by class id works without any
        // registry entry. If it fails, the test body does not run.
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
    // The class id in braces serves as the control's name. The rectangle is left, top, right,
    // bottom, so this host measures 100 by 50, and the 6 is its child id in the container.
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
    // A client rectangle starts at 0,0, so right and bottom are the size: 110 - 10 = 100 and 70 -
    // 20 = 50.
    EXPECT_EQ(rect.right, 100);
    EXPECT_EQ(rect.bottom, 50);
    // Only the host is moved; the control's window has to follow by itself.
    MoveWindow(host, 0, 0, 240, 130, TRUE);
    GetClientRect(inner, &rect);
    EXPECT_EQ(rect.right, 240);
    EXPECT_EQ(rect.bottom, 130);

    // The test gives up its reference first, so the one object still alive can only be held by the
    // host.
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
    // The host window exists although its control could not be made, and it serves for the Attach
    // calls below. As a child of the container it is destroyed with it in TearDown.
    EXPECT_NE(host, nullptr);
    EXPECT_EQ(ControlHost::HostedControl(host), nullptr);
    EXPECT_EQ(control, nullptr);

    CComPtr<NotHosted> plain = MakeComObject<NotHosted>();
    EXPECT_EQ(ControlHost::Attach(host, plain), E_NOINTERFACE);
    EXPECT_EQ(ControlHost::Attach(nullptr, plain), E_INVALIDARG);
}

// The widget a dialog's template control becomes: the control loaded from the
// template's bytes or made new, reachable from the widget, released with it.
TEST_F(ControlHostTest, AWidgetHoldsAControlLoadedFromStoredBytes)
{
    // Differs from the fixture's class id, because both classes are registered while this test
    // runs.
    constexpr CLSID storedClass = MakeGuid("0E7A58F2-3C41-4D6B-8F0A-51C9E2D7B606");
    CComPtr<IClassFactory> storedFactory;
    storedFactory = MakeComObject<ClassFactory<StoredThing>>();
    DWORD storedCookie = 0;
    ASSERT_EQ(
        CoRegisterClassObject(storedClass, storedFactory, CLSCTX_INPROC_SERVER, REGCLS_MULTIPLEUSE, &storedCookie),
        S_OK);
    const std::wstring name = L"{0E7A58F2-3C41-4D6B-8F0A-51C9E2D7B606}";
    // Declared before the widgets so that it outlives them. A widget deleted through its
    // unique_ptr takes itself off its parent's child list, so the dialog does not delete it again.
    QWidget dialog;
    {
        std::unique_ptr<QWidget> widget(rux::host::MakeHostedControlWidget(name, {1, 2, 3}, &dialog));
        ASSERT_NE(widget, nullptr);
        EXPECT_EQ(StoredThing::loaded, (std::vector<std::uint8_t>{1, 2, 3}));
        EXPECT_FALSE(StoredThing::madeNew);
        CComPtr<IPlain> plain;
        IUnknown* control = rux::host::HostedControlOfWidget(widget.get());
        ASSERT_NE(control, nullptr);
        EXPECT_EQ(control->QueryInterface(IPlain::iid, reinterpret_cast<void**>(&plain)), S_OK);
        // Drops the reference QueryInterface added; HostedControlOfWidget adds none, so the count
        // of 1 below is due to the widget's host alone.
        plain.Release();
        EXPECT_EQ(StoredThing::alive, 1);
    }
    EXPECT_EQ(StoredThing::alive, 0) << "the control goes with its widget";

    // No stored bytes leads to InitNew instead of Load, which is what sets madeNew for the first
    // time.
    std::unique_ptr<QWidget> fresh(rux::host::MakeHostedControlWidget(name, {}, &dialog));
    EXPECT_NE(fresh, nullptr);
    EXPECT_TRUE(StoredThing::madeNew);
    // Releases this control now, so that the final count of 0 speaks only for the failed attempts
    // below.
    fresh.reset();

    // Here the control is created and then refuses its bytes, whereas the unregistered name below
    // fails before any control exists. Neither may leave an object alive.
    EXPECT_EQ(rux::host::MakeHostedControlWidget(name, {0xFF}, &dialog), nullptr) << "refused bytes";
    EXPECT_EQ(rux::host::MakeHostedControlWidget(L"Nobody.Registered", {}, &dialog), nullptr);
    EXPECT_EQ(StoredThing::alive, 0);
    // The dialog is a plain QWidget, not one that hosts a control.
    EXPECT_EQ(rux::host::HostedControlOfWidget(&dialog), nullptr);
    CoRevokeClassObject(storedCookie);
}

} // namespace
