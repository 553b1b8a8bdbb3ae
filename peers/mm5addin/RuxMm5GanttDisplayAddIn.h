#pragma once
// The version-5 map add-in, loaded by the map program into its own process.
// On connection it sets up its translator and gives the program three
// commands: Show RuxGantt (also on the program's add-in tool bar when the
// program asks for it), Hide from Gantt for the selected topic and its
// subtree, and the synchronisation options. It keeps no map data of its own.

#include "addins/skeleton/AddinObject.h"
#include "addins/skeleton/EventSink.h"
#include "interfaces/MindMap/RuxMindMapLibDispatch.h"
#include "platform/com/activation/ComPtr.h"

#include <memory>

namespace rux::common {
class Translator;
}

namespace rux::mm5addin {

class ShowGanttCommand;

class RuxMm5GanttDisplayAddIn final : public rux::addin::AddinObject {
public:
    RuxMm5GanttDisplayAddIn();
    ~RuxMm5GanttDisplayAddIn() override;

    // custom element 0, as a boolean, asks for the Show command on the tool bar.
    HRESULT OnConnection(IDispatch* application, ext_ConnectMode mode, IDispatch* addInInst,
                         SAFEARRAY** custom) override;
    HRESULT OnDisconnection(ext_DisconnectMode mode, SAFEARRAY** custom) override;

    ShowGanttCommand* ShowCommand() const { return showCommand_.get(); }

private:
    // The filter and options commands' events.
    class FilterEvents : public _IMindMapCommandEventsHandler {
    public:
        HRESULT Click() override;
        HRESULT UpdateState(VARIANT_BOOL* enabled, VARIANT_BOOL* checked) override;
        CComPtr<IMindMapApplication5> application;
    };
    class OptionsEvents : public _IMindMapCommandEventsHandler {
    public:
        HRESULT Click() override;
        HRESULT UpdateState(VARIANT_BOOL* enabled, VARIANT_BOOL* checked) override;
    };

    void CreateAddInCommands();
    void InstallShowCommand();
    void RemoveAddInCommands();

    std::shared_ptr<rux::common::Translator> translator_;
    CComPtr<IMindMapApplication5> application_;
    std::unique_ptr<ShowGanttCommand> showCommand_;
    CComPtr<IMindMapCommand> filterCommand_;
    FilterEvents filterHandler_;
    rux::addin::EventSink<_IMindMapCommandEvents> filterEvents_;
    CComPtr<IMindMapCommand> optionsCommand_;
    OptionsEvents optionsHandler_;
    rux::addin::EventSink<_IMindMapCommandEvents> optionsEvents_;
};

} // namespace rux::mm5addin
