#pragma once
// What the project export's tests share: a document over the real chart
// control, our project program's application object in this process (with a
// session of the test's own), the program served under its ProgID as a
// running program would serve it, and a main program double that hands out
// the document and records the add-in's command.

#include "adapters/xml/testhost/ControlDocumentHost.h"
#include "interfaces/ProjectProgram/RuxProjectLibDispatch.h"
#include "interfaces/RuxInterfaces/RuxInterfacesDispatch.h"
#include "peers/msproject/objects/ProjectSession.h"
#include "platform/com/connections/ConnectionPointContainerImpl.h"
#include "platform/com/objects/ComObject.h"
#include "platform/dispatch/DispatchImpl.h"
#include "platform/oleaut/text/ComBstr.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace rux::planferry::tests {

class CommandDouble : public ComObject<DispatchImpl<ICommand>, ConnectionPointContainerImpl> {
public:
    explicit CommandDouble(LONG id);
    ConnectionPoint& events;
    CComBSTR toolTip;
    RuxGUIPlace place{};

    HRESULT get_ID(LONG* id) override;
    HRESULT get_ToolTip(BSTR* text) override { return toolTip.CopyTo(text); }
    HRESULT put_ToolTip(BSTR text) override;
    HRESULT get_GUIPlace(RuxGUIPlace* value) override;
    HRESULT put_GUIPlace(RuxGUIPlace value) override;
    HRESULT get_ImagePath(BSTR*) override { return E_NOTIMPL; }
    HRESULT put_ImagePath(BSTR) override { return E_NOTIMPL; }

    // What the add-in answers the host.
    HRESULT Click() const;
    bool Enabled() const;

private:
    LONG id_;
};

class ApplicationDouble : public ComObject<DispatchImpl<IApplication>> {
public:
    CComPtr<IDocumentData> document;
    bool documentOpen = true;
    std::vector<CComPtr<CommandDouble>> commands;

    HRESULT get_DocumentData(IDocumentData** data) override;
    HRESULT GetIsDocOpen(VARIANT_BOOL* open) override;
    HRESULT get_hWnd(LONG* window) override;
    HRESULT AddCommand(BSTR, ICommand** command) override;
    HRESULT DeleteCommand(LONG id) override;
    HRESULT CreateMenu(IMenu**) override { return E_NOTIMPL; }
    HRESULT Connect(IUnknown*, BSTR, LONG, VARIANT) override { return E_NOTIMPL; }
    HRESULT Disconnect() override { return E_NOTIMPL; }
    HRESULT get_Visible(VARIANT_BOOL*) override { return E_NOTIMPL; }
    HRESULT put_Visible(VARIANT_BOOL) override { return E_NOTIMPL; }
    HRESULT Quit() override { return E_NOTIMPL; }
    HRESULT get_Panes(IPanes**) override { return E_NOTIMPL; }
    HRESULT get_Version(BSTR*) override { return E_NOTIMPL; }
    HRESULT get_ObjectModelVersion(BSTR*) override { return E_NOTIMPL; }
    HRESULT get_ParameterPanes(IParameterPanes**) override { return E_NOTIMPL; }

private:
    LONG nextId_ = 100;
};

// Serves the class object under the project program's ProgID ".11" as a
// running program serves it, until destroyed; the ProgID's keys go with it.
class ServedProgram {
public:
    ServedProgram(REFCLSID clsid, IUnknown* classObject);
    ~ServedProgram();
    ServedProgram(const ServedProgram&) = delete;
    ServedProgram& operator=(const ServedProgram&) = delete;

    // Removes the ProgID keys while the class object stays served, as an uninstall would.
    void Unregister();

private:
    CLSID clsid_;
    DWORD cookie_ = 0;
};

class ExportTest : public ::testing::Test {
protected:
    static void SetUpTestSuite();
    void SetUp() override;
    void TearDown() override;

public:
    // Document building, also for the cases of a table.
    CComPtr<ITask> AddTask(LONG parent, const wchar_t* name);
    static LONG IdOf(ITask* task);
    void Link(ITask* predecessor, ITask* successor, RuxDependencyType type);
    CComPtr<IResource> AddResource(const wchar_t* name);
    void Assign(ITask* task, IResource* resource);

protected:
    // Exports the document into a program of the session's own; the new project.
    std::shared_ptr<rux::msproject::ProjectModel> Export(HRESULT* result = nullptr, std::wstring* why = nullptr);
    // Exports into the program given.
    HRESULT ExportInto(IDispatch* program, std::wstring* why = nullptr);

    std::unique_ptr<rux::xmladapter::ControlDocumentHost> host;
    std::shared_ptr<rux::msproject::ProjectSession> session;
};

// "name:level" per row, joined by spaces.
std::string Outline(const rux::msproject::ProjectModel& project);

// The tasks of a tree whose start the chart keeps from the day they were made get a fixed one.
void FixSummaryStarts(ITasks* tasks);

std::string ReadText(const std::filesystem::path& file);

} // namespace rux::planferry::tests
