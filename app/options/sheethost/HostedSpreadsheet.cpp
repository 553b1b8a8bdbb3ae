/*
 * Attaches a spreadsheet control to a dialog's placeholder and takes it apart again. Create either
 * adopts the control already hosted by the placeholder or has MakeInPlaceholder build one in a
 * frame window, then wraps it in calls_ and lets Advise connect a Sink. Events then run from the
 * control through Sink::Invoke to the handler, which can read the arguments with EventArgument.
 * Destroy undoes this in reverse, events first and the window last, and the destructor runs it
 * too.
 */
#include "app/options/sheethost/HostedSpreadsheet.h"

#include "platform/com/connections/ConnectionPointInterfaces.h"
#include "platform/com/objects/ComObject.h"
#include "platform/host/ControlHost.h"
#include "platform/host/HostedControlWidget.h"
#include "platform/spread/control/SpreadInterfaces.h"
#include "platform/win/services/DialogServices.h"
#include "platform/win/windows/Window.h"

#include <QVBoxLayout>
#include <QWidget>

namespace rux::sheethost {

namespace {

constexpr const wchar_t* kFrameClass = L"RuxDialogSheetFrame";

// Keeps the sheet window filling the frame.
LRESULT FrameProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    // WM_SIZE packs the new client width in the low word of lParam and the height in the high
    // word.
    if (message == WM_SIZE) {
        if (HWND child = GetWindow(window, GW_CHILD); child != nullptr)
            MoveWindow(child, 0, 0, LOWORD(lParam), HIWORD(lParam), TRUE);
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

bool RegisterFrameClass()
{
    // The static runs the registration once per process, because registering the same class name
    // again would fail. The first result, success or failure, is what later calls get.
    static const bool registered = [] {
        WNDCLASSW windowClass{};
        windowClass.lpfnWndProc = FrameProcedure;
        windowClass.lpszClassName = kFrameClass;
        return RegisterClassW(&windowClass) != 0;
    }();
    return registered;
}

} // namespace

// Reference counted, so the control may hold it longer than the HostedSpreadsheet lives.
// Disconnect empties the handler, after which late events do nothing.
class HostedSpreadsheet::Sink : public ComObject<ISpreadSheetEvents> {
public:
    explicit Sink(EventHandler handler) : handler_(std::move(handler)) {}
    void Disconnect() { handler_ = nullptr; }

