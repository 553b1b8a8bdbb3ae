#pragma once
// The project view add-in: connected by the main program, it puts a tool-bar
// command that shows the project-view sheet, and the sheet itself, into the
// program and the open document, and takes both away when disconnected.

#include "addins/skeleton/AddinObject.h"
#include "addins/skeleton/EventSink.h"
#include "addins/taskscope/TaskscopeContext.h"
#include "addins/taskscope/TaskscopeSheet.h"

#include <memory>

namespace rux::taskscope {

class TaskscopeGrid final : public rux::addin::AddinObject, private _ICommandEventsHandler {
public:
    TaskscopeGrid();
    ~TaskscopeGrid() override;

    HRESULT OnConnection(IDispatch* application, ext_ConnectMode mode, IDispatch* addInInst,
                         SAFEARRAY** custom) override;
    HRESULT OnDisconnection(ext_DisconnectMode mode, SAFEARRAY** custom) override;

    // For tests: what the add-in holds.
    const TaskscopeContext& Context() const { return context_; }

private:
    // The command's events.
    HRESULT Click() override;
    HRESULT UpdateState(VARIANT_BOOL* enabled, VARIANT_BOOL* checked) override;

    HRESULT HoldHost(IDispatch* application);
    HRESULT AddCommandAndHoldSheets();
    HRESULT RemoveCommand();
    HRESULT UnbindSheet(bool deleteSheet);
    void ForgetHost();

    TaskscopeContext context_;
    std::unique_ptr<TaskscopeSheet> sheet_;
    CComPtr<ICommand> command_;
    rux::addin::EventSink<_ICommandEvents> commandEvents_;
    rux::addin::EventSink<_IDocumentEvents> documentEvents_;
};

} // namespace rux::taskscope
