#pragma once
// One command the add-in adds to the map program, with its own event sink:
// the program's clicks and state queries come to the virtual operations. The
// command is added under the add-in's id; when the program refuses it, it has
// no caption, image or sink, and it stays out of the program.

#include "addins/skeleton/EventSink.h"
#include "interfaces/MindMap/RuxMindMapLibDispatch.h"
#include "platform/com/activation/ComPtr.h"

#include <filesystem>
#include <string>

namespace rux::mm5addin {

class MmAddInCommand : private _IMindMapCommandEventsHandler {
public:
    // imageFile is a path below the add-in module's folder; empty for none.
    MmAddInCommand(IMindMapApplication5* application, const wchar_t* name, const std::wstring& caption,
                   const std::filesystem::path& imageFile);
    ~MmAddInCommand() override;
    MmAddInCommand(const MmAddInCommand&) = delete;
    MmAddInCommand& operator=(const MmAddInCommand&) = delete;

    // Null when the program refused the command.
    IMindMapCommand* Command() const { return command_; }
    bool Enabled() const { return enabled_; }
    bool Checked() const { return checked_; }

protected:
    IMindMapApplication5* Application() const { return application_; }
    // What a click does.
    virtual void OnClick() {}
    // Refreshes the enabled and check-mark flags.
    virtual void RefreshState() {}
    bool enabled_ = false;
    bool checked_ = false;

private:
    HRESULT Click() override;
    HRESULT UpdateState(VARIANT_BOOL* enabled, VARIANT_BOOL* checked) override;

    IMindMapApplication5* application_; // not owned: the add-in holds it longer than its commands
    CComPtr<IMindMapCommand> command_;
    rux::addin::EventSink<_IMindMapCommandEvents> events_;
};

} // namespace rux::mm5addin