    HRESULT GetTypeInfoCount(UINT* count) override
    {
        *count = 0;
        return S_OK;
    }
    HRESULT GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    HRESULT GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
    HRESULT Invoke(DISPID id, REFIID, LCID, WORD, DISPPARAMS* params, VARIANT*, EXCEPINFO*, UINT*) override
    {
        if (handler_ && params != nullptr) {
            // Closing the dialog can lead to Disconnect, which clears handler_; the local copy
            // keeps the running function alive. No member is touched after the call.
            const EventHandler handler = handler_; // the handler may close the dialog
            handler(id, *params);
        }
        return S_OK;
    }

private:
    EventHandler handler_;
};

std::vector<dialogs::ControlTemplate> HostedSpreadsheet::SheetWithButtons(int id, dialogs::DialogRect rect)
{
    using namespace dialogs;
    ControlTemplate sheet = Control(ControlKind::Hosted, id, rect, 0, L"{71146838-020D-4D16-80FD-6ACE384B66DF}");
    sheet.anchor = Anchor::Fill();
    // The buttons are laid out from the right edge of rect. With rect {7, 7, 300, 150}, right is
    // 307 and top is 162, so OK spans 203 to 253 and Cancel 257 to 307, a gap of 4.
    const int right = rect.x + rect.width;
    const int top = rect.y + rect.height + 5;
    ControlTemplate ok = Button(IDOK, L"diOK", {right - 104, top, 50, 14}, BS_DEFPUSHBUTTON | WS_TABSTOP);
    ok.anchor = Anchor::BottomRight();
    ControlTemplate cancel = Button(IDCANCEL, L"diCancel", {right - 50, top, 50, 14}, WS_TABSTOP);
    cancel.anchor = Anchor::BottomRight();
    return {sheet, ok, cancel};
}

LONG HostedSpreadsheet::EventArgument(const DISPPARAMS& arguments, UINT position)
{
    // Arguments come last first.
    if (position >= arguments.cArgs)
        return 0;
    // With three arguments, position 0 reads rgvarg[2] and position 2 reads rgvarg[0]. The range
    // check above also keeps the unsigned subtraction from wrapping.
    return SpreadsheetCalls::AsLong(arguments.rgvarg[arguments.cArgs - 1 - position]);
}

HostedSpreadsheet::~HostedSpreadsheet()
{
    Destroy();
}

bool HostedSpreadsheet::Create(QWidget* placeholder, EventHandler handler)
{
    if (placeholder == nullptr)
        return false;
    CComPtr<IDispatch> control;
    // The program's control factory makes the slot's control as the dialog is built.
    if (IUnknown* made = host::HostedControlOfWidget(placeholder)) {
        if (FAILED(made->QueryInterface(ISpreadSheet::iid, reinterpret_cast<void**>(&control))) || !control)
            return false;
        // frame_ stays null on this path, so Destroy releases the control but leaves its window to
        // the host.
        sheetWindow_ = host::HostedControlWindowOfWidget(placeholder);
    } else if (!MakeInPlaceholder(placeholder, control)) {
        return false;
    }
    calls_ = SpreadsheetCalls(control);
    // A failed connection does not fail Create: the sheet is then usable through Calls() but sends
    // no events.
    Advise(std::move(handler));
    return true;
}

bool HostedSpreadsheet::MakeInPlaceholder(QWidget* placeholder, CComPtr<IDispatch>& control)
{
    if (!RegisterFrameClass())
        return false;
    // The frame starts as a popup without a parent and becomes part of the dialog when its widget
    // is reparented below. If a later step fails, frame_ keeps the handle and Destroy removes the
    // window.
    frame_ = CreateWindowExW(0, kFrameClass, L"", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, placeholder->width(),
                             placeholder->height(), nullptr, nullptr, nullptr, nullptr);
    auto window = win::FindWindowObject(frame_);
    if (!window || !window->frame)
        return false;
    QWidget* frameWidget = window->frame.data();
    // The placeholder must not have a layout yet, since Qt gives a widget just one.
    auto* layout = new QVBoxLayout(placeholder);
    layout->setContentsMargins(0, 0, 0, 0);
    frameWidget->setParent(placeholder);
    frameWidget->setWindowFlags(Qt::Widget);
    layout->addWidget(frameWidget);
    // Changing the parent or the window flags hides a widget in Qt, so show has to come after
    // both.
    frameWidget->show();

    HWND host = nullptr;
    const RECT rect{0, 0, placeholder->width(), placeholder->height()};
    // The control's host becomes a child of the frame, which is what lets FrameProcedure find and
    // resize it.
    if (FAILED(ControlHost::Create(frame_, rect, WS_CHILD | WS_VISIBLE, 0, 1, L"{71146838-020D-4D16-80FD-6ACE384B66DF}",
                                   ISpreadSheet::iid, reinterpret_cast<void**>(&control), &host)))
        return false;
    sheetWindow_ = ControlHost::ControlWindow(host);
    return true;
}

void HostedSpreadsheet::Advise(EventHandler handler)
{
    CComPtr<IConnectionPointContainer> container;
    CComPtr<IConnectionPoint> point;
    if (SUCCEEDED(
            calls_.Control()->QueryInterface(IConnectionPointContainer::iid, reinterpret_cast<void**>(&container))) &&
        SUCCEEDED(container->FindConnectionPoint(ISpreadSheetEvents::iid, &point))) {
        sink_ = new Sink(std::move(handler));
        // This reference belongs to sink_ and is given back by the Release in Destroy.
        sink_->AddRef();
        if (FAILED(point->Advise(static_cast<IDispatch*>(sink_), &cookie_)))
            cookie_ = 0;
    }
}

// Can be called repeatedly, since each member is reset once it has been dealt with.
void HostedSpreadsheet::Destroy()
{
    if (sink_ != nullptr) {
        // Silence the handler before anything else, so that events fired during the teardown no
        // longer reach the dialog.
        sink_->Disconnect();
        // Unadvise needs the control, so it must run before calls_ is reset. A zero cookie means
        // Advise made no connection.
        if (cookie_ != 0 && calls_) {
            CComPtr<IConnectionPointContainer> container;
            CComPtr<IConnectionPoint> point;
            if (SUCCEEDED(calls_.Control()->QueryInterface(IConnectionPointContainer::iid,
                                                           reinterpret_cast<void**>(&container))) &&
                SUCCEEDED(container->FindConnectionPoint(ISpreadSheetEvents::iid, &point)))
                point->Unadvise(cookie_);
        }
        sink_->Release();
        sink_ = nullptr;
        cookie_ = 0;
    }
    calls_ = SpreadsheetCalls();
    // The frame may already have gone together with the placeholder's widgets, hence the IsWindow
    // check.
    if (frame_ != nullptr && IsWindow(frame_))
        DestroyWindow(frame_);
    frame_ = nullptr;
    sheetWindow_ = nullptr;
}

} // namespace rux::sheethost
