#pragma once
// What the application and the main frame ask of the central object: the
// chart control it follows, the adapters, opening a file, the save prompt,
// the shutdown sequence and the standalone mode.

#include "platform/base/WinTypes.h"

#include <string>

struct IGanttChartControl;

namespace rux::shell {

class MainFrameSite {
public:
    virtual ~MainFrameSite() = default;
    virtual HRESULT SetChartControl(IGanttChartControl* control) = 0;
    virtual HRESULT LoadAdapters() = 0;
    virtual HRESULT OpenFile(const std::wstring& path) = 0;
    // TRUE when closing may go on (saved, declined or nothing to save).
    virtual BOOL QuerySaveModified() = 0;
    // Detaches the object from the chart, the adapters, the add-ins and its
    // clients; *continueExit is FALSE when the user kept the document open.
    virtual HRESULT Shutdown(BOOL force, BOOL* continueExit) = 0;
    virtual BOOL IsStandalone() = 0;
};

} // namespace rux::shell
