#pragma once
// A spreadsheet control shown inside a dialog's placeholder widget: the
// control lives in a window of the window layer whose widget fills the
// placeholder, and the control's events reach one handler.

#include "app/options/sheethost/SpreadsheetCalls.h"

#include "platform/base/WinHandles.h"
#include "platform/dialogs/DialogStyles.h"
#include "platform/dialogs/DialogTemplate.h"

#include <functional>

class QWidget;

namespace rux::sheethost {

class HostedSpreadsheet {
public:
    // An event by dispatch id with its arguments (last first, as they came).
    using EventHandler = std::function<void(DISPID id, DISPPARAMS& arguments)>;

    HostedSpreadsheet() = default;
    ~HostedSpreadsheet();
    HostedSpreadsheet(const HostedSpreadsheet&) = delete;
    HostedSpreadsheet& operator=(const HostedSpreadsheet&) = delete;

    // Takes the spreadsheet the dialog's slot already holds, else makes one and shows it over the
    // placeholder, and connects the handler to its events; false when there is no control.
    bool Create(QWidget* placeholder, EventHandler handler);
    void Destroy();

    const SpreadsheetCalls& Calls() const { return calls_; }

    // A resizable dialog's controls: the sheet over rect, filling the growth, then OK and Cancel
    // below its right end.
    static std::vector<dialogs::ControlTemplate> SheetWithButtons(int id, dialogs::DialogRect rect);
    // An event's argument by its place in the event (from 0), as a number.
    static LONG EventArgument(const DISPPARAMS& arguments, UINT position);
    HWND SheetWindow() const { return sheetWindow_; }

private:
    class Sink;

    // Makes the control in a frame window of its own filling the placeholder.
    bool MakeInPlaceholder(QWidget* placeholder, CComPtr<IDispatch>& control);
    void Advise(EventHandler handler);

    SpreadsheetCalls calls_;
    HWND frame_ = nullptr;
    HWND sheetWindow_ = nullptr;
    Sink* sink_ = nullptr;
    DWORD cookie_ = 0;
};

} // namespace rux::sheethost
