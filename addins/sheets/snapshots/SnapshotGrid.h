#pragma once
// The snapshot add-in: its command's menu takes a snapshot of the project
// into a new sheet tagged "Snapshots", deletes the selected snapshot or
// switches to one. A snapshot is written once and never refilled.

#include "addins/sheets/frame/SheetListFrame.h"
#include "addins/sheets/snapshots/SnapshotName.h"
#include "addins/skeleton/AddinObject.h"

namespace rux::sheets {

inline constexpr const wchar_t* kSnapshotsTag = L"Snapshots";

class SnapshotGrid final : public rux::addin::AddinObject, private SheetListOwner {
public:
    SnapshotGrid();
    ~SnapshotGrid() override;

    HRESULT OnConnection(IDispatch* application, ext_ConnectMode mode, IDispatch* addInInst,
                         SAFEARRAY** custom) override;
    HRESULT OnDisconnection(ext_DisconnectMode mode, SAFEARRAY** custom) override;

    // Creates, fills and selects a new snapshot (menu item 0).
    HRESULT AddSnapshotSheet();

    // For tests: the frame, and the clock that dates the snapshots.
    SheetListFrame& Frame() { return frame_; }
    void SetClock(SnapshotClock clock) { clock_ = std::move(clock); }

private:
    class SheetEventsHandler : public _IGridEventsHandler {
    public:
        explicit SheetEventsHandler(SnapshotGrid& addin) : addin_(addin) {}
        HRESULT SelectSheet(LONG id) override { return addin_.OnSelectSheet(id); }
        HRESULT DeselectSheet() override { return addin_.OnDeselectSheet(); }

    private:
        SnapshotGrid& addin_;
    };

    HRESULT AddSheet() override { return AddSnapshotSheet(); }
    HRESULT OnSelectSheet(LONG id) override;
    HRESULT OnDeselectSheet() override;
    bool SheetSelected() const override { return frame_.currentSheetId != -1; }
    _IGridEventsHandler& SheetEvents() override { return sheetHandler_; }

    HRESULT Connect(IDispatch* application);

    SheetListFrame frame_;
    SheetEventsHandler sheetHandler_{*this};
    CComPtr<ITaskTree> tree_;
    CComPtr<IFields> fields_;
    SnapshotClock clock_ = LocalToday;
};

} // namespace rux::sheets
