#pragma once
// A small host of the XML adapter for tests, the benchmark and the round-trip
// tool: the chart control created by ProgID in a window of its own, a document
// data object over it, and the adapter created by ProgID and connected to it.
// The control's attachment and change events are passed on to the adapter as
// the main program passes them. Needs a running widget application.

#include "interfaces/RuxGanttChart/RuxGanttChartLibDispatch.h"
#include "interfaces/RuxInterfaces/RuxInterfacesDispatch.h"
#include "platform/base/WinHandles.h"
#include "platform/com/activation/ComPtr.h"

#include <filesystem>
#include <memory>
#include <string>

namespace rux::xmladapter {

class HostDocumentData;

class ControlDocumentHost {
public:
    // Registers the spreadsheet, chart and adapter modules of the folder into the current registry.
    static HRESULT RegisterModules(const std::filesystem::path& moduleFolder);

    ControlDocumentHost();
    ~ControlDocumentHost();
    ControlDocumentHost(const ControlDocumentHost&) = delete;
    ControlDocumentHost& operator=(const ControlDocumentHost&) = delete;

    // Creates the control and the adapter; the adapter is connected and has a new document.
    HRESULT Create();
    // Creates the control and connects the given adapter (another adapter's
    // tests), which the control's events then reach; no new document is asked for.
    HRESULT Create(IGanttAdapter* adapter);

    IGanttChartControl* Control() const { return control_; }
    IGanttAdapter* Adapter() const { return adapter_; }
    IDocumentData* Document() const;
    CComPtr<ITaskTree> Tree() const;
    CComPtr<IResources> Resources() const;
    CComPtr<IGrids> Grids() const;

    // As the main program opens a file: the document is cleared, then read.
    HRESULT Open(const std::wstring& fileName);

    // What the host was last asked to show (IDocumentData::AdjustTimeRange calls).
    int TimeRangeAdjustments() const;
    // The user cancels an open at that step of its progress (each task read is
    // one; counted from the progress's showing); -1: never.
    void CancelOpenAtStep(long step);
    struct Progress {
        int shown = 0;
        int hidden = 0;
        long steps = 0; // of the last open that showed its progress
    };
    Progress OpenProgress() const;
    // The last column layout of the resources sheet handed to the document.
    std::wstring LastResourceColumnsPut() const;

private:
    struct EventForwarder;
    HWND frame_ = nullptr;
    CComPtr<IGanttChartControl> control_;
    CComPtr<IGanttAdapter> adapter_;
    CComPtr<HostDocumentData> document_;
    std::unique_ptr<EventForwarder> forwarder_;
    IDispatch* sink_ = nullptr;
    DWORD cookie_ = 0;
};

} // namespace rux::xmladapter
